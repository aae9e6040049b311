#pragma once

#include "ui/forms/TFrmAEditBase.h"

#include <QPointer>
#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TZtCoordinateGroup;
class TZtDateEdit;
class TZtLookupBox;

// One shore zone of a lake: its name (unique within the lake), description, identification date
// and the four limit coordinates with their source. Deleting it deletes its surveys and their
// photographs.
class TFrmLakeMasterShoreEditForm : public TFrmAEditBaseMdiChild
{
    Q_OBJECT
public:
    TFrmLakeMasterShoreEditForm(QWidget *owner, int accessMode, TZtOpenerCallback callback, int lakeId,
                                int shoreId);

    void FormLocalizeControls() override;

    // "Setup New Lake Shore On Lake ..." or "Setup For Lake Shore ... On Lake ...".
    static QString Caption(int accessMode, const QString &shoreName, const QString &lakeName);
    // Opens the window on a shore zone of a lake (or brings forward the one open on it).
    static QPointer<TFrmAABase> Launch(int accessMode, const QString &shoreName, const QString &lakeName,
                                       int lakeId, int shoreId, TZtOpenerCallback callback);

    int lakeId() const { return ParentKey; }

    QLabel *LblLake;
    TZtLookupBox *CbxLake;
    QLineEdit *EdtShoreName;
    QLineEdit *EdtDescription;
    TZtDateEdit *EdtIdentificationDate;
    std::array<TZtCoordinateGroup *, 4>
        Coordinates{}; // Latitude South, Longitude West, Latitude North, Longitude East
    QLabel *LblLatLonSource;
    TZtLookupBox *CbxLatLonSource;
    QPlainTextEdit *MmoComments;

protected:
    void readFields() override;
    void writeFields() override;
    void afterLoad() override;
    void beforeWrite(TZtConnection &connection) override;
    QString deleteQuestion() override;

private:
    std::array<QLabel *, 4> m_coordinateLabels{};
    std::array<QLabel *, 3> m_labels{};
};
