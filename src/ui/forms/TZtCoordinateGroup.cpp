/*
 * Builds one coordinate editor as a row of five boxes and keeps its two forms in step. Edits of
 * the degree, minute, second and hemisphere boxes go through dmsEdited, which rewrites the decimal
 * box and emits edited. Text typed into the decimal box goes through decimalEdited, which rewrites
 * the four boxes. The m_updating flag marks changes made by the program, so they neither emit
 * edited nor rewrite the decimal box halfway; setValues and decimalEdited set it around their
 * writes.
 */
#include "ui/forms/TZtCoordinateGroup.h"

#include "ui/forms/TZtLookupBox.h"

#include "core/localization/ZtCode.h"
#include "core/localization/ZtLocalize.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace {
// Sets the object name the window gave this box and hands back the same pointer, so a box can be
// created, named and stored in one expression.
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
} // namespace

TZtCoordinateGroup::TZtCoordinateGroup(TZtCoordAxis axis, const Names &names, QWidget *parent)
    : QFrame(parent), m_axis(axis)
{
    setFrameShape(QFrame::NoFrame);
    EdtDeg = named(new QSpinBox(this), names.degrees);
    // Latitude degrees stop at 89 and longitude degrees at 180; minutes stop at 59, and seconds
    // stop at 60 with two decimals.
    EdtDeg->setRange(0, axis == caLatitude ? 89 : 180);
    EdtDeg->setFixedWidth(axis == caLatitude ? 52 : 60);
    EdtMin = named(new QSpinBox(this), names.minutes);
    EdtMin->setRange(0, 59);
    EdtMin->setFixedWidth(52);
    EdtSec = named(new QDoubleSpinBox(this), names.seconds);
    EdtSec->setRange(0, 60);
    EdtSec->setDecimals(2);
    EdtSec->setSingleStep(0.1);
    EdtSec->setFixedWidth(70);
    CbxSuf = named(new TZtComboBox(this), names.hemisphere);
    CbxSuf->setMinimumWidth(80);
    EdtDecimal = named(new QLineEdit(this), names.decimal);
    EdtDecimal->setMaxLength(20);
    EdtDecimal->setFixedWidth(100);
    EdtDecimal->setAlignment(Qt::AlignRight);
    // The hemisphere entries come from the code table of the axis; index -1 leaves no hemisphere
    // chosen until a value is set.
    ZtCodeLoadCbx(axis == caLatitude ? ZtCode_GEOCODE_LATITUDE : ZtCode_GEOCODE_LONGITUDE, CbxSuf, 1, true);
    CbxSuf->setCurrentIndex(-1);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (QWidget *w :
         {static_cast<QWidget *>(EdtDeg), static_cast<QWidget *>(EdtMin), static_cast<QWidget *>(EdtSec),
          static_cast<QWidget *>(CbxSuf), static_cast<QWidget *>(EdtDecimal)})
        row->addWidget(w);
    row->addStretch(1);

    connect(EdtDeg, &QSpinBox::valueChanged, this, [this] { dmsEdited(); });
    connect(EdtMin, &QSpinBox::valueChanged, this, [this] { dmsEdited(); });
    connect(EdtSec, &QDoubleSpinBox::valueChanged, this, [this] { dmsEdited(); });
    connect(CbxSuf, &QComboBox::currentIndexChanged, this, [this] { dmsEdited(); });
    // textEdited, not textChanged: only what the user types converts back.
    connect(EdtDecimal, &QLineEdit::textEdited, this, &TZtCoordinateGroup::decimalEdited);
    writeDecimal();
}

// Writes the four boxes with m_updating set, so their change signals neither emit edited nor
// rewrite the decimal box one box at a time; the decimal box is written once at the end from the
// complete value.
void TZtCoordinateGroup::setValues(int degrees, int minutes, double seconds, const QString &hemisphereCode)
{
    m_updating = true;
    EdtDeg->setValue(degrees);
    EdtMin->setValue(minutes);
    EdtSec->setValue(seconds);
    CbxSuf->setCurrentIndex(ZtHemisphereIndex(m_axis, hemisphereCode));
    m_updating = false;
    writeDecimal();
}

int TZtCoordinateGroup::degrees() const
{
    return EdtDeg->value();
}

int TZtCoordinateGroup::minutes() const
{
    return EdtMin->value();
}

double TZtCoordinateGroup::seconds() const
{
    return EdtSec->value();
}

QString TZtCoordinateGroup::hemisphereCode() const
{
    const int i = CbxSuf->currentIndex();
    // Index 1, the second entry, passes true to ZtHemisphereCode; index -1 gives an empty code.
    return i < 0 ? QString() : ZtHemisphereCode(m_axis, i == 1);
}

double TZtCoordinateGroup::decimal() const
{
    // Index 1 of the hemisphere box counts as the negative side, and no hemisphere counts as
    // positive.
    return ZtDmsToDecimal(degrees(), minutes(), seconds(), CbxSuf->currentIndex() == 1);
}

void TZtCoordinateGroup::localize(const QString &groupLabel)
{
    // The reload runs with signals blocked and the old index put back, so translating the entries
    // neither emits edited nor changes the value.
    const int current = CbxSuf->currentIndex();
    const bool blocked = CbxSuf->blockSignals(true);
    ZtCodeLoadCbx(m_axis == caLatitude ? ZtCode_GEOCODE_LATITUDE : ZtCode_GEOCODE_LONGITUDE, CbxSuf, 1, true);
    CbxSuf->setCurrentIndex(current);
    CbxSuf->blockSignals(blocked);
    QString group = groupLabel;
    // Drops the '&' mnemonic marker, so the accessible names carry the plain label.
    group.remove(QLatin1Char('&'));
    const std::pair<QWidget *, const char *> parts[] = {
        {EdtDeg, "Q15F"}, {EdtMin, "Q15G"}, {EdtSec, "Q15H"}, {CbxSuf, "Q15I"}, {EdtDecimal, "Q15J"}};
    for (const auto &[w, code] : parts)
        w->setAccessibleName(group + QStringLiteral(", ") + ZtLocalizeControl(QLatin1String(code)));
}

// Any other widget, including the hemisphere and decimal boxes, gives vmNone.
TValidMessage TZtCoordinateGroup::rangeFinding(const QWidget *part) const
{
    if (part == EdtDeg) {
        const int limit = m_axis == caLatitude ? 90 : 180;
        if (degrees() < -limit || degrees() > limit)
            return m_axis == caLatitude ? vmGeoRangeLatitude : vmGeoRangeLongitude;
    } else if (part == EdtMin) {
        if (minutes() < 0 || minutes() > 59)
            return vmGeoRangeMinutes;
    } else if (part == EdtSec) {
        if (seconds() < 0 || seconds() >= 60)
            return vmGeoRangeMinutes; // the same "0 to 59" message as the minutes
    }
    return vmNone;
}

void TZtCoordinateGroup::dmsEdited()
{
    writeDecimal();
    if (!m_updating)
        emit edited();
}

void TZtCoordinateGroup::decimalEdited(const QString &text)
{
    // Writes the boxes with m_updating set, so the decimal box keeps the text being typed and
    // edited is emitted only once. A negative value picks hemisphere index 1 and any other value
    // picks index 0, even when no hemisphere was chosen before.
    const TZtDms dms = ZtDecimalToDms(ZtDecimalDegreesFromText(text));
    m_updating = true;
    EdtDeg->setValue(dms.Degrees);
    EdtMin->setValue(dms.Minutes);
    EdtSec->setValue(dms.Seconds);
    CbxSuf->setCurrentIndex(dms.Negative ? 1 : 0);
    m_updating = false;
    emit edited();
}

void TZtCoordinateGroup::writeDecimal()
{
    // setText does not fire textEdited, so this never converts back.
    if (!m_updating)
        EdtDecimal->setText(ZtDecimalDegreesText(decimal()));
}
