/*
 * Collects the options of a GIS export (layers, all or the filtered lakes, format and file), runs
 * the export, and reports what was written. The export runs inside BtnExportClick, while a
 * progress callback updates the bar and pumps events, so Cancel or closing the window can set
 * m_cancelRequested, and the callback hands that back to stop the run. setRunning locks the inputs
 * during the run, and the last outcome is kept in m_result. Launch takes the lake keys from the
 * lake browser's grid when a browser exists and passes them to the constructor.
 */
#include "ui/gis/TFrmGisExportDialog.h"

#include "ui/forms/TZtLookupBox.h"

#include "core/app/ZtAppFolders.h"
#include "core/app/ZtMessages.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/browser/TFrmLakeMasterBrowserForm.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/TZtGridPanel.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/forms/ZtOpenFile.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The order must match TZtGisFormat: the combo box index is cast to that type, and BtnBrowseClick
// indexes this array with it.
const char *const kFormatNames[] = {"GeoPackage", "GeoJSON", "KML", "CSV"};

// Walks a grid model's rows, opening groups, collecting the keys of the data rows.
void collectKeys(TZtGridModel *model, const QModelIndex &parent, QSet<int> &keys)
{
    // Detail rows are skipped only when the model has details; group rows are descended into, and
    // the keys of duplicate rows collapse in the set.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex i = model->index(row, 0, parent);
        if (model->hasDetails() && model->isDetailRow(i))
            continue;
        if (model->isGroupRow(i))
            collectKeys(model, i, keys);
        else
            keys.insert(model->keyOf(i).toInt());
    }
}
} // namespace

// Opened in the faPrint access mode; the filter is kept as given, including an empty set.
TFrmGisExportDialog::TFrmGisExportDialog(QWidget *owner, std::optional<QSet<int>> filteredLakes)
    : TFrmADialogBase(owner, faPrint, {}, 0, 0, 0), m_filteredLakes(std::move(filteredLakes))
{
    FormUnit = fuGisExportDialog;
    setObjectName(QStringLiteral("FrmGisExportDialog"));
    resize(560, 420);

    // The returned grid sits on the body widget, which the group boxes and fields below take as
    // their parent.
    QGridLayout *grid = buildHeaderAndBody(PnlHeader, 1);
    QWidget *body = grid->parentWidget();
    // Sets the object name and hands the widget back with its own type, so each member is named
    // where it is created.
    auto named = [](auto *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    GrpLayers = named(new QGroupBox(body), "GrpLayers");
    auto *layers = new QVBoxLayout(GrpLayers);
    ChkLakes = named(new QCheckBox(GrpLayers), "ChkLakes");
    ChkLakeCentres = named(new QCheckBox(GrpLayers), "ChkLakeCentres");
    ChkShoreZones = named(new QCheckBox(GrpLayers), "ChkShoreZones");
    ChkSurveys = named(new QCheckBox(GrpLayers), "ChkSurveys");
    // All four layers start checked.
    for (QCheckBox *c : {ChkLakes, ChkLakeCentres, ChkShoreZones, ChkSurveys}) {
        c->setChecked(true);
        layers->addWidget(c);
    }
    GrpLakes = named(new QGroupBox(body), "GrpLakes");
    auto *lakes = new QVBoxLayout(GrpLakes);
    RbnAllLakes = named(new QRadioButton(GrpLakes), "RbnAllLakes");
    RbnFilteredLakes = named(new QRadioButton(GrpLakes), "RbnFilteredLakes");
    lakes->addWidget(RbnAllLakes);
    lakes->addWidget(RbnFilteredLakes);
    lakes->addStretch(1);
    // Without an open browser there is no filter to take.
    RbnFilteredLakes->setEnabled(m_filteredLakes.has_value());
    (m_filteredLakes ? RbnFilteredLakes : RbnAllLakes)->setChecked(true);
    grid->addWidget(GrpLayers, 0, 0, 1, 2);
    grid->addWidget(GrpLakes, 0, 2, 1, 2);

    LblFormat = named(new QLabel(body), "LblFormat");
    CbxFormat = named(new TZtComboBox(body), "CbxFormat");
    // Each item's index equals its format's value.
    for (const char *f : kFormatNames)
        CbxFormat->addItem(QLatin1String(f));
    LblFormat->setBuddy(CbxFormat);
    grid->addWidget(LblFormat, 1, 0);
    grid->addWidget(CbxFormat, 1, 1, 1, 3);
    LblFileName = named(new QLabel(body), "LblFileName");
    EdtFileName = named(new QLineEdit(body), "EdtFileName");
    LblFileName->setBuddy(EdtFileName);
    BtnBrowse = named(new QPushButton(body), "BtnBrowse");
    grid->addWidget(LblFileName, 2, 0);
    grid->addWidget(EdtFileName, 2, 1, 1, 2);
    grid->addWidget(BtnBrowse, 2, 3);
    ChkOpenAfter = named(new QCheckBox(body), "ChkOpenAfter");
    grid->addWidget(ChkOpenAfter, 3, 1, 1, 3);
    PrgExport = named(new QProgressBar(body), "PrgExport");
    // The range is in tenths of a percent; the callback scales done/total onto it.
    PrgExport->setRange(0, 1000);
    PrgExport->setValue(0);
    // Shown only while an export runs.
    PrgExport->setVisible(false);
    grid->addWidget(PrgExport, 4, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);

    // The buttons belong to the dialog itself and are placed by buildButtonRow, outside the body
    // grid.
    BtnExport = named(new QPushButton(this), "BtnExport");
    BtnCancel = named(new QPushButton(this), "BtnCancel");
    buildButtonRow({BtnExport, BtnCancel});

    // The default name ends in .gpkg, which matches GeoPackage, the first item in the list.
    EdtFileName->setText(QDir(ZtAppFolders().ExportsResults).filePath(QStringLiteral("LakeData.gpkg")));
    // Connected only after the items are added and the name is set, so selecting the first item
    // while filling the list does not rewrite the file name.
    connect(CbxFormat, &QComboBox::currentIndexChanged, this, [this] { formatChanged(); });
    connect(BtnExport, &QPushButton::clicked, this, &TFrmGisExportDialog::BtnExportClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmGisExportDialog::BtnCancelClick);
    connect(BtnBrowse, &QPushButton::clicked, this, &TFrmGisExportDialog::BtnBrowseClick);
}

void TFrmGisExportDialog::FormLocalizeControls()
{
    const QString title = ZtLocalizeControl(QStringLiteral("Q20H"));
    setWindowTitle(title);
    // The header text starts with a space before the title.
    PnlHeader->setText(QLatin1Char(' ') + title);
    const std::pair<QWidget *, const char *> texts[] = {
        {ChkLakes, "Q20J"},    {ChkLakeCentres, "Q20K"}, {ChkShoreZones, "Q20L"}, {ChkSurveys, "Q20M"},
        {RbnAllLakes, "Q20O"}, {LblFormat, "Q20Q"},      {LblFileName, "Q20R"},   {ChkOpenAfter, "Q20S"},
        {BtnExport, "Q20T"},   {BtnCancel, "Q20U"},      {BtnBrowse, "Q20V"}};
    // The generic "text" property covers check boxes, radio buttons, labels and push buttons
    // alike.
    for (const auto &[w, code] : texts)
        w->setProperty("text", ZtLocalizeControl(QLatin1String(code)));
    GrpLayers->setTitle(ZtLocalizeControl(QStringLiteral("Q20I")));
    GrpLakes->setTitle(ZtLocalizeControl(QStringLiteral("Q20N")));
    // The filtered choice shows the lake count, which is 0 when no browser was open.
    RbnFilteredLakes->setText(
        ZtLocalizeControl(QStringLiteral("Q20P"), int(m_filteredLakes ? m_filteredLakes->size() : 0)));
    // The '&' mnemonic marker is dropped from the accessible name.
    CbxFormat->setAccessibleName(LblFormat->text().remove(QLatin1Char('&')));
    PrgExport->setAccessibleName(ZtLocalizeControl(QStringLiteral("R20A")));
    EdtFileName->setAccessibleName(LblFileName->text());
}

void TFrmGisExportDialog::formatChanged()
{
    // The file keeps its name and takes the format's extension.
    const QFileInfo fi(EdtFileName->text());
    // An empty or blank name stays empty instead of becoming a bare extension.
    if (EdtFileName->text().trimmed().isEmpty())
        return;
    const TZtGisFormat format = TZtGisFormat(CbxFormat->currentIndex());
    // Only the last suffix is replaced: "/exp/Lakes.2.gpkg" keeps the folder and "Lakes.2" and
    // takes the new extension.
    EdtFileName->setText(
        fi.dir().filePath(fi.completeBaseName() + QLatin1Char('.') + ZtGisExtension(format)));
}

TZtGisExportOptions TFrmGisExportDialog::options() const
{
    TZtGisExportOptions o;
    o.fileName = EdtFileName->text().trimmed();
    o.format = TZtGisFormat(CbxFormat->currentIndex());
    // One bit per checked layer; all four unchecked gives 0, which BtnExportClick rejects.
    o.layers = (ChkLakes->isChecked() ? glLakes : 0) | (ChkLakeCentres->isChecked() ? glLakeCentres : 0) |
               (ChkShoreZones->isChecked() ? glShoreZones : 0) | (ChkSurveys->isChecked() ? glSurveys : 0);
    // Left at its default unless the filtered choice is checked and a filter exists.
    if (RbnFilteredLakes->isChecked() && m_filteredLakes)
        o.lakeIds = m_filteredLakes;
    return o;
}

void TFrmGisExportDialog::setRunning(bool on)
{
    m_running = on;
    // BtnCancel is not in this list, so it stays usable during a run.
    for (QWidget *w : std::initializer_list<QWidget *>{GrpLayers, GrpLakes, CbxFormat, EdtFileName, BtnBrowse,
                                                       ChkOpenAfter, BtnExport})
        w->setEnabled(!on);
    PrgExport->setVisible(on);
    // The bar restarts at 0 both when a run begins and when it ends.
    PrgExport->setValue(0);
}

void TFrmGisExportDialog::BtnExportClick()
{
    // Guards against starting a second export while one is running.
    if (m_running)
        return;
    const TZtGisExportOptions o = options();
    if (!o.layers) {
        ZtMessageDlg(mtError, {mbOK}, ZtLocalizeControl(QStringLiteral("Q20W")));
        return;
    }
    if (o.fileName.isEmpty()) {
        ZtMessageDlg(mtError, {mbOK}, ZtLocalizeControl(QStringLiteral("Q20Z")));
        return;
    }
    // An earlier export is replaced only when the user says so.
    QStringList existing;
    // One set of options can give more than one output file; every existing one is listed in the
    // question.
    for (const QString &file : ZtGisOutputFiles(o))
        if (QFileInfo::exists(file))
            existing << QDir::toNativeSeparators(file);
    if (!existing.isEmpty() &&
        ZtMessageDlg(mtConfirmation, {mbYes, mbNo},
                     ZtLocalizeControl(QStringLiteral("R20C"), existing.join(QLatin1Char('\n')))) != mrYes)
        return;
    TFrmMainDataModule *dm = ZtMainDataModule();
    // Without a main data module, nothing is exported and no message is shown.
    if (!dm)
        return;
    // Creates the destination folder and any missing parents before writing.
    QDir().mkpath(QFileInfo(o.fileName).absolutePath());
    // Cleared before each run so an earlier Cancel does not stop this one.
    m_cancelRequested = false;
    setRunning(true);
    // The 64-bit product is taken before dividing: 3 done of 8 gives 3*1000/8 = 375. Returning
    // false asks the export to stop.
    m_result = ZtGisExport(dm->ADOConnMain->database(), o, [this](qint64 done, qint64 total) {
        PrgExport->setValue(total > 0 ? int(done * 1000 / total) : 0);
        // The dialog stays live so Cancel can be pressed.
        QCoreApplication::processEvents();
        return !m_cancelRequested;
    });
    // Runs whatever the outcome, so the inputs unlock after success, cancel and error alike.
    setRunning(false);
    if (m_result.ok) {
        QStringList written;
        for (const QString &file : m_result.files)
            written << QDir::toNativeSeparators(file);
        ZtMessageDlg(mtInformation, {mbOK},
                     ZtLocalizeControl(QStringLiteral("R20B"), written.join(QLatin1Char('\n'))));
        // Only the first written file is opened.
        if (ChkOpenAfter->isChecked() && !m_result.files.isEmpty())
            ZtOpenFileWithDesktop(m_result.files.constFirst());
        // Only a successful export closes the dialog; after a cancel or an error it stays open for
        // another try.
        setModalResult(mrOk);
    } else if (m_result.cancelled) {
        ZtMessageDlg(mtInformation, {mbOK}, ZtLocalizeControl(QStringLiteral("Q20Y")));
    } else {
        ZtMessageDlg(mtError, {mbOK}, ZtLocalizeControl(QStringLiteral("Q20X"), m_result.error));
    }
}

void TFrmGisExportDialog::BtnCancelClick()
{
    // During a run this only raises the flag; the export stops when the callback next returns.
    if (m_running)
        m_cancelRequested = true;
    else
        setModalResult(mrCancel);
}

bool TFrmGisExportDialog::canClose()
{
    // Closing while writing cancels the export first.
    if (m_running) {
        // Refusing the close lets the running export see the flag and end first.
        m_cancelRequested = true;
        return false;
    }
    return true;
}

void TFrmGisExportDialog::BtnBrowseClick()
{
    const TZtGisFormat format = TZtGisFormat(CbxFormat->currentIndex());
    const QString ext = ZtGisExtension(format);
    QFileDialog dialog(this, ZtLocalizeControl(QStringLiteral("Q20R")),
                       QFileInfo(EdtFileName->text()).absolutePath());
    dialog.setObjectName(QStringLiteral("DlgSave"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The filter is built from the format's name and extension, and the default suffix is added
    // when the user types a name without one.
    dialog.setNameFilter(QStringLiteral("%1 (*.%2)").arg(QLatin1String(kFormatNames[format]), ext));
    dialog.setDefaultSuffix(ext);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        EdtFileName->setText(dialog.selectedFiles().constFirst());
}

QSet<int> TFrmGisExportDialog::BrowserFilteredLakes()
{
    QSet<int> keys;
    TFrmLakeMasterBrowserForm *browser = TFrmLakeMasterBrowserForm::instance();
    // Gives an empty set when there is no browser or it has no grid.
    if (browser && browser->GrdMain)
        collectKeys(browser->GrdMain->model(), {}, keys);
    return keys;
}

int TFrmGisExportDialog::Launch()
{
    std::optional<QSet<int>> filtered;
    // With no browser, the optional stays empty, which disables the filtered choice in the dialog.
    if (TFrmLakeMasterBrowserForm::instance())
        filtered = BrowserFilteredLakes();
    return ZtLaunchModal([&]() -> TFrmAABase * { return new TFrmGisExportDialog(ZtMainForm(), filtered); },
                         [](TFrmAABase *) {});
}
