/*
 * Builds the report dialog: a grid of four option check boxes above a read-only result path with a
 * browse button, then the Run and Close buttons. The report kind given at construction fixes the
 * title and which scope options show. FormLocalizeControls fills every caption and accessible name
 * later. BtnSaveClick checks the save option against the path and hands the options, the kind's
 * template and the result file to LakeReports_Run. Only Close ends the dialog, so the report can
 * be run again with other options. BtnBrowseClick only fills the path field.
 */
#include "ui/browser/TFrmFleXlsReportDialog.h"

#include "core/app/ZtAppFolders.h"
#include "core/app/ZtMessages.h"
#include "core/browser/TZtLakeReportData.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/TSSComponents.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Title codes of the report kinds.
const char *const kTitleCodes[] = {"2200", "2300", "2400", "2500", "2600"};
} // namespace

TFrmFleXlsReportDialog::TFrmFleXlsReportDialog(QWidget *owner, int kind, const TZtReportContext &context)
    : TFrmADialogBase(owner, faPrint, {}, 0, 0, 0), m_kind(kind), m_context(context)
{
    FormUnit = fuFleXlsReportDialog;
    setObjectName(QStringLiteral("FrmFleXlsReportDialog"));
    // kTitleCodes has five entries, so a kind outside 0 to 4 gets an empty title; kind 2, for
    // example, reads code "2400".
    m_title = kind >= 0 && kind <= 4 ? ZtLocalizeControl(QLatin1String(kTitleCodes[kind])) : QString();

    // buildHeaderAndBody returns the body's grid layout; the grid's parent widget is the body,
    // which owns every option widget below.
    QGridLayout *grid = buildHeaderAndBody(PnlHeader, 0);
    QWidget *body = grid->parentWidget();
    // Adds one label and check box on a grid row. The label sits in column 0 and the box spans
    // columns 1 and 2, so it lines up with the path field and the browse button on row 4. setBuddy
    // ties the label's mnemonic to the box.
    auto option = [&](const char *label, const char *check, QLabel *&l, QCheckBox *&c, int row) {
        l = new QLabel(body);
        l->setObjectName(QLatin1String(label));
        c = new QCheckBox(body);
        c->setObjectName(QLatin1String(check));
        l->setBuddy(c);
        grid->addWidget(l, row, 0);
        grid->addWidget(c, row, 1, 1, 2);
    };
    option("LblView", "ChkView", LblView, ChkView, 0);
    option("LblSave", "ChkSave", LblSave, ChkSave, 1);
    option("LblAllLakes", "ChkAllLakes", LblAllLakes, ChkAllLakes, 2);
    option("LblAllSurveys", "ChkAllSurveys", LblAllSurveys, ChkAllSurveys, 3);
    LblFilePath = new QLabel(body);
    LblFilePath->setObjectName(QStringLiteral("LblFilePath"));
    EdtFilePath = new QLineEdit(body);
    EdtFilePath->setObjectName(QStringLiteral("EdtFilePath"));
    // Read-only: the path is only filled by the save dialog in BtnBrowseClick.
    EdtFilePath->setReadOnly(true);
    LblFilePath->setBuddy(EdtFilePath);
    BtnBrowse = new QPushButton(body);
    BtnBrowse->setObjectName(QStringLiteral("BtnBrowse"));
    grid->addWidget(LblFilePath, 4, 0);
    grid->addWidget(EdtFilePath, 4, 1);
    grid->addWidget(BtnBrowse, 4, 2);
    // Column 1, the path field, takes all spare width.
    grid->setColumnStretch(1, 1);
    EdtFilePath->setMinimumWidth(300);

    BtnSave = new TSSBtnPrint(this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnCancel = new TSSBtnClose(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buildButtonRow({BtnSave, BtnCancel});
    // Only Cancel is given a modal result; Run keeps the dialog open.
    setButtonResult(BtnCancel, mrCancel);
    // As tall as its options: no empty band between them and the buttons.
    frameLayout()->setSizeConstraint(QLayout::SetFixedSize);

    // The scope options that mean something for the kind; the lake list always reports every lake.
    const bool lakeScope = kind == rkLakeData || kind == rkSurveyZone || kind == rkSurveyDate;
    LblAllLakes->setVisible(lakeScope);
    ChkAllLakes->setVisible(lakeScope);
    // All Surveys is offered only for the tree diagram report.
    LblAllSurveys->setVisible(kind == rkTreeDiagram);
    ChkAllSurveys->setVisible(kind == rkTreeDiagram);
    ChkView->setChecked(true);
    ChkSave->setChecked(false);
    // For the lake list the box, which is not shown for that kind, is checked, so every run of
    // that report asks for all lakes.
    ChkAllLakes->setChecked(kind == rkLakeList);
    ChkAllSurveys->setChecked(false);
    // Path and Browse start disabled; the toggled handler below keeps them in step with Save.
    EdtFilePath->setEnabled(false);
    BtnBrowse->setEnabled(false);
    connect(ChkSave, &QCheckBox::toggled, this, [this](bool on) {
        EdtFilePath->setEnabled(on);
        BtnBrowse->setEnabled(on);
    });
    connect(BtnSave, &QPushButton::clicked, this, &TFrmFleXlsReportDialog::BtnSaveClick);
    connect(BtnBrowse, &QPushButton::clicked, this, &TFrmFleXlsReportDialog::BtnBrowseClick);
}

void TFrmFleXlsReportDialog::FormLocalizeControls()
{
    setWindowTitle(m_title);
    // The header reads a space, the localized prefix, a space and the title.
    PnlHeader->setText(QLatin1Char(' ') + ZtLocalizeControl(QStringLiteral("0005")) + QLatin1Char(' ') +
                       m_title);
    const std::pair<QLabel *, const char *> labels[] = {{LblView, "2001"},
                                                        {LblSave, "2002"},
                                                        {LblAllLakes, "2003"},
                                                        {LblAllSurveys, "2004"},
                                                        {LblFilePath, "2005"}};
    for (const auto &[label, code] : labels)
        label->setText(ZtLocalizeControl(QLatin1String(code)));
    // The check boxes carry no caption; their labels name them for a screen reader.
    for (QCheckBox *box : {ChkView, ChkSave, ChkAllLakes, ChkAllSurveys})
        box->setAccessibleName(static_cast<QLabel *>(box->parentWidget()->findChild<QLabel *>(
                                                         QStringLiteral("Lbl") + box->objectName().mid(3)))
                                   ->text());
    // Code "2006" also titles the save dialog in BtnBrowseClick.
    ZtSetHint(EdtFilePath, ZtLocalizeControl(QStringLiteral("2006")));
    EdtFilePath->setAccessibleName(LblFilePath->text());
    BtnBrowse->setText(ZtLocalizeControl(QStringLiteral("2007")));
    ZtSetHint(BtnBrowse, ZtLocalizeControl(QStringLiteral("2008")));
    BtnSave->setText(ZtLocalizeControl(QStringLiteral("2009")));
    BtnCancel->setText(ZtLocalizeControl(QStringLiteral("2010")));
}

void TFrmFleXlsReportDialog::BtnSaveClick()
{
    // Saving needs a chosen path: with Save checked and no path an error shows and nothing runs.
    if (ChkSave->isChecked() && EdtFilePath->text().isEmpty()) {
        ZtMessageDlg(mtError, {mbOK}, ZtLocalizeControl(QStringLiteral("Q18A")));
        return;
    }
    // Without Save the result goes to the kind's default result file instead of the path field.
    const QString result = ChkSave->isChecked() ? EdtFilePath->text() : ZtReportDefaultResultFile(m_kind);
    // Hidden scope boxes still pass their checked state, so the lake list always passes true for
    // all lakes.
    LakeReports_Run(m_kind, ZtReportTemplateFile(m_kind), result, m_title, ChkView->isChecked(),
                    ChkAllLakes->isChecked(), ChkAllSurveys->isChecked(), m_context);
}

void TFrmFleXlsReportDialog::BtnBrowseClick()
{
    // The dialog starts in the reports results folder.
    QFileDialog dialog(this, ZtLocalizeControl(QStringLiteral("2006")), ZtAppFolders().ReportsResults);
    dialog.setObjectName(QStringLiteral("DlgSave"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Only .xlsx files are listed; setDefaultSuffix adds .xlsx to a name typed without a suffix.
    dialog.setNameFilter(ZtLocalizeControl(QStringLiteral("Q18C")) + QStringLiteral(" (*.xlsx)"));
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    // Cancel or an empty selection leaves the path as it was.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        EdtFilePath->setText(dialog.selectedFiles().constFirst());
}
