#pragma once

#include "ui/forms/TFrmAEditBase.h"

#include <QPointer>
#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;
class QToolButton;
class TFrmLakeMasterLakeDataModule;
class TSSHeaderLabel;
class TZtAttachmentPanel;
class TZtCachedRows;
class TZtCoordinateGroup;
class TZtLookupBox;
class TZtNumberEdit;

// One lake: identification, topography with its four limit coordinates, morphometry, climate,
// limnological features, notes and documents; for nearly every value the data source it comes
// from. The documents are edited in the window and written with the lake, in one transaction.
class TFrmLakeMasterLakeEditForm : public TFrmAEditBaseMdiChild
{
    Q_OBJECT
public:
    static constexpr int SourceCount = 22;

    TFrmLakeMasterLakeEditForm(QWidget *owner, int accessMode, TZtOpenerCallback callback, int lakeId);
    ~TFrmLakeMasterLakeEditForm() override;

    void FormLocalizeControls() override;

    // The caption: "Setup New Lake Master", or "Setup For Lake Master" with the lake's name.
    static QString Caption(int accessMode, const QString &lakeName);
    // Opens the window on a lake (or brings forward the one open on it).
    static QPointer<TFrmAABase> Launch(int accessMode, const QString &lakeName, int lakeId,
                                       TZtOpenerCallback callback);

    // The key the lake's documents carry: the lake id, or a temporary negative id for a new lake.
    int documentOwnerId() const { return m_ownerId; }
    TZtCachedRows *documents() const { return m_docs; }
    TFrmLakeMasterLakeDataModule *dataModule() const { return m_dm; }

    QTabWidget *PgcMain;
    QLineEdit *EdtLakeName;
    QLineEdit *EdtExtraID;
    TZtLookupBox *CbxCountry;
    TZtLookupBox *CbxRegion;
    TZtLookupBox *CbxProvince;
    TZtLookupBox *CbxOrigin;
    TZtLookupBox *CbxTipology;
    TZtLookupBox *CbxLocation;
    TZtLookupBox *CbxSubstrate;
    TZtLookupBox *CbxTermedCirculation;
    TZtLookupBox *CbxTrophicClass;
    std::array<TZtCoordinateGroup *, 4>
        Coordinates{}; // Latitude South, Longitude West, Latitude North, Longitude East
    TZtNumberEdit *EdtCatchmentArea = nullptr;
    TZtNumberEdit *EdtArea = nullptr;
    TZtNumberEdit *EdtCALARatio = nullptr;
    QPlainTextEdit *MmoComments;
    TZtAttachmentPanel *PnlDocs;
    // The 22 source selectors and their "new" buttons, in the order of the selectors' tags.
    std::array<TZtLookupBox *, SourceCount> Sources{};
    std::array<QToolButton *, SourceCount> SourceButtons{};

protected:
    void readFields() override;
    void afterLoad() override;
    QVariant controlValue(const QWidget *control) const override;
    void setControlValue(QWidget *control, const QVariant &value) override;
    bool isEmptyValue(const QWidget *control) const override;
    void checkFieldExtra(int field) override;
    void beforeWrite(TZtConnection &connection) override;
    void afterWrite(TZtConnection &connection) override;
    void afterCommit() override;
    void afterDiscarded() override;
    QString deleteQuestion() override;

private:
    struct Page;
    QWidget *addPage(const char *name, std::vector<const char *> groups);
    void buildPages();
    void addValueRow(Page &page, const struct TZtLakeRow &row);
    void addSourceSelector(Page &page, int position, QWidget *rowLabel);
    Page addGroup(QWidget *body, QVBoxLayout *column, const char *groupCode, const char *headerName);
    void openDocument(int accessMode, int key);
    void documentReported(int accessMode, int key);
    void sourceSaved(int position);
    void updateRatio();

    TFrmLakeMasterLakeDataModule *m_dm;
    TZtCachedRows *m_docs;
    int m_ownerId = 0;
    std::vector<TZtLookupBox *> m_lookups;
    std::vector<std::pair<TSSHeaderLabel *, const char *>> m_groupHeaders;
    std::vector<std::pair<QWidget *, const char *>> m_pages;
    struct Localized
    {
        const char *code;
        QWidget *label;
        QWidget *editor;
        QLineEdit *unit;
    };
    std::vector<Localized> m_localized;
    std::vector<std::pair<QWidget *, QWidget *>> m_namedBy; // control, the row's label
    struct Pending
    {
        QLabel *label;
        QWidget *control;
        QString field;
    };
    std::vector<Pending> m_pending; // fields in building order, registered in checking order
    QLabel *LblLatLonSource = nullptr;
};
