#pragma once

#include "core/lakedata/ZtSurveyRules.h"
#include "ui/forms/TFrmAEditBase.h"
#include "ui/sfi/TFrmCalcIFPResultViewForm.h"

#include <QDate>
#include <QPointer>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class TZtAttachmentPanel;
class TZtCachedRows;
class TZtConnection;
class TZtDateEdit;
class TZtSurveySpin;

// One field survey of one shore zone: its identification, the survey parameters grouped as the
// dictionary groups them, the notes and the photographs; Calculate SFI runs the tree on the
// values on screen. Saving stores the whole tree result of the saved values.
class TFrmLakeMasterSurveyEditForm : public TFrmAEditBaseMdiChild
{
    Q_OBJECT
public:
    TFrmLakeMasterSurveyEditForm(QWidget *owner, int accessMode, TZtOpenerCallback callback, int surveyId);

    // Opens the window on a survey of a shore zone (surveyId 0 for a new one), or brings the open
    // window of that survey forward.
    static QPointer<TFrmAABase> Launch(int accessMode, int formNumber, const QString &shoreName, int lakeId,
                                       int shoreId, int surveyId, const QString &lakeName,
                                       const QDateTime &surveyDate, TZtOpenerCallback callback);
    static QString Caption(int accessMode, const QString &surveyIdentifier, const QString &shoreName,
                           const QString &lakeName);

    // Loads the survey (or readies a new one) on its lake and shore zone.
    void LoadSurvey(const QString &caption, const QString &surveyIdentifier, int lakeId, int shoreId);
    // Form number, ":" and survey date: from the editors for a new survey, else as the caller gave it.
    QString GetSurveyID() const;
    // Opens the SFI result view on the values on screen (both calculate buttons).
    void CalculateSFI();
    // The nine tree parameters on screen, in the tree's order.
    TFrmCalcIFPResultViewForm::TValues treeValues() const;

    void FormLocalizeControls() override;

    // One parameter row: label, editor, unit box and help memo (the SFI class has no help).
    struct Row
    {
        const TZtSurveyField *field = nullptr;
        QLabel *label = nullptr;
        QWidget *editor = nullptr;
        QLineEdit *unit = nullptr;
        QPlainTextEdit *help = nullptr;
    };
    const std::vector<Row> &rows() const { return m_rows; }
    // The number box of a column (null for the date and the surveyor).
    TZtSurveySpin *spin(const QString &column) const;
    QDate surveyDate() const;
    void setSurveyDate(const QDate &date);
    int lakeId() const { return m_lakeId; }
    int shoreId() const { return m_shoreId; }
    // The key the photographs refer to: the survey's id, or for a new survey its temporary one.
    int surveyKey() const;
    TZtCachedRows *photos() const { return m_photos; }

    QLabel *LblLake;
    QComboBox *CbxLake;
    QLabel *LblShore;
    QComboBox *CbxShore;
    QScrollArea *ScrlBoxMain;
    TZtSurveySpin *EdtFormNumber;
    TZtDateEdit *EdtSurveyDate;
    QLineEdit *EdtSurveyor;
    QLabel *LblIFP;
    TZtSurveySpin *EdtIFP;
    QLineEdit *EdtIFPUnit;
    QPushButton *BtnCalcSFI1;
    QPushButton *BtnCalcSFI2;
    QLabel *LblNotes;
    QPlainTextEdit *MmoNotes;
    TZtAttachmentPanel *PnlPics;

protected:
    void readFields() override;
    void writeFields() override;
    void afterLoad() override;
    void checkFieldExtra(int field) override;
    void beforeWrite(TZtConnection &connection) override;
    void afterWrite(TZtConnection &connection) override;
    void afterCommit() override;
    void afterDiscarded() override;
    QString deleteQuestion() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildGroup(QWidget *parent, const QString &groupCode);
    Row &addRow(QWidget *group, const TZtSurveyField &field);
    void buildRows(QWidget *scroll);
    void loadNames();
    void checkDuplicate();
    void applyAccessibleTexts();
    void resultReported(TFormUnit sender, int value);
    void openPhoto(int accessMode, int photoId);
    void photoReported(TFormUnit sender, int accessMode, int photoId);

    std::vector<Row> m_rows;
    QString m_surveyIdentifier;
    int m_lakeId = 0;
    int m_shoreId = 0;
    QPointer<TFrmCalcIFPResultViewForm> m_resultView;
    TZtCachedRows *m_photos;
    int m_tempId = 0;
    bool m_accessibleDone = false;
};
