/*
 * Edits the current user's row of the Users table in a modal dialog, and applies each choice to
 * the running program while it is being made. The constructor builds a grid of labelled controls
 * and registers each one with the base edit form under its stored field name. readFields loads the
 * controls from the row and keeps a copy of the session's current-user record in m_previous. Every
 * change to a style, check box, colour or font size goes through preview, which writes into
 * ZtCurrentUser and calls ZtApplyInterfacePrefs. afterDiscarded copies m_previous back, and
 * afterSaved makes the previewed state the new copy.
 */
#include "ui/settings/TFrmUserPreferencesEditDialog.h"

#include "ui/forms/TZtLookupBox.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/TValidator.h"

#include "ui/forms/ZtInterfaceStyle.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/localization/ZtLocalizeWidgets.h"
#include "ui/settings/TZtColorPicker.h"
#include <QShowEvent>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>

namespace {
// Created with no text; FormLocalizeControls sets it later through the field entry that addField
// makes for the label's control.
QLabel *fieldLabel(QWidget *parent)
{
    return new QLabel(parent);
}
} // namespace

// The dialog always opens in modify mode, because it edits the one existing Users row given by
// recordId.
TFrmUserPreferencesEditDialog::TFrmUserPreferencesEditDialog(QWidget *owner, int recordId)
    : TFrmAEditBaseDialog(owner, faModify, {}, recordId, 0, 0)
{
    FormUnit = fuUserPrefsEditDialog;
    setObjectName(QStringLiteral("FrmUserPreferencesEditDialog"));
    resize(640, 470);
    setEditTable(QStringLiteral("Users"), dtUsers);
    setEntityTitle(QStringLiteral("0102"));

    QWidget *panel = fieldsPanel();
    auto *grid = new QGridLayout(panel);
    auto *header = new TSSHeaderLabel(panel);
    header->setObjectName(QStringLiteral("LblInterfaceHdr"));
    grid->addWidget(header, 0, 0, 1, 3);
    int row = 1;
    // Each list is filled from its code table here, so readFields, controlValue and preview can
    // turn a list index into a stored code, and back, with that same table.
    auto combo = [&](const char *name, TZtCode table) {
        auto *c = new TZtComboBox(panel);
        c->setObjectName(QLatin1String(name));
        ZtCodeLoadCbx(table, c, 1, true);
        return c;
    };
    // The label is named "Lbl" plus the control's name without its three-letter prefix, so
    // CbxMenuStyle gets LblMenuStyle. An optional widget goes in column 2 of the same row. Each
    // call uses the shared row counter and then advances it.
    auto place = [&](QWidget *control, QWidget *beside = nullptr) {
        auto *label = fieldLabel(panel);
        label->setObjectName(QStringLiteral("Lbl") + control->objectName().mid(3));
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        if (beside)
            grid->addWidget(beside, row, 2);
        ++row;
        return label;
    };
    CbxInterfaceLanguage = combo("CbxInterfaceLanguage", ZtCode_INTERFACE_LANGUAGE);
    CbxInterfaceStyle = combo("CbxInterfaceStyle", ZtCode_INTERFACE_STYLE);
    ChkUseShadowsInd = new QCheckBox(panel);
    ChkUseShadowsInd->setObjectName(QStringLiteral("ChkUseShadowsInd"));
    ChkHighlightTabsInd = new QCheckBox(panel);
    ChkHighlightTabsInd->setObjectName(QStringLiteral("ChkHighlightTabsInd"));
    CbxMenuStyle = combo("CbxMenuStyle", ZtCode_MENU_STYLE);
    PnlMenuStyle = new QLabel(panel);
    PnlMenuStyle->setObjectName(QStringLiteral("PnlMenuStyle"));
    PnlMenuStyle->setFrameShape(QFrame::StyledPanel);
    PnlMenuStyle->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PnlMenuStyle, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A test menu in the chosen menu style.
        QMenu menu(this);
        for (const char *code : {"010C", "010D", "010E", "010F"})
            menu.addAction(ZtLocalizeControl(QLatin1String(code)));
        // The menu opens at the clicked point, mapped from panel coordinates to screen
        // coordinates.
        menu.exec(PnlMenuStyle->mapToGlobal(pos));
    });
    CbxSplitterStyle = combo("CbxSplitterStyle", ZtCode_SPLITTER_STYLE);
    // A small sample splitter with two empty frames, placed beside the splitter style list so that
    // the previewed style can be seen.
    auto *splitter = new QSplitter(panel);
    splitter->setObjectName(QStringLiteral("SplTest"));
    splitter->addWidget(new QFrame(splitter));
    splitter->addWidget(new QFrame(splitter));
    splitter->setFixedHeight(24);
    EdsFontSize = new QSpinBox(panel);
    EdsFontSize->setObjectName(QStringLiteral("EdsFontSize"));
    // The spin box allows 0 to 99. Values below 1 count as empty (isEmptyValue), and values
    // outside 6 to 22 are rejected by checkFieldExtra.
    EdsFontSize->setRange(0, 99);
    MmoComments = new QPlainTextEdit(panel);
    MmoComments->setObjectName(QStringLiteral("MmoComments"));
    // Read-only sample text; preview changes its font size so the user can see the chosen comments
    // size.
    MmoComments->setReadOnly(true);
    MmoComments->setMaximumHeight(70);
    CbxValWarnMode = combo("CbxValWarnMode", ZtCode_VAL_WARN_MODE);
    CbxHeaderColor = new TZtColorPicker(panel);
    CbxHeaderColor->setObjectName(QStringLiteral("CbxHeaderColor"));
    CbxHeaderFontColor = new TZtColorPicker(panel);
    CbxHeaderFontColor->setObjectName(QStringLiteral("CbxHeaderFontColor"));
    BtnResetFormPrefs = new QPushButton(panel);
    BtnResetFormPrefs->setObjectName(QStringLiteral("BtnResetFormPrefs"));

    // Each pair is a control and the optional widget placed beside it. The pairs must stay in the
    // same order as fieldNames, because both lists are read at the same index.
    const QList<std::pair<QWidget *, QWidget *>> rows = {
        {CbxInterfaceLanguage, nullptr}, {CbxInterfaceStyle, nullptr}, {ChkUseShadowsInd, nullptr},
        {ChkHighlightTabsInd, nullptr},  {CbxMenuStyle, PnlMenuStyle}, {CbxSplitterStyle, splitter},
        {EdsFontSize, MmoComments},      {CbxValWarnMode, nullptr},    {CbxHeaderColor, nullptr},
        {CbxHeaderFontColor, nullptr}};
    const QStringList fieldNames = {
        QStringLiteral("SysLanguage"),         QStringLiteral("SysInterfaceStyle"),
        QStringLiteral("SysUseShadowsInd"),    QStringLiteral("SysHighlightTabsInd"),
        QStringLiteral("SysMenuStyle"),        QStringLiteral("SysSplitterStyle"),
        QStringLiteral("AllCommentsFontSize"), QStringLiteral("SysValWarnMode"),
        QStringLiteral("SysHeaderColor"),      QStringLiteral("SysHeaderFontColor")};
    for (int i = 0; i < rows.size(); ++i) {
        QLabel *label = place(rows[i].first, rows[i].second);
        // Only the check boxes are optional fields. The font size's field index is kept so that
        // checkFieldExtra can tell which field it is checking.
        const bool required = !qobject_cast<QCheckBox *>(rows[i].first);
        const int field = addField(label, rows[i].first, fieldNames[i], required);
        if (rows[i].first == EdsFontSize)
            m_fontSizeField = field;
    }
    // The reset button spans columns 1 and 2 under the last field. The stretch on the row below
    // keeps the fields packed at the top.
    grid->addWidget(BtnResetFormPrefs, row, 1, 1, 2);
    grid->setRowStretch(row + 1, 1);

    // Every control except the language list triggers a preview. A changed language is only
    // reported by afterSaved.
    for (QComboBox *c : {CbxInterfaceStyle, CbxMenuStyle, CbxSplitterStyle, CbxValWarnMode})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { preview(); });
    for (TZtColorPicker *c : {CbxHeaderColor, CbxHeaderFontColor})
        connect(c, &TZtComboBox::valueChanged, this, [this] { preview(); });
    connect(ChkUseShadowsInd, &QCheckBox::toggled, this, [this] { preview(); });
    connect(ChkHighlightTabsInd, &QCheckBox::toggled, this, [this] { preview(); });
    connect(EdsFontSize, &QSpinBox::valueChanged, this, [this] { preview(); });
    connect(BtnResetFormPrefs, &QPushButton::clicked, this, [this] { resetFormPreferences(); });
}

void TFrmUserPreferencesEditDialog::FormLocalizeControls()
{
    TFrmAEditBase::FormLocalizeControls();
    findChild<QLabel *>(QStringLiteral("LblInterfaceHdr"))
        ->setText(ZtLocalizeControl(QStringLiteral("0103")));
    // Each entry holds the control, the code of its label text and the code of its hint. Some
    // controls use one code for both.
    const QList<std::tuple<QWidget *, const char *, const char *>> texts = {
        {CbxInterfaceLanguage, "0104", "0104"}, {CbxInterfaceStyle, "0105", "0105"},
        {ChkUseShadowsInd, "0106", "0107"},     {ChkHighlightTabsInd, "0108", "0109"},
        {CbxMenuStyle, "010A", "010A"},         {CbxSplitterStyle, "010G", "010H"},
        {EdsFontSize, "010I", "010J"},          {CbxValWarnMode, "010M", "010N"},
        {CbxHeaderColor, "010O", "010P"},       {CbxHeaderFontColor, "010Q", "010R"}};
    for (const auto &[control, label, hint] : texts) {
        // The label is found through the base form's field list, because place did not keep the
        // labels it created.
        for (const Field &f : fields())
            if (f.control == control && f.label)
                f.label->setText(ZtLocalizeControl(QLatin1String(label)));
        ZtSetHint(control, ZtLocalizeControl(QLatin1String(hint)));
    }
    PnlMenuStyle->setText(ZtLocalizeControl(QStringLiteral("010B")));
    ZtSetHint(MmoComments, ZtLocalizeControl(QStringLiteral("010K")));
    MmoComments->setPlainText(ZtLocalizeControl(QStringLiteral("010L")));
    const QString reset = ZtLocalizeControl(QStringLiteral("010S"));
    // The button text ends in "..." because the reset asks for confirmation before it does
    // anything.
    BtnResetFormPrefs->setText(reset + QStringLiteral("..."));
    ZtSetHint(BtnResetFormPrefs, reset);
}

void TFrmUserPreferencesEditDialog::showEvent(QShowEvent *event)
{
    TFrmAEditBaseDialog::showEvent(event);
    // Spontaneous shows, which come from the window system, are ignored. The notice and the
    // changed flag are set only for shows the program itself triggers while unreadable colours are
    // waiting to be saved.
    if (!m_coloursRepaired || event->spontaneous())
        return;
    // The line belongs to this dialog: the window it came from, losing the focus, leaves it.
    if (ZtMainForm())
        ZtMainForm()->setErrorLine(ZtLocalizeControl(QStringLiteral("Q12F")), {}, {}, this);
    // The repaired colours are not stored yet: closing asks whether to save them.
    if (RequestedMode == faModify)
        Changed = true;
}

void TFrmUserPreferencesEditDialog::readFields()
{
    // The base class reads the values first; the lists and check boxes are then set again below
    // from their stored codes.
    TFrmAEditBase::readFields(); // lists and check boxes by their stored values, font size
    auto code = [this](const char *field) { return ZtFieldToStr(TblEditMain->value(QLatin1String(field))); };
    const QList<std::pair<QComboBox *, std::pair<TZtCode, const char *>>> lists = {
        {CbxInterfaceLanguage, {ZtCode_INTERFACE_LANGUAGE, "SysLanguage"}},
        {CbxInterfaceStyle, {ZtCode_INTERFACE_STYLE, "SysInterfaceStyle"}},
        {CbxMenuStyle, {ZtCode_MENU_STYLE, "SysMenuStyle"}},
        {CbxSplitterStyle, {ZtCode_SPLITTER_STYLE, "SysSplitterStyle"}},
        {CbxValWarnMode, {ZtCode_VAL_WARN_MODE, "SysValWarnMode"}}};
    // Each list is positioned by looking up the row's stored code in the list's own code table.
    for (const auto &[box, source] : lists)
        box->setCurrentIndex(ZtCodeToIndex(source.first, code(source.second)));
    ChkUseShadowsInd->setChecked(ZtIndToBool(code("SysUseShadowsInd")));
    ChkHighlightTabsInd->setChecked(ZtIndToBool(code("SysHighlightTabsInd")));
    // Unreadable colours are shown as the defaults (readable together), so that the user can
    // repair them here; the error line tells the user as the dialog opens.
    TColor back = clNone, fore = clNone;
    // ZtReadColorPair returns false when the stored pair cannot be read. In that case back and
    // fore hold the default header colours.
    const bool read =
        ZtReadColorPair(code("SysHeaderColor"), code("SysHeaderFontColor"), ZtUserDefaults().HeaderColor,
                        ZtUserDefaults().HeaderFontColor, back, fore);
    CbxHeaderColor->setColor(back);
    CbxHeaderFontColor->setColor(fore);
    // A message box here would cancel the opening: the error line says it once the dialog is
    // active (the window it came from clears the line as it loses the focus).
    m_coloursRepaired = !read;
    // The language code as stored, so afterSaved can tell whether the saved language differs from
    // the one the program started with.
    m_storedLanguage = code("SysLanguage");
    // A copy of the session user taken before any preview runs; restorePrevious goes back to it
    // when the changes are discarded.
    m_previous = ZtCurrentUser();
}

// Lists give the code at their selected index, or a null value when nothing is selected. Colour
// pickers give the colour's stored string, or null while "None" shows. All other controls use the
// base class.
QVariant TFrmUserPreferencesEditDialog::controlValue(const QWidget *control) const
{
    const QList<std::pair<const QComboBox *, TZtCode>> lists = {
        {CbxInterfaceLanguage, ZtCode_INTERFACE_LANGUAGE},
        {CbxInterfaceStyle, ZtCode_INTERFACE_STYLE},
        {CbxMenuStyle, ZtCode_MENU_STYLE},
        {CbxSplitterStyle, ZtCode_SPLITTER_STYLE},
        {CbxValWarnMode, ZtCode_VAL_WARN_MODE}};
    for (const auto &[box, table] : lists)
        if (control == box)
            return box->currentIndex() < 0 ? QVariant() : QVariant(ZtIndexToCode(table, box->currentIndex()));
    if (auto *picker = qobject_cast<const TZtColorPicker *>(control))
        return picker->hasColor() ? QVariant(ZtColorToStr(picker->color())) : QVariant();
    return TFrmAEditBase::controlValue(control);
}

// A font size of 0 counts as empty, so the required-field check reports it before checkFieldExtra
// runs its range check.
bool TFrmUserPreferencesEditDialog::isEmptyValue(const QWidget *control) const
{
    if (control == EdsFontSize)
        return EdsFontSize->value() < 1;
    return TFrmAEditBase::isEmptyValue(control);
}

// The range check runs only when nothing has been reported yet at the current check. For example,
// 5 or 23 gives the font size range error, while 0 has already been reported as empty.
void TFrmUserPreferencesEditDialog::checkFieldExtra(int field)
{
    if (field == m_fontSizeField && validator()->currentLevel() == vlNone &&
        (EdsFontSize->value() < 6 || EdsFontSize->value() > 22))
        validator()->report(vlError, vmFontSizeRange);
}

void TFrmUserPreferencesEditDialog::preview()
{
    // Nothing reaches the session while Ready is false, so the control changes made while the
    // fields are being loaded are not previewed.
    if (!Ready)
        return;
    TRecCurrentUser &u = ZtCurrentUser();
    // A list with no selection leaves the session's value unchanged.
    if (CbxInterfaceStyle->currentIndex() >= 0)
        u.InterfaceStyle = ZtIndexToCode(ZtCode_INTERFACE_STYLE, CbxInterfaceStyle->currentIndex());
    if (CbxMenuStyle->currentIndex() >= 0)
        u.MenuStyle = ZtIndexToCode(ZtCode_MENU_STYLE, CbxMenuStyle->currentIndex());
    if (CbxSplitterStyle->currentIndex() >= 0)
        u.SplitterStyle = ZtIndexToCode(ZtCode_SPLITTER_STYLE, CbxSplitterStyle->currentIndex());
    if (CbxValWarnMode->currentIndex() >= 0) {
        u.ValWarnMode = ZtIndexToCode(ZtCode_VAL_WARN_MODE, CbxValWarnMode->currentIndex());
        // Validation switches to immediate mode for every warn mode code except "1".
        validator()->setImmediateMode(u.ValWarnMode != QLatin1String("1"));
    }
    u.UseShadows = ChkUseShadowsInd->isChecked();
    u.HighlightTabs = ChkHighlightTabsInd->isChecked();
    if (CbxHeaderColor->hasColor())
        u.HeaderColor = CbxHeaderColor->color();
    if (CbxHeaderFontColor->hasColor())
        u.HeaderFontColor = CbxHeaderFontColor->color();
    // The previewed size is clamped: a spin value of 3 previews as 6, and 30 previews as 22. The
    // preview therefore never applies a size that the range check rejects.
    const int size = qBound(6, EdsFontSize->value(), 22);
    u.CommentsFontSize = size;
    QFont f = MmoComments->font();
    f.setPointSize(size);
    MmoComments->setFont(f);
    ZtApplyInterfacePrefs();
}

// Only the previewed fields are copied back. Other current-user fields, such as FormSettings
// cleared by the reset button, keep their present values.
void TFrmUserPreferencesEditDialog::restorePrevious()
{
    TRecCurrentUser &u = ZtCurrentUser();
    u.InterfaceStyle = m_previous.InterfaceStyle;
    u.MenuStyle = m_previous.MenuStyle;
    u.UseShadows = m_previous.UseShadows;
    u.HighlightTabs = m_previous.HighlightTabs;
    u.SplitterStyle = m_previous.SplitterStyle;
    u.ValWarnMode = m_previous.ValWarnMode;
    u.HeaderColor = m_previous.HeaderColor;
    u.HeaderFontColor = m_previous.HeaderFontColor;
    u.CommentsFontSize = m_previous.CommentsFontSize;
    ZtApplyInterfacePrefs();
}

void TFrmUserPreferencesEditDialog::afterDiscarded()
{
    // Before Ready there has been no preview, and m_previous may not have been taken yet.
    if (Ready)
        restorePrevious();
}

void TFrmUserPreferencesEditDialog::afterSaved()
{
    // The running program keeps exactly what was stored (written back at exit).
    preview();
    // The saved state becomes the new copy, and the colour flag is cleared so that showEvent stops
    // reporting the repair.
    m_previous = ZtCurrentUser();
    m_coloursRepaired = false;
    // The language is read at start-up only.
    if (controlValue(CbxInterfaceLanguage).toString() != m_storedLanguage)
        ZtMessageDlg(mtInformation, {mbOK}, ZtLocalizeControl(QStringLiteral("010V")));
}

// Clears the stored per-form settings, but only after the user confirms and only when no other
// owned window or MDI child is open. It then restores the main window and sizes it to the full
// screen width and the available height.
void TFrmUserPreferencesEditDialog::resetFormPreferences()
{
    if (ZtMessageDlg(mtConfirmation, {mbYes, mbNo}, ZtLocalizeControl(QStringLiteral("010T"))) != mrYes)
        return;
    TFrmMainForm *main = ZtMainForm();
    QList<TFrmAABase *> others = ownedWindows(main);
    others.removeAll(this);
    // The main form may be null; in that case only the other owned windows count.
    const bool open = !others.isEmpty() || (main && !main->mdiArea()->subWindowList().isEmpty());
    if (open) {
        ZtMessageDlg(mtError, {mbOK}, ZtLocalizeControl(QStringLiteral("010U")));
        return;
    }
    ZtCurrentUser().FormSettings.clear();
    // Without a main form or a primary screen, the settings are still cleared but no window is
    // resized.
    if (main && QGuiApplication::primaryScreen()) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        main->showNormal();
        main->resize(screen->geometry().width(), screen->availableGeometry().height());
    }
}

// Builds the dialog on the session user's record, loads it with the localized caption, and returns
// true only when the modal result is mrOk.
bool TFrmUserPreferencesEditDialog::Launch()
{
    const QString caption = ZtLocalizeControl(QStringLiteral("0100"));
    return ZtLaunchModal(
               [] { return new TFrmUserPreferencesEditDialog(ZtMainForm(), ZtCurrentUser().RecordID); },
               [&caption](TFrmAABase *w) { static_cast<TFrmAEditBase *>(w)->LoadRecord(caption); }) == mrOk;
}
