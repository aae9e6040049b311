#pragma once

#include "core/browser/ZtMapSettings.h"
#include "ui/forms/TFrmAABase.h"

#include <QPointer>

class QLabel;
class QPushButton;
class TZtMapView;

// The lake on the web map: centred on the lake at zoom 12, saved on request as the lake's
// default map picture, and opened in the desktop's web browser. After each save the opener's
// callback hears (fuUnknown, faModify, lake id, document id), so it can show the new picture.
class TFrmLakeMapForm : public TFrmAABase
{
    Q_OBJECT
public:
    TFrmLakeMapForm(QWidget *owner, TZtOpenerCallback callback, int lakeId);

    // Opens the map of a lake, or brings its open map to the front.
    static QPointer<TFrmAABase> Launch(int lakeId, TZtOpenerCallback callback = {});
    // Reads the lake and the map settings and loads the page; a missing lake fails the window.
    void LoadMap(const QString &caption);
    void FormLocalizeControls() override;

    // Saves the map shown as the lake's default map picture; false when it could not.
    bool BtnMapPicSaveClick();
    void BtnMapPicLaunchClick();

    QLabel *TitleLakeName;
    TZtMapView *GoogleMap;
    QLabel *LblMapStatus;
    QPushButton *BtnMapPicSave;
    QPushButton *BtnMapPicLaunch;
    QPushButton *BtnClose;

    const TZtMapLake &lake() const { return m_lake; }
    // Absolute path of the last saved picture.
    QString savedFile() const { return m_savedFile; }

private:
    void showTileState(int loaded, bool settled, bool outlines);

    TZtMapLake m_lake;
    QString m_savedFile;
};

// The caption of a lake's map window.
QString ZtLakeMapCaption(const QString &lakeName);
// The web address of the lake on the web map (the link template of the settings); empty when the
// lake is missing or the template is no web address.
QString ZtLakeMapLink(int lakeId);
// Opens that address in the desktop's web browser; false (after a message) when nothing opened.
bool ZtOpenLakeMapLink(int lakeId);
