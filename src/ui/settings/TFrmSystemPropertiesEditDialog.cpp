/*
 * The modal dialog for the System record. The first page edits the date order, the web map's tile
 * source and its link template. A read-only example shows today's date in the chosen order. The
 * second page shows six read-only application folders that are not saved. readFields fills the
 * controls, controlValue turns the combo index into the stored code, and writeFields gives a new
 * row the key 1. afterSaved applies the date order to the session and the main form. Launch picks
 * the first System row and opens the dialog in Modify mode, or in New mode when there is none.
 */
#include "ui/settings/TFrmSystemPropertiesEditDialog.h"

#include "ui/forms/TZtLookupBox.h"

#include "core/app/ZtAppFolders.h"
#include "core/app/ZtConvert.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/app/ZtStoredPath.h"
#include "core/browser/ZtMapSettings.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/TValidator.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Label and hint codes of the six folder rows.
const char *const kFolderCodes[6][2] = {{"011B", "011C"}, {"011D", "011E"}, {"011F", "011G"},
                                        {"011H", "011I"}, {"011J", "011K"}, {"011L", "011M"}};

// "D" maps to day-month-year and "Y" to year-month-day. Any other code, including the "M" a new
// record starts with, maps to month-day-year.
TZtDateOrder orderOfIndex(int index)
{
    const QString code = ZtIndexToCode(ZtCode_DATE_ORDER, index);
    return code == QLatin1String("D") ? doDMY : code == QLatin1String("Y") ? doYMD : doMDY;
}
} // namespace

TFrmSystemPropertiesEditDialog::TFrmSystemPropertiesEditDialog(QWidget *owner, int accessMode, int recordId)
    : TFrmAEditBaseDialog(owner, accessMode, {}, recordId, 0, 0)
{
    FormUnit = fuSystemPropertiesEditDialog;
    setObjectName(QStringLiteral("FrmSystemPropertiesEditDialog"));
    resize(620, 380);
    setEditTable(QStringLiteral("System"), dtSystemProperties);
    setEntityTitle(QStringLiteral("0112"));

    auto *outer = new QVBoxLayout(fieldsPanel());
    NbkMain = new QTabWidget(fieldsPanel());
    NbkMain->setObjectName(QStringLiteral("NbkMain"));
    NbkMain->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 180px; }"));
    outer->addWidget(NbkMain);

    auto *props = new QWidget(NbkMain);
    props->setObjectName(QStringLiteral("TabProp"));
    auto *pv = new QGridLayout(props);
    auto header = [](QWidget *parent, const char *name) {
        auto *h = new TSSHeaderLabel(parent);
        h->setObjectName(QLatin1String(name));
        return h;
    };
    pv->addWidget(header(props, "LblSysPropHdr"), 0, 0, 1, 3);
    pv->addWidget(header(props, "LblBasicSysPropHdr"), 1, 0, 1, 3);
    auto *lblOrder = new QLabel(props);
    lblOrder->setObjectName(QStringLiteral("LblDateOrder"));
    CbxDateOrder = new TZtComboBox(props);
    CbxDateOrder->setObjectName(QStringLiteral("CbxDateOrder"));
    // The combo's item indexes are the DATE_ORDER code indexes that orderOfIndex and controlValue
    // convert back to codes.
    ZtCodeLoadCbx(ZtCode_DATE_ORDER, CbxDateOrder, 1, true);
    EdtDateOrder = new QLineEdit(props);
    EdtDateOrder->setObjectName(QStringLiteral("EdtDateOrder"));
    EdtDateOrder->setReadOnly(true);
    pv->addWidget(lblOrder, 2, 0);
    pv->addWidget(CbxDateOrder, 2, 1);
    pv->addWidget(EdtDateOrder, 2, 2);
    pv->addWidget(header(props, "LblDefaultsHdr"), 3, 0, 1, 3);
    // The web map: where its tiles come from and which address opens it in the web browser.
    auto *lblTiles = new QLabel(props);
    lblTiles->setObjectName(QStringLiteral("LblMapTileSource"));
    EdtMapTileSource = new QLineEdit(props);
    EdtMapTileSource->setObjectName(QStringLiteral("EdtMapTileSource"));
    // The placeholder shows the default tile address while the field is empty.
    EdtMapTileSource->setPlaceholderText(ZtDefaultTileUrl());
    BtnMapTileSource = new QPushButton(props);
    BtnMapTileSource->setObjectName(QStringLiteral("BtnMapTileSource"));
    auto *lblLink = new QLabel(props);
    lblLink->setObjectName(QStringLiteral("LblMapLinkTemplate"));
    EdtMapLinkTemplate = new QLineEdit(props);
    EdtMapLinkTemplate->setObjectName(QStringLiteral("EdtMapLinkTemplate"));
    EdtMapLinkTemplate->setPlaceholderText(ZtDefaultMapLinkTemplate());
    pv->addWidget(lblTiles, 4, 0);
    pv->addWidget(EdtMapTileSource, 4, 1);
    pv->addWidget(BtnMapTileSource, 4, 2);
    pv->addWidget(lblLink, 5, 0);
    pv->addWidget(EdtMapLinkTemplate, 5, 1, 1, 2);
    pv->setRowStretch(6, 1);
    connect(BtnMapTileSource, &QPushButton::clicked, this, [this] {
        // The dialog opens in the data folder and offers only .mbtiles files. Cancelling returns
        // an empty name, which leaves the field unchanged.
        const QString file = QFileDialog::getOpenFileName(
            this, ZtLocalizeControl(QStringLiteral("Q19M")), ZtAppFolders().Data,
            ZtLocalizeControl(QStringLiteral("Q19N")) + QStringLiteral(" (*.mbtiles)"));
        if (!file.isEmpty())
            EdtMapTileSource->setText(ZtStoredPathFor(file));
    });
    NbkMain->addTab(props, QString());

    auto *dirs = new QWidget(NbkMain);
    dirs->setObjectName(QStringLiteral("TabAppDir"));
    auto *dv = new QGridLayout(dirs);
    dv->addWidget(header(dirs, "LblAppDirHdr"), 0, 0, 1, 2);
    // FolderEdits, kFolderCodes and readFields' folder list share the same index order, 0 to 5.
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(dirs);
        label->setObjectName(QStringLiteral("LblFolder%1").arg(i));
        auto *edit = new QLineEdit(dirs);
        edit->setObjectName(QStringLiteral("EdtFolder%1").arg(i));
        edit->setReadOnly(true);
        label->setBuddy(edit);
        dv->addWidget(label, i + 1, 0);
        dv->addWidget(edit, i + 1, 1);
        FolderEdits << edit;
    }
    dv->setRowStretch(7, 1);
    NbkMain->addTab(dirs, QString());

    // Only these three controls are record fields. The folder edits are display only.
    addField(lblOrder, CbxDateOrder, QStringLiteral("DateOrder"), true);
    addField(lblTiles, EdtMapTileSource, QStringLiteral("MapTileSource"));
    addField(lblLink, EdtMapLinkTemplate, QStringLiteral("MapLinkTemplate"));
    connect(CbxDateOrder, &QComboBox::currentIndexChanged, this, [this] {
        // Ready filters out index changes made while the dialog is being built or filled, and
        // readFields calls showExample itself. An index of -1 means the combo has been cleared.
        if (Ready && CbxDateOrder->currentIndex() >= 0)
            showExample();
    });
    watchPages(NbkMain);
}

void TFrmSystemPropertiesEditDialog::FormLocalizeControls()
{
    TFrmAEditBase::FormLocalizeControls();
    NbkMain->setTabText(0, ZtLocalizeControl(QStringLiteral("0113")));
    NbkMain->setTabText(1, ZtLocalizeControl(QStringLiteral("0119")));
    const QList<std::pair<const char *, const char *>> headers = {{"LblSysPropHdr", "0114"},
                                                                  {"LblBasicSysPropHdr", "0115"},
                                                                  {"LblDefaultsHdr", "0118"},
                                                                  {"LblAppDirHdr", "011A"}};
    // Each label is found by the object name given in the constructor, so the names here must
    // match.
    for (const auto &[name, code] : headers)
        findChild<QLabel *>(QLatin1String(name))->setText(ZtLocalizeControl(QLatin1String(code)));
    const QString order = ZtLocalizeControl(QStringLiteral("0116"));
    findChild<QLabel *>(QStringLiteral("LblDateOrder"))->setText(order);
    ZtSetHint(CbxDateOrder, order);
    ZtSetHint(EdtDateOrder, ZtLocalizeControl(QStringLiteral("0117")));
    const QList<std::tuple<const char *, QWidget *, const char *, const char *>> mapRows = {
        {"LblMapTileSource", EdtMapTileSource, "Q19I", "Q19J"},
        {"LblMapLinkTemplate", EdtMapLinkTemplate, "Q19K", "Q19L"}};
    for (const auto &[label, edit, caption, hint] : mapRows) {
        findChild<QLabel *>(QLatin1String(label))->setText(ZtLocalizeControl(QLatin1String(caption)));
        ZtSetHint(edit, ZtLocalizeControl(QLatin1String(hint)));
    }
    BtnMapTileSource->setText(ZtLocalizeControl(QStringLiteral("2007")));
    ZtSetHint(BtnMapTileSource, ZtLocalizeControl(QStringLiteral("Q19M")));
    // Label and hint for each of the six folder rows come from kFolderCodes, index by index.
    for (int i = 0; i < 6; ++i) {
        findChild<QLabel *>(QStringLiteral("LblFolder%1").arg(i))
            ->setText(ZtLocalizeControl(QLatin1String(kFolderCodes[i][0])));
        ZtSetHint(FolderEdits[i], ZtLocalizeControl(QLatin1String(kFolderCodes[i][1])));
    }
}

void TFrmSystemPropertiesEditDialog::showExample()
{
    // Today's date at midnight, formatted in the order the combo currently shows.
    EdtDateOrder->setText(ZtFormatDateTime(ZtDateTimeFormat(orderOfIndex(CbxDateOrder->currentIndex()), 0, 0),
                                           QDate::currentDate().startOfDay()));
}

void TFrmSystemPropertiesEditDialog::readFields()
{
    TFrmAEditBase::readFields();
    // A new record starts with "M", which shows as month-day-year.
    const QString stored = RequestedMode == faNew
                               ? QStringLiteral("M")
                               : ZtFieldToStr(TblEditMain->value(QStringLiteral("DateOrder")));
    const int index = ZtCodeToIndex(ZtCode_DATE_ORDER, stored);
    // A stored code the list does not know selects the first entry.
    CbxDateOrder->setCurrentIndex(index >= 0 ? index : 0);
    showExample();
    const TZtAppFolders &f = ZtAppFolders();
    // The first row is the program's folder with a trailing slash. The data folder appears in both
    // the second and the last row.
    const QStringList folders = {QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                                 f.Data,
                                 f.Diagrams,
                                 f.ReportsResults,
                                 f.ReportsTemplates,
                                 f.Data};
    for (int i = 0; i < 6; ++i)
        FolderEdits[i]->setText(folders[i]);
}

QVariant TFrmSystemPropertiesEditDialog::controlValue(const QWidget *control) const
{
    // With no selection the field gets a null value, not a code.
    if (control == CbxDateOrder)
        return CbxDateOrder->currentIndex() < 0
                   ? QVariant()
                   : QVariant(ZtIndexToCode(ZtCode_DATE_ORDER, CbxDateOrder->currentIndex()));
    return TFrmAEditBase::controlValue(control);
}

void TFrmSystemPropertiesEditDialog::writeFields()
{
    // The key is set after the base class has copied the controls into the row.
    TFrmAEditBase::writeFields();
    // The one system row has the fixed key 1.
    if (RequestedMode == faNew)
        TblEditMain->setValue(QStringLiteral("RecordID"), 1);
}

void TFrmSystemPropertiesEditDialog::afterSaved()
{
    // The session takes the code now in the combo, and the main form's date line is redrawn in
    // that order.
    ZtSetDateOrder(controlValue(CbxDateOrder).toString());
    if (TFrmMainForm *main = ZtMainForm())
        main->WriteDateLine();
}

void TFrmSystemPropertiesEditDialog::showEvent(QShowEvent *event)
{
    TFrmAEditBaseDialog::showEvent(event);
    // Each time it opens, the dialog shows the first page with the focus on the date order.
    NbkMain->setCurrentIndex(0);
    CbxDateOrder->setFocus();
}

bool TFrmSystemPropertiesEditDialog::Launch()
{
    // The first row is used; with none the dialog creates it.
    int recordId = 0;
    // Without a data module, recordId stays 0 and the dialog opens in New mode.
    if (TFrmMainDataModule *dm = ZtMainDataModule()) {
        TZtQuery q(dm->ADOConnMain, QStringLiteral("QryFirstSystem"), nullptr,
                   QStringLiteral("SELECT RecordID FROM System ORDER BY RecordID LIMIT 1"));
        // If the query fails, the dialog is not opened and Launch returns false.
        if (!ZtDataQuery(dmOpen, ZtDataTableName(dtSystemProperties), q, rmDialogFalse))
            return false;
        // An empty System table gives 0, which selects New mode below.
        recordId = q.isEmpty() ? 0 : ZtFieldToInt(q.value(QStringLiteral("RecordID")));
        ZtDataClose(q);
    }
    const int mode = recordId > 0 ? faModify : faNew;
    const QString caption = ZtLocalizeControl(QStringLiteral("0110"));
    // True only when the dialog closes with OK.
    return ZtLaunchModal(
               [&] { return new TFrmSystemPropertiesEditDialog(ZtMainForm(), mode, recordId); },
               [&caption](TFrmAABase *w) { static_cast<TFrmAEditBase *>(w)->LoadRecord(caption); }) == mrOk;
}
