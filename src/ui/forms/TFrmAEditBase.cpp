/*
 * Runs a window that views, adds, changes or deletes one table row. A subclass names its table
 * with setEditTable and binds controls with addField. LoadRecord then opens the table, seeks
 * RecordId unless the mode is new, fills the controls, and only at the end sets Ready and
 * ValidationActive, so loading marks nothing changed or in error. Field checks run through the
 * TValidator on focus changes, tab switches and CheckAll, and SaveRecord writes the controls and
 * audit stamps back inside one transaction. canClose asks about unsaved changes, and closeEvent
 * reports to the opener once a close is accepted.
 */
#include "ui/forms/TFrmAEditBase.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/TValidator.h"
#include "ui/forms/TZtCoordinateGroup.h"
#include "ui/forms/TZtDateEdit.h"
#include "ui/forms/TZtLookupBox.h"
#include "ui/forms/ZtToggleControl.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// A sunken, centred cell with a fixed height of 20 pixels for one audit value; ShowAuditInfo fills
// its text and hint.
QLabel *auditPanel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedHeight(20);
    return l;
}

// Turns a missing main data module into an EZtDataError rather than a null dereference, so every
// caller here gets a usable reference.
TFrmMainDataModule &dataModule()
{
    TFrmMainDataModule *dm = ZtMainDataModule();
    if (!dm)
        throw EZtDataError(QStringLiteral("Unexpected Data Error"));
    return *dm;
}
} // namespace

TFrmAEditBase::TFrmAEditBase(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId,
                             int parentKey, int value)
    : TFrmAABase(owner, accessMode, std::move(callback), recordId, parentKey, value),
      m_validator(new TValidator(this)), m_refKind(mtWarning), m_refButton(mbCancel)
{
    // Nesting: an outer column holds PnlMain, whose column stacks the 4-pixel spacer, the header,
    // the body row (fields beside the button column, taking all spare height) and the footer.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PnlMain = new QFrame(this);
    PnlMain->setObjectName(QStringLiteral("PnlMain"));
    outer->addWidget(PnlMain);
    auto *main = new QVBoxLayout(PnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    PnlSpacer = new QFrame(PnlMain);
    PnlSpacer->setObjectName(QStringLiteral("PnlSpacer"));
    PnlSpacer->setFixedHeight(4);
    PnlHeader = new TSSHeaderPanel(PnlMain);
    PnlHeader->setObjectName(QStringLiteral("PnlHeader"));
    PnlFooter = new TSSFooterPanel(PnlMain);
    PnlFooter->setObjectName(QStringLiteral("PnlFooter"));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    PnlFields = new QWidget(PnlMain);
    PnlFields->setObjectName(QStringLiteral("PnlFields"));
    body->addWidget(PnlFields, 1);

    PnlButtons = new QFrame(PnlMain);
    PnlButtons->setObjectName(QStringLiteral("PnlButtons"));
    // 89 pixels leave 7 on each side of a 75-pixel button that ArrangeButtons places at x 7.
    PnlButtons->setFixedWidth(89);
    // Room for the two buttons above the audit information.
    PnlButtons->setMinimumHeight(205);
    BtnSave = new TSSBtnSave(PnlButtons);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnCancel = new TSSBtnCancel(PnlButtons);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnDelete = new TSSBtnDelete(PnlButtons);
    BtnDelete->setObjectName(QStringLiteral("BtnDelete"));
    BtnClose = new TSSBtnClose(PnlButtons);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    // The buttons are put in no layout: all four start hidden, and ArrangeButtons shows and places
    // only those the requested mode needs.
    for (QPushButton *b : {static_cast<QPushButton *>(BtnSave), static_cast<QPushButton *>(BtnCancel),
                           static_cast<QPushButton *>(BtnDelete), static_cast<QPushButton *>(BtnClose)}) {
        b->setFixedSize(75, 27);
        b->hide();
    }
    PnlRecordUpdate = new QFrame(PnlButtons);
    PnlRecordUpdate->setObjectName(QStringLiteral("PnlRecordUpdate"));
    auto *audit = new QVBoxLayout(PnlRecordUpdate);
    audit->setContentsMargins(2, 2, 2, 2);
    audit->setSpacing(1);
    LblCreate = new TSSHeaderLabel(PnlRecordUpdate);
    LblCreate->setObjectName(QStringLiteral("LblCreate"));
    PnlCreateID = auditPanel(PnlRecordUpdate, "PnlCreateID");
    PnlCreateDate = auditPanel(PnlRecordUpdate, "PnlCreateDate");
    LblChange = new TSSHeaderLabel(PnlRecordUpdate);
    LblChange->setObjectName(QStringLiteral("LblChange"));
    PnlChangeID = auditPanel(PnlRecordUpdate, "PnlChangeID");
    PnlChangeDate = auditPanel(PnlRecordUpdate, "PnlChangeDate");
    for (QWidget *w : {static_cast<QWidget *>(LblCreate), static_cast<QWidget *>(PnlCreateID),
                       static_cast<QWidget *>(PnlCreateDate), static_cast<QWidget *>(LblChange),
                       static_cast<QWidget *>(PnlChangeID), static_cast<QWidget *>(PnlChangeDate)})
        audit->addWidget(w);
    // Only the audit frame is in the column's layout, pushed to the bottom by the stretch; the
    // hand-placed buttons sit above it within the 205-pixel minimum height.
    auto *column = new QVBoxLayout(PnlButtons);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(PnlRecordUpdate);
    body->addWidget(PnlButtons);

    main->addWidget(PnlSpacer);
    main->addWidget(PnlHeader);
    main->addLayout(body, 1);
    main->addWidget(PnlFooter);

    // Save and Cancel stay usable while a field is in error; Save is not the default button.
    m_validator->addPassThrough(BtnSave);
    m_validator->addPassThrough(BtnCancel);
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { frameWindow()->close(); });
}

TFrmAEditBase::~TFrmAEditBase()
{
    if (TblEditMain)
        ZtDataClose(*TblEditMain);
}

// Call before LoadRecord. Without a table the window still runs, but reading, writing, stamping
// and posting are all skipped, and RecordId is not reset for a new record.
void TFrmAEditBase::setEditTable(const QString &tableName, int dataTableNo)
{
    DataTableNo = dataTableNo;
    TblEditMain = new TZtTable(dataModule().ADOConnMain, QStringLiteral("TblEditMain"), this, tableName);
}

// Returns the field's index, which setUnique, setUpperCase and CheckField take. Fields are read,
// checked and written in the order they are added, and the first one gets the focus after loading
// in new and modify modes.
int TFrmAEditBase::addField(QLabel *label, QWidget *control, const QString &fieldName, bool required)
{
    Field f;
    f.label = label;
    f.control = control;
    f.name = fieldName;
    f.required = required;
    if (label)
        label->setBuddy(control);
    m_fields.push_back(f);
    control->installEventFilter(this);
    watchChanges(control);
    return int(m_fields.size()) - 1;
}

void TFrmAEditBase::setUnique(int field, const QString &sql, const QString &param,
                              const QVariantMap &moreParams, TValidMessage message)
{
    // field must be an index returned by addField.
    Field &f = m_fields[std::size_t(field)];
    // CheckField runs sql with the uppercased value under param, RecordId under APk and moreParams
    // as given, and reads the count from its DupeCount column.
    f.dupeSql = sql;
    f.dupeParam = param;
    f.dupeParams = moreParams;
    f.dupeMessage = message;
}

void TFrmAEditBase::setUpperCase(int field)
{
    m_fields[std::size_t(field)].upperCase = true;
    // Only a QLineEdit is uppercased while the user types; fieldValue uppercases the string value
    // of any marked control when checking and saving.
    if (auto *e = qobject_cast<QLineEdit *>(m_fields[std::size_t(field)].control)) {
        connect(e, &QLineEdit::textEdited, e, [e](const QString &text) {
            if (text != text.toUpper()) {
                // setText would leave the cursor at the end; putting it back lets typing in the
                // middle of the text go on in place.
                const int pos = e->cursorPosition();
                e->setText(text.toUpper());
                e->setCursorPosition(pos);
            }
        });
    }
}

void TFrmAEditBase::setReferenceCheck(const QString &sql, const QString &param, const QString &keyField,
                                      const QString &entityCode)
{
    // CountReferences binds the row's keyField value to param, runs sql, and takes its first
    // column as the count, reported under entityCode.
    m_refSql = sql;
    m_refParam = param;
    m_refKeyField = keyField;
    m_refEntityCode = entityCode;
}

void TFrmAEditBase::setReferenceMessage(int kind, int button)
{
    // The kind and the single button of the message that refuses a delete because of references; a
    // warning with Cancel until this is called.
    m_refKind = kind;
    m_refButton = button;
}

// Keeps the user on a tab page until its fields pass: leaving a page with any field left marked
// switches the tab straight back.
void TFrmAEditBase::watchPages(QTabWidget *pages)
{
    m_pages = pages;
    m_page = pages->currentIndex();
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        // The turn-back's own setCurrentIndex emits currentChanged again; this flag makes that
        // nested call return before it checks anything or moves m_page.
        if (m_turningBack)
            return;
        const int left = m_page;
        if (ValidationActive && left >= 0 && left != index && !pageValid(left)) {
            m_turningBack = true;
            m_pages->setCurrentIndex(left);
            m_turningBack = false;
            return;
        }
        m_page = index;
        if (ValidationActive)
            pageValid(index);
    });
}

// Checks the page's fields in addField order and stops at the first one left at any level but
// vlNone, so later fields on that page keep their previous marks.
bool TFrmAEditBase::pageValid(int page)
{
    const QWidget *content = m_pages->widget(page);
    for (int i = 0; i < int(m_fields.size()); ++i) {
        QWidget *control = m_fields[std::size_t(i)].control;
        if (!control || !content || !content->isAncestorOf(control))
            continue;
        CheckField(i);
        if (TValidator::levelOfControl(control) != vlNone)
            return false;
    }
    return true;
}

void TFrmAEditBase::watchChanges(QWidget *c)
{
    // A control of none of these types never marks the record changed. TZtComboBox is tried before
    // QComboBox so that, should it also be a QComboBox, its own valueChanged is the one used.
    auto mark = [this] { MarkChanged(); };
    if (auto *e = qobject_cast<QLineEdit *>(c))
        connect(e, &QLineEdit::textChanged, this, mark);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(c))
        connect(p, &QPlainTextEdit::textChanged, this, mark);
    else if (auto *t = qobject_cast<QTextEdit *>(c))
        connect(t, &QTextEdit::textChanged, this, mark);
    else if (auto *d = qobject_cast<QDateTimeEdit *>(c))
        connect(d, &QDateTimeEdit::dateTimeChanged, this, mark);
    else if (auto *s = qobject_cast<QSpinBox *>(c))
        connect(s, &QSpinBox::valueChanged, this, mark);
    else if (auto *ds = qobject_cast<QDoubleSpinBox *>(c))
        connect(ds, &QDoubleSpinBox::valueChanged, this, mark);
    else if (auto *tz = qobject_cast<TZtComboBox *>(c))
        connect(tz, &TZtComboBox::valueChanged, this, mark);
    else if (auto *cb = qobject_cast<QComboBox *>(c))
        connect(cb, &QComboBox::currentIndexChanged, this, mark);
    else if (auto *ck = qobject_cast<QCheckBox *>(c))
        connect(ck, &QCheckBox::toggled, this, mark);
}

int TFrmAEditBase::fieldOf(const QObject *control) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].control == control)
            return int(i);
    return -1;
}

// Ready is false while loading, so values filled in by readFields and afterLoad count as no
// change; view, delete and other modes never mark changes.
void TFrmAEditBase::MarkChanged()
{
    if (Ready && (RequestedMode == faNew || RequestedMode == faModify))
        Changed = true;
}

// Only a result still equal to the request becomes cancelled; one already set to something else,
// such as faFailed after a failed load, is kept.
void TFrmAEditBase::MarkCancelled()
{
    if (ResultingMode == RequestedMode)
        ResultingMode = faCancelled;
}

void TFrmAEditBase::FormLocalizeControls()
{
    ZtSetCaptionAndHint(ZtLocalizeControl(QStringLiteral("0020")), ZtLocalizeControl(QStringLiteral("0021")),
                        nullptr, nullptr, BtnSave);
    ZtSetCaptionAndHint(ZtLocalizeControl(QStringLiteral("0022")), ZtLocalizeControl(QStringLiteral("0023")),
                        nullptr, nullptr, BtnCancel);
    ZtSetCaptionAndHint(ZtLocalizeControl(QStringLiteral("0024")), ZtLocalizeControl(QStringLiteral("0025")),
                        nullptr, nullptr, BtnDelete);
    ZtSetCaptionAndHint(ZtLocalizeControl(QStringLiteral("0026")), ZtLocalizeControl(QStringLiteral("0027")),
                        nullptr, nullptr, BtnClose);
    LblCreate->setText(ZtLocalizeControl(QStringLiteral("0028")));
    LblChange->setText(ZtLocalizeControl(QStringLiteral("002B")));
    // The header is set only when a title code is given and the mode lies from faView to faCalc;
    // it reads a space, the mode text, a space and the title.
    if (!m_entityTitleCode.isEmpty() && RequestedMode >= faView && RequestedMode <= faCalc) {
        // "New" agrees with the record's noun where the language has genders ("Nuova Fascia").
        static const QStringList feminine{QStringLiteral("0200"), QStringLiteral("0210"), QStringLiteral("0220"),
                                          QStringLiteral("0230"), QStringLiteral("0240"), QStringLiteral("0250"),
                                          QStringLiteral("0260"), QStringLiteral("0280"), QStringLiteral("0290"),
                                          QStringLiteral("0500"), QStringLiteral("0600"), QStringLiteral("0607")};
        static const QStringList femininePlural{QStringLiteral("0102"), QStringLiteral("0112")};
        // For a new record, titles in the first list take one mode text and titles in the second
        // list another; every other case uses the general text for the mode.
        const QString mode = RequestedMode == faNew && feminine.contains(m_entityTitleCode)
                                 ? ZtLocalizeControl(QStringLiteral("Q15S"))
                             : RequestedMode == faNew && femininePlural.contains(m_entityTitleCode)
                                 ? ZtLocalizeControl(QStringLiteral("Q21B"))
                                 : ZtFormActionToText(RequestedMode);
        PnlHeader->setText(QLatin1Char(' ') + mode + QLatin1Char(' ') + ZtLocalizeControl(m_entityTitleCode));
    }
}

// Note the argument order: the change date comes before the creation date. An empty user leaves
// that pair of cells as it was.
void TFrmAEditBase::ShowAuditInfo(const QString &createId, const QString &changeId,
                                  const QDateTime &changeDate, const QDateTime &createDate)
{
    const TZtDateOrder order = ZtSystem().DateOrder;
    auto fill = [order](QLabel *id, QLabel *date, const QString &user, const QDateTime &when,
                        const char *byCode, const char *onCode) {
        if (user.isEmpty())
            return;
        id->setText(user);
        // A stamp without its time shows no date, not "00/00/00".
        date->setText(when.isValid() ? ZtFormatDateTime(ZtDateTimeFormat(order, 1, 0), when) : QString());
        // Both cells of a pair share one hint, naming the user and, when the time is known, that
        // time in the longer format.
        QString hint = ZtLocalizeControl(QLatin1String(byCode)) + QLatin1Char(' ') + user;
        if (when.isValid())
            hint += QLatin1Char(' ') + ZtLocalizeControl(QLatin1String(onCode)) + QLatin1Char(' ') +
                    ZtFormatDateTime(ZtDateTimeFormat(order, 3, 2), when);
        ZtSetHint(id, hint);
        ZtSetHint(date, hint);
    };
    fill(PnlCreateID, PnlCreateDate, createId, createDate, "0029", "002A");
    fill(PnlChangeID, PnlChangeDate, changeId, changeDate, "002C", "002D");
}

// View shows Close, delete shows Delete and every other mode Save, at the top of the button
// column; Cancel goes below it except in view mode.
void TFrmAEditBase::ArrangeButtons()
{
    QPushButton *primary = RequestedMode == faView     ? static_cast<QPushButton *>(BtnClose)
                           : RequestedMode == faDelete ? static_cast<QPushButton *>(BtnDelete)
                                                       : static_cast<QPushButton *>(BtnSave);
    // A button column: primary at (7, 7), Cancel at (7, 39).
    primary->move(7, 7);
    primary->setEnabled(true);
    primary->show();
    // 7 plus the 27-pixel button height ends at 34, leaving a 5-pixel gap above Cancel at y 39.
    if (RequestedMode != faView) {
        BtnCancel->move(7, 39);
        BtnCancel->setEnabled(true);
        BtnCancel->show();
    }
    // Only a dialog gets Enter and Escape buttons; in view mode both are Close.
    if (isMdiChild())
        return;
    setDefaultButton(primary);
    setCancelButton(RequestedMode == faView ? primary : static_cast<QPushButton *>(BtnCancel));
}

// The application's own controls are tried before the plain Qt types. An unknown control type
// gives an invalid QVariant, which isEmptyValue treats as empty and writeFields stores as it is.
QVariant TFrmAEditBase::controlValue(const QWidget *c) const
{
    if (auto *de = qobject_cast<const TZtDateEdit *>(c))
        return ZtDateToField(de->date().isValid() ? de->date().startOfDay() : QDateTime());
    if (auto *lb = qobject_cast<const TZtLookupBox *>(c))
        return lb->storedValue();
    // A hemisphere box stores its code ("1" North ... "4" West).
    if (auto *coordinate = qobject_cast<const TZtCoordinateGroup *>(c->parentWidget()))
        if (c == coordinate->CbxSuf)
            return coordinate->hemisphereCode();
    if (auto *e = qobject_cast<const QLineEdit *>(c))
        return e->text();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(c))
        return p->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(c))
        return t->toPlainText();
    if (auto *d = qobject_cast<const QDateTimeEdit *>(c))
        return ZtDateToField(d->dateTime());
    if (auto *s = qobject_cast<const QSpinBox *>(c))
        return s->value();
    if (auto *ds = qobject_cast<const QDoubleSpinBox *>(c))
        return ds->value();
    // Item data when the current item has any, else the shown text; with no item selected this is
    // an empty text.
    if (auto *cb = qobject_cast<const QComboBox *>(c))
        return cb->currentData().isValid() ? cb->currentData() : QVariant(cb->currentText());
    if (auto *ck = qobject_cast<const QCheckBox *>(c))
        return ZtBoolToInd(ck->isChecked());
    return QVariant();
}

void TFrmAEditBase::setControlValue(QWidget *c, const QVariant &v)
{
    if (auto *de = qobject_cast<TZtDateEdit *>(c))
        de->setDate(ZtFieldToDate(v).date());
    else if (auto *lb = qobject_cast<TZtLookupBox *>(c))
        lb->setKey(v);
    else if (qobject_cast<TZtCoordinateGroup *>(c->parentWidget()) &&
             c == static_cast<TZtCoordinateGroup *>(c->parentWidget())->CbxSuf) {
        // Only the hemisphere is replaced; degrees, minutes and seconds are written back as they
        // are.
        auto *coordinate = static_cast<TZtCoordinateGroup *>(c->parentWidget());
        coordinate->setValues(coordinate->degrees(), coordinate->minutes(), coordinate->seconds(),
                              ZtFieldToStr(v));
    } else if (auto *e = qobject_cast<QLineEdit *>(c))
        e->setText(ZtFieldToStr(v));
    else if (auto *p = qobject_cast<QPlainTextEdit *>(c))
        p->setPlainText(ZtFieldToStr(v));
    else if (auto *t = qobject_cast<QTextEdit *>(c))
        t->setPlainText(ZtFieldToStr(v));
    else if (auto *d = qobject_cast<QDateTimeEdit *>(c))
        d->setDateTime(ZtFieldToDate(v));
    else if (auto *s = qobject_cast<QSpinBox *>(c))
        s->setValue(ZtFieldToInt(v));
    else if (auto *ds = qobject_cast<QDoubleSpinBox *>(c))
        ds->setValue(ZtFieldToFloat(v));
    else if (auto *cb = qobject_cast<QComboBox *>(c)) {
        // Matches item data first, then the shown text; if neither matches, findText returns -1
        // and the selection is cleared.
        const int i = cb->findData(v);
        cb->setCurrentIndex(i >= 0 ? i : cb->findText(ZtFieldToStr(v)));
    } else if (auto *ck = qobject_cast<QCheckBox *>(c))
        ck->setChecked(ZtIndToBool(ZtFieldToStr(v)));
}

// A date box is empty when its date is invalid, a lookup box when nothing is selected, and any
// other control when its value is null or only blanks, so a text of spaces counts as empty.
bool TFrmAEditBase::isEmptyValue(const QWidget *control) const
{
    if (auto *de = qobject_cast<const TZtDateEdit *>(control))
        return !de->date().isValid();
    if (auto *lb = qobject_cast<const TZtLookupBox *>(control))
        return lb->currentIndex() < 0;
    const QVariant v = controlValue(control);
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// Runs in every mode. The length limit is set even for a new record so typed text fits the column;
// a size of 0 or less leaves the limit alone.
void TFrmAEditBase::readFields()
{
    if (!TblEditMain)
        return;
    for (const Field &f : m_fields) {
        if (auto *e = qobject_cast<QLineEdit *>(f.control)) {
            const int size = TblEditMain->fieldSize(f.name);
            if (size > 0)
                e->setMaxLength(size);
        }
        if (RequestedMode != faNew)
            setControlValue(f.control, TblEditMain->value(f.name));
    }
}

QVariant TFrmAEditBase::fieldValue(const Field &f) const
{
    const QVariant v = controlValue(f.control);
    if (v.typeId() != QMetaType::QString)
        return v;
    // Checked and stored alike, memos too: " Carta IGM" cannot pass as new beside "Carta IGM".
    const QString text = v.toString().trimmed();
    return f.upperCase ? text.toUpper() : text;
}

// Each field goes to its column in addField order; the row must already be in edit or insert
// state, as SaveRecord arranges.
void TFrmAEditBase::writeFields()
{
    if (!TblEditMain)
        return;
    for (const Field &f : m_fields)
        TblEditMain->setValue(f.name, fieldValue(f));
}

void TFrmAEditBase::showStoredAuditInfo()
{
    ShowAuditInfo(ZtFieldToStr(recordValue(QStringLiteral("CreateID"))),
                  ZtFieldToStr(recordValue(QStringLiteral("ChangeID"))),
                  ZtFieldToDate(recordValue(QStringLiteral("ChangeDate"))),
                  ZtFieldToDate(recordValue(QStringLiteral("CreateDate"))));
}

// Ready is off while readFields refills the controls, so the refill marks nothing changed; Changed
// is then cleared outright.
void TFrmAEditBase::showReloadedRecord()
{
    // The row as another user left it: nothing typed here is pending any more.
    Ready = false;
    readFields();
    showStoredAuditInfo();
    Ready = true;
    Changed = false;
}

void TFrmAEditBase::LoadRecord(const QString &caption)
{
    setWindowTitle(caption);
    frameWindow()->setWindowTitle(caption);
    ArrangeButtons();
    // Lets the new title and buttons paint before the table is opened; the window is then disabled
    // until loading ends.
    QApplication::processEvents();
    setEnabled(false);
    try {
        if (TblEditMain) {
            ZtDataTable(dmOpen, DataTableNo, *TblEditMain, rmDialogRaise);
            // A row that cannot be found is handled like any other load error: a message, faFailed
            // and a close.
            if (RequestedMode != faNew && !TblEditMain->seek({RecordId}))
                throw EZtError(ZtLocalizeControl(QStringLiteral("0016")));
        }
        readFields();
        if (RequestedMode == faNew) {
            // Only with a table is RecordId reset; that 0 then also goes to the APk parameter of
            // duplicate checks.
            if (TblEditMain)
                RecordId = 0;
            const QDateTime now = QDateTime::currentDateTime();
            const QString user = ZtCurrentUser().UserInitials;
            // A new record shows the current user and time as both creation and change stamp
            // before anything is saved; SaveRecord writes the stamps that are stored.
            ShowAuditInfo(user, user, now, now);
        } else {
            showStoredAuditInfo();
        }
    } catch (const EZtError &e) {
        Failed = true;
        ResultingMode = faFailed;
        ZtMessageDlg(mtError, {mbCancel},
                     e.message() + QLatin1Char('\n') + ZtLocalizeControl(QStringLiteral("0017")));
    }
    // The window closes on failure; canClose lets it, since Ready never became true.
    if (Failed) {
        setEnabled(true);
        frameWindow()->close();
        return;
    }
    setEnabled(true);
    // The chosen focus is kept in m_initialFocus because showEvent sets it again once the window
    // is on screen.
    if (RequestedMode == faView) {
        DisableFormControls(faView, this);
        m_initialFocus = BtnClose;
    } else if (RequestedMode == faDelete) {
        DisableFormControls(faDelete, this);
        m_initialFocus = BtnCancel;
    } else if (!m_fields.empty()) {
        m_initialFocus = m_fields.front().control;
    }
    if (m_initialFocus)
        m_initialFocus->setFocus();
    afterLoad();
    // Set last, after afterLoad, so subclass filling neither marks changes nor triggers field
    // checks; validation runs only for new and modify.
    Ready = true;
    ValidationActive = RequestedMode == faNew || RequestedMode == faModify;
}

// False while the validator reports refocusing, so focus events in that time run no checks.
bool TFrmAEditBase::checksRun() const
{
    return ValidationActive && !m_validator->refocusing();
}

// Order: reset, then at most one of bad date text, missing required value or duplicate, then the
// coordinate range test, then checkFieldExtra, and last showResult marks the control with whatever
// was reported.
void TFrmAEditBase::CheckField(int index)
{
    if (!ValidationActive)
        return;
    const Field &f = m_fields[std::size_t(index)];
    if (ZtChecksSuspended(f.control))
        return;
    m_validator->resetCheck();
    auto *dateBox = qobject_cast<TZtDateEdit *>(f.control);
    if (dateBox && dateBox->hasInvalidText()) {
        // A typed text that is no date is refused, never stored as no date.
        m_validator->report(vlError, ZtLocalizeControl(QStringLiteral("Q15V"), dateBox->formatHint()));
    } else if (f.required && isEmptyValue(f.control)) {
        m_validator->report(vlError, vmRequiredField);
    } else if (!f.dupeSql.isEmpty() && !isEmptyValue(f.control)) {
        // Runs only for a non-empty value; an empty field with a duplicate query is left to the
        // required test or passes.
        TZtQuery q(dataModule().ADOConnMain, QStringLiteral("QryDupeCheck"), this, f.dupeSql);
        q.setParam(f.dupeParam, fieldValue(f).toString().toUpper());
        // RecordId goes in as APk, so the query can leave out the row being edited; a new record
        // passes 0.
        q.setParam(QStringLiteral("APk"), RecordId);
        for (auto it = f.dupeParams.constBegin(); it != f.dupeParams.constEnd(); ++it)
            q.setParam(it.key(), it.value());
        ZtDataQuery(dmOpen,
                    ZtLocalizeControl(QStringLiteral("0019")) +
                        ZtQuotedStr(ZtShortHint(ZtLongHint(ZtHint(f.control)))),
                    q, rmDialogRaise);
        const int count = ZtFieldToInt(q.value(QStringLiteral("DupeCount")));
        ZtDataClose(q);
        if (count > 0)
            m_validator->report(vlError, f.dupeMessage);
    }
    // The degrees, minutes and seconds of a coordinate have their ranges.
    if (auto *coordinate = qobject_cast<TZtCoordinateGroup *>(f.control->parentWidget())) {
        const TValidMessage finding = coordinate->rangeFinding(f.control);
        if (finding != vmNone)
            m_validator->report(vlError, finding);
    }
    checkFieldExtra(index);
    m_validator->showResult(f.control);
}

// Checks every field in addField order and lets the validator decide whether saving may go on;
// endPass runs even when a check throws, so the validator never stays mid-pass.
bool TFrmAEditBase::CheckAll()
{
    m_validator->beginPass(m_pages, m_pages ? -2 : -1);
    bool maySave = false;
    try {
        for (int i = 0; i < int(m_fields.size()); ++i) {
            CheckField(i);
            if (m_pages) {
                // Each field closes its page's part of the pass, so the first worst field wins.
                int page = -1;
                // The first page that contains the control; -1 when the control is on no page.
                for (int p = 0; p < m_pages->count() && page < 0; ++p)
                    if (m_pages->widget(p)->isAncestorOf(m_fields[std::size_t(i)].control))
                        page = p;
                m_validator->endPage(page);
            }
        }
        maySave = m_validator->finishPass(m_pages);
    } catch (...) {
        m_validator->endPass();
        throw;
    }
    m_validator->endPass();
    return maySave;
}

// One transaction covers beforeWrite, the row write or delete, and afterWrite; an EZtError rolls
// it all back. Creation stamps are set only on insert and change stamps on every save, both with
// one user and one time.
bool TFrmAEditBase::SaveRecord(bool deleteRow)
{
    Failed = false;
    m_rowReloaded = false;
    TZtConnection &conn = *dataModule().ADOConnMain;
    const QString stampUser = ZtCurrentUser().UserInitials;
    const QDateTime stampTime = QDateTime::currentDateTime();
    QString errorText;
    try {
        errorText =
            ZtLocalizeControl(RequestedMode == faDelete ? QStringLiteral("001A") : QStringLiteral("0018"));
        conn.startTransaction();
        // A delete that only records the decision (deleteRow false) skips beforeWrite and writes
        // nothing, but still commits and counts as saved.
        if (RequestedMode != faDelete || deleteRow)
            beforeWrite(conn);
        if (RequestedMode == faDelete) {
            if (deleteRow && TblEditMain)
                ZtDataTable(dmDelete, DataTableNo, *TblEditMain, rmDialogRaise);
        } else {
            if (TblEditMain) {
                if (RequestedMode == faNew) {
                    ZtDataTable(dmInsert, DataTableNo, *TblEditMain, rmDialogRaise);
                    TblEditMain->setValue(QStringLiteral("CreateID"), stampUser);
                    TblEditMain->setValue(QStringLiteral("CreateDate"), stampTime);
                } else {
                    ZtDataTable(dmEdit, DataTableNo, *TblEditMain, rmDialogRaise);
                }
            }
            writeFields();
            if (TblEditMain) {
                TblEditMain->setValue(QStringLiteral("ChangeID"), stampUser);
                TblEditMain->setValue(QStringLiteral("ChangeDate"), stampTime);
                ZtDataTable(dmPost, DataTableNo, *TblEditMain, rmDialogRaise);
            }
            afterWrite(conn);
        }
        conn.commit();
    } catch (const EZtError &e) {
        // An unposted insert or edit is cancelled first, so the table keeps no half-written row.
        if (TblEditMain && (TblEditMain->state() == dsEdit || TblEditMain->state() == dsInsert))
            TblEditMain->cancel();
        try {
            conn.rollback();
        } catch (const EZtError &) {
            // The failure that started this is the one to show.
        }
        Failed = true;
        // Another user's change or delete was shown in the database error dialog already; after
        // its Retry the window shows the row as it is now, after its Cancel what was typed.
        if (const auto *conflict = dynamic_cast<const EZtRowConflict *>(&e)) {
            m_rowReloaded = conflict->reloaded();
            if (m_rowReloaded)
                showReloadedRecord();
        } else {
            ZtMessageDlg(mtError, {mbCancel}, e.message() + QLatin1Char('\n') + errorText);
        }
    }
    if (Failed) {
        MarkCancelled();
        return false;
    }
    Saved = true;
    ResultingMode = RequestedMode;
    // After the post, the new row's key is read back from the table's key field.
    if (RequestedMode == faNew && TblEditMain)
        RecordId = ZtFieldToInt(TblEditMain->value(TblEditMain->keyField()));
    afterCommit();
    return true;
}

bool TFrmAEditBase::SaveChanges()
{
    // Short-circuits in order: field checks, then beforeSave, then the write; afterSaved runs only
    // when all three succeed.
    if (!CheckAll() || !beforeSave() || !SaveRecord(false))
        return false;
    afterSaved();
    return true;
}

void TFrmAEditBase::DiscardChanges()
{
    MarkCancelled();
    afterDiscarded();
}

void TFrmAEditBase::BtnSaveClick()
{
    // Taking the focus first ends editing in the current field, so its focus-out handling runs
    // before saving.
    if (!BtnSave->hasFocus())
        BtnSave->setFocus();
    // A failed save keeps the window open with what the user typed.
    if (SaveChanges())
        frameWindow()->close();
}

void TFrmAEditBase::BtnCancelClick()
{
    // Nothing is given up before the close question is answered: its Cancel keeps the window as it is.
    m_cancelRequested = true;
    // close is synchronous, so the flag is up only while canClose runs; it is cleared whether the
    // window closed or not.
    frameWindow()->close();
    m_cancelRequested = false;
}

QList<TFrmAEditBase::Reference> TFrmAEditBase::CountReferences()
{
    // With no reference query set the list is empty, which totals 0 and lets the delete go ahead.
    if (m_refSql.isEmpty())
        return {};
    TZtQuery q(dataModule().ADOConnMain, QStringLiteral("QryDeleteCount"), this, m_refSql);
    q.setParam(m_refParam, TblEditMain->value(m_refKeyField));
    ZtDataQuery(dmOpen, ZtDataTableName(DataTableNo), q, rmDialogRaise);
    const int count = ZtFieldToInt(q.value(q.fieldNames().value(0)));
    ZtDataClose(q);
    return {{m_refEntityCode, count}};
}

int TFrmAEditBase::TotalReferences(const QList<Reference> &references)
{
    int total = 0;
    for (const Reference &r : references)
        total += r.count;
    return total;
}

// One block per reference, with the entity's title and its count, then the closing text; blocks
// are separated by a blank line.
QString TFrmAEditBase::ReferenceMessage(const QList<Reference> &references, const QString &closingCode)
{
    QStringList blocks;
    for (const Reference &r : references)
        blocks << ZtLocalizeControl(QStringLiteral("0013"), ZtLocalizeControl(r.entityCode)) +
                      QLatin1Char('\n') + ZtLocalizeControl(QStringLiteral("0014"), r.count);
    blocks << ZtLocalizeControl(closingCode);
    return blocks.join(QStringLiteral("\n\n"));
}

// References block the delete: the message is shown and the window closes cancelled. Otherwise Yes
// deletes, No closes cancelled, and Cancel keeps the window open.
void TFrmAEditBase::BtnDeleteClick()
{
    const QList<Reference> references = CountReferences();
    if (TotalReferences(references) >= 1) {
        ZtMessageDlg(TZtMsgKind(m_refKind), {TZtMsgButton(m_refButton)},
                     ReferenceMessage(references, QStringLiteral("0015")));
        MarkCancelled();
        frameWindow()->close();
        return;
    }
    const int answer = ZtMessageDlg(mtConfirmation, {mbYes, mbNo, mbCancel}, deleteQuestion());
    if (answer == mrYes) {
        // A row another user changed stays shown as it is now, for a second look.
        if (!SaveRecord(true) && m_rowReloaded)
            return;
    } else if (answer == mrNo)
        MarkCancelled();
    else
        return;
    // Reached after No, after a delete, and after a failed delete whose row was not reloaded.
    frameWindow()->close();
}

void TFrmAEditBase::setPageControl(QTabWidget *pages)
{
    m_pages = pages;
}

QString TFrmAEditBase::deleteQuestion()
{
    return ZtLocalizeControl(QStringLiteral("0011"));
}

QVariant TFrmAEditBase::recordValue(const QString &field) const
{
    return TblEditMain ? TblEditMain->value(field) : QVariant();
}

bool TFrmAEditBase::canClose()
{
    // A window whose loading failed never became ready. A failed save leaves the changes unsaved,
    // so it does not silence the question.
    if (Saved || !Ready || !Changed || (RequestedMode != faNew && RequestedMode != faModify)) {
        if (m_cancelRequested)
            DiscardChanges();
        return true;
    }
    // Yes closes only if the save succeeds; any answer other than Yes or No keeps the window open.
    const int answer =
        ZtMessageDlg(mtConfirmation, {mbYes, mbNo, mbCancel}, ZtLocalizeControl(QStringLiteral("0010")));
    if (answer == mrNo) {
        DiscardChanges();
        return true;
    }
    if (answer == mrYes)
        return SaveChanges();
    return false;
}

// The OK result is set before the base handler runs; the opener is told and the settings stored
// only if the close was accepted.
void TFrmAEditBase::closeEvent(QCloseEvent *event)
{
    // A dialog that saved or deleted ends with OK.
    if (Saved && isModalRunning())
        setModalResult(mrOk);
    TFrmAABase::closeEvent(event);
    if (!event->isAccepted())
        return;
    ReportToOpener();
    SaveWindowSettings(false, 0);
}

void TFrmAEditBase::showEvent(QShowEvent *event)
{
    // Settings are restored once, on the first show the program asks for; a spontaneous show from
    // the window system does not count.
    if (!m_settingsRestored && !event->spontaneous()) {
        m_settingsRestored = true;
        RestoreWindowSettings();
    }
    TFrmAABase::showEvent(event);
    if (m_initialFocus)
        m_initialFocus->setFocus();
}

void TFrmAEditBase::keyPressEvent(QKeyEvent *event)
{
    // Enter moves to the next field, except inside a memo.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Enter with a modifier, and Enter in a memo, go on to the base handling of the default
        // button.
        QWidget *focus = focusWidget();
        if (!qobject_cast<QPlainTextEdit *>(focus) && !qobject_cast<QTextEdit *>(focus)) {
            focusNextChild();
            return;
        }
    }
    TFrmAABase::keyPressEvent(event);
}

// Every path returns the base result, so focus events are observed here but never swallowed.
bool TFrmAEditBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return TFrmAABase::eventFilter(watched, event);
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    // Switching windows or opening a popup is not leaving the field.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !checksRun())
        return TFrmAABase::eventFilter(watched, event);
    const int index = fieldOf(watched);
    if (index < 0)
        return TFrmAABase::eventFilter(watched, event);
    auto *control = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::FocusIn) {
        if (m_validator->onEnterTest(control))
            CheckField(index);
        return TFrmAABase::eventFilter(watched, event);
    }
    // Focus that goes to another window (an MDI sibling, a list opened meanwhile) is not leaving the
    // field: the check would pull the focus back and trap the user here, and would pass over a
    // warning unseen. The mark stays; the check runs again on coming back.
    QWidget *next = QApplication::focusWidget();
    if (!next || !isAncestorOf(next))
        return TFrmAABase::eventFilter(watched, event);
    // A check runs when the validator's exit test, given this control and the widget taking the
    // focus, returns false.
    if (!m_validator->onExitTest(control, next))
        CheckField(index);
    return TFrmAABase::eventFilter(watched, event);
}
