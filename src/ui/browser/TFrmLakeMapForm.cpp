/*
 * Shows one lake on a web map inside an MDI child. Launch reads the lake first and returns null
 * when it is missing; otherwise ZtLaunchMdiChild creates the form and calls LoadMap with the
 * caption. LoadMap reads the lake again, takes the tile source from the map settings and asks the
 * map view to show the lake's centre. The view's tile signals drive showTileState, which enables
 * saving only once a tile has loaded. Saving grabs the view as an image, stores it through
 * ZtSaveMapCapture and tells the opener's callback; the free functions build and open the lake's
 * web link.
 */
#include "ui/browser/TFrmLakeMapForm.h"

#include "core/app/ZtMessages.h"
#include "core/browser/ZtMapShots.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/localization/ZtLocalize.h"
#include "ui/browser/TZtMapView.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/forms/ZtOpenFile.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

QString ZtLakeMapCaption(const QString &lakeName)
{
    // Code "Q19A" with the lake name as its argument.
    return ZtLocalizeControl(QStringLiteral("Q19A"), lakeName);
}

QString ZtLakeMapLink(int lakeId)
{
    TFrmMainDataModule *dm = ZtMainDataModule();
    TZtMapLake lake;
    // Without the main data module or without the lake record the link is empty.
    if (!dm || !ZtReadMapLake(*dm->ADOConnMain, lakeId, lake))
        return {};
    // Fills the link template from the map settings with the lake's centre, computed by
    // ZtLakeCentre in cvMap mode.
    return ZtMapLink(ZtReadMapSettings(*dm->ADOConnMain).LinkTemplate, ZtLakeCentre(lake.Bounds, cvMap));
}

bool ZtOpenLakeMapLink(int lakeId)
{
    // StrictMode makes a malformed link an invalid QUrl; "Q19H" is the message passed for the case
    // where nothing opens.
    return ZtOpenUrlWithDesktop(QUrl(ZtLakeMapLink(lakeId), QUrl::StrictMode),
                                ZtLocalizeControl(QStringLiteral("Q19H")));
}

TFrmLakeMapForm::TFrmLakeMapForm(QWidget *owner, TZtOpenerCallback callback, int lakeId)
    : TFrmAABase(owner, faView, std::move(callback), lakeId, 0, 0)
{
    setObjectName(QStringLiteral("FrmLakeMapForm"));
    resize(720, 560);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    TitleLakeName = new TSSHeaderLabel(this);
    TitleLakeName->setObjectName(QStringLiteral("TitleLakeName"));
    main->addWidget(TitleLakeName);

    GoogleMap = new TZtMapView(this);
    GoogleMap->setMinimumSize(320, 240);
    // Stretch factor 1: the map takes all height left over by the title and the button row.
    main->addWidget(GoogleMap, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("PnlButtons"));
    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(6, 5, 8, 5);
    LblMapStatus = new QLabel(bottom);
    LblMapStatus->setObjectName(QStringLiteral("LblMapStatus"));
    // A long notice wraps instead of widening the window.
    LblMapStatus->setWordWrap(true);
    // The Ignored horizontal policy keeps the notice's text width out of the layout's minimum
    // width, so the text wraps instead.
    LblMapStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    buttons->addWidget(LblMapStatus, 1);
    BtnMapPicSave = new QPushButton(bottom);
    BtnMapPicSave->setObjectName(QStringLiteral("BtnMapPicSave"));
    // Stays disabled until the map view reports a loaded tile through showTileState.
    BtnMapPicSave->setEnabled(false);
    buttons->addWidget(BtnMapPicSave);
    BtnMapPicLaunch = new QPushButton(bottom);
    BtnMapPicLaunch->setObjectName(QStringLiteral("BtnMapPicLaunch"));
    buttons->addWidget(BtnMapPicLaunch);
    BtnClose = new TSSBtnClose(bottom);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    buttons->addWidget(BtnClose);
    main->addWidget(bottom);

    connect(BtnMapPicSave, &QPushButton::clicked, this, [this] { BtnMapPicSaveClick(); });
    connect(BtnMapPicLaunch, &QPushButton::clicked, this, [this] { BtnMapPicLaunchClick(); });
    // Closes the MDI frame around the form, not only the form.
    connect(BtnClose, &QPushButton::clicked, this, [this] { frameWindow()->close(); });
    // Progress reports never set the no-tiles notice; only the final mapReady report can, and only
    // when it says outlines were drawn.
    connect(GoogleMap, &TZtMapView::tilesReported, this,
            [this](int loaded, int) { showTileState(loaded, false, false); });
    connect(GoogleMap, &TZtMapView::mapReady, this,
            [this](int loaded, int, bool outlines) { showTileState(loaded, true, outlines); });
}

QPointer<TFrmAABase> TFrmLakeMapForm::Launch(int lakeId, TZtOpenerCallback callback)
{
    TFrmMainDataModule *dm = ZtMainDataModule();
    TZtMapLake lake;
    // Reading the lake here means a missing lake opens no window at all, and gives the caption its
    // name.
    if (!dm || !ZtReadMapLake(*dm->ADOConnMain, lakeId, lake))
        return nullptr;
    // The factory captures callback and lakeId by reference, so it must run before Launch returns.
    return ZtLaunchMdiChild(
        ZtLakeMapCaption(lake.LakeName),
        [&] { return new TFrmLakeMapForm(ZtActiveMdiChild(), callback, lakeId); },
        [](TFrmAABase *w, const QString &caption) { static_cast<TFrmLakeMapForm *>(w)->LoadMap(caption); });
}

void TFrmLakeMapForm::LoadMap(const QString &caption)
{
    setWindowTitle(caption);
    frameWindow()->setWindowTitle(caption);
    TFrmMainDataModule *dm = ZtMainDataModule();
    // The lake may have gone since Launch read it: the window then marks itself failed, cancels
    // its opening and closes its frame.
    if (!dm || !ZtReadMapLake(*dm->ADOConnMain, RecordId, m_lake)) {
        Failed = true;
        setWindowOpeningCancelled(true);
        frameWindow()->close();
        return;
    }
    TitleLakeName->setText(m_lake.LakeName);
    const TZtTileSource source = ZtTileSource(ZtReadMapSettings(*dm->ADOConnMain).TileSource);
    // The loading notice "Q19F" stays until a tile report replaces or clears it.
    LblMapStatus->setText(ZtLocalizeControl(QStringLiteral("Q19F")));
    // Saving is off again until the new page reports a tile.
    BtnMapPicSave->setEnabled(false);
    GoogleMap->showLake(m_lake.LakeName, ZtLakeCentre(m_lake.Bounds, cvMap), source,
                        ZtLocalizeControl(QStringLiteral("Q19E"), m_lake.LakeName));
    // Ready is set only after the page has been requested.
    Ready = true;
}

void TFrmLakeMapForm::FormLocalizeControls()
{
    BtnMapPicSave->setText(ZtLocalizeControl(QStringLiteral("Q19B")));
    ZtSetHint(BtnMapPicSave, ZtLocalizeControl(QStringLiteral("Q19C")));
    BtnMapPicLaunch->setText(ZtLocalizeControl(QStringLiteral("Q19D")));
    ZtSetHint(BtnMapPicLaunch, ZtLocalizeControl(QStringLiteral("Q19O")));
    BtnClose->setText(ZtLocalizeControl(QStringLiteral("2010")));
    // Before LoadMap the lake name is empty, so the map's accessible name waits until a lake is
    // known.
    if (!m_lake.LakeName.isEmpty())
        GoogleMap->setAccessibleName(ZtLocalizeControl(QStringLiteral("Q19E"), m_lake.LakeName));
}

void TFrmLakeMapForm::showTileState(int loaded, bool settled, bool outlines)
{
    // A map without a single tile would be saved as an empty picture.
    BtnMapPicSave->setEnabled(loaded > 0);
    // Any loaded tile clears the notice. With no tile, a progress report leaves the loading text;
    // a settled report with outlines replaces it with "Q19G"; a settled report without outlines
    // also leaves it.
    if (loaded > 0)
        LblMapStatus->clear();
    else if (settled && outlines)
        LblMapStatus->setText(ZtLocalizeControl(QStringLiteral("Q19G")));
}

bool TFrmLakeMapForm::BtnMapPicSaveClick()
{
    TFrmMainDataModule *dm = ZtMainDataModule();
    // Checked again here so a direct call cannot save an empty picture either.
    if (!dm || GoogleMap->tilesLoaded() <= 0)
        return false;
    TZtMapSaveResult r;
    {
        // The wait cursor lasts only for the capture and the save; its scope ends before any error
        // dialog shows.
        TZtWaitCursor hourglass;
        // grab renders the map view widget into a pixmap, converted to an image for the save.
        r = ZtSaveMapCapture(*dm->ADOConnMain, m_lake.LakeId, m_lake.LakeName, GoogleMap->grab().toImage());
    }
    if (!r.Ok) {
        ZtMessageDlg(mtError, {mbOK},
                     ZtLocalizeValidMessage(vmGmapsUnableToSave) + QLatin1Char('\n') + r.Error);
        return false;
    }
    // Kept for savedFile(); an earlier path is replaced on each successful save.
    m_savedFile = r.FilePath;
    // The opener hears the form unit, faModify, the lake id and the new document's id, so it can
    // show the saved picture.
    if (OpenerCallback)
        OpenerCallback(FormUnit, faModify, m_lake.LakeId, r.DocumentId);
    return true;
}

void TFrmLakeMapForm::BtnMapPicLaunchClick()
{
    ZtOpenLakeMapLink(m_lake.LakeId);
}
