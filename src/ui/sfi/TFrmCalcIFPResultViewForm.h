#pragma once

#include "core/sfi/TIFPTree.h"
#include "ui/forms/TFrmAABase.h"

#include <QDateTime>
#include <QPointer>
#include <array>

class QFrame;
class TFrmCalcIFPResultFrame;
class TSSBtnClose;
class TSSFooterPanel;
class TSSHeaderPanel;

// Shows one survey's SFI result for nine parameter values and reports the class to its opener.
class TFrmCalcIFPResultViewForm : public TFrmAABase
{
    Q_OBJECT
public:
    using TValues = std::array<double, TIFPTree::ParameterCount>;

    TFrmCalcIFPResultViewForm(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId);

    // Opens the view of a survey (values in tree order), or brings its open view forward.
    static QPointer<TFrmAABase> Launch(int accessMode, int formNumber, const QString &shoreName, int recordId,
                                       const TValues &values, const QString &lakeName,
                                       const QDateTime &surveyDate, TZtOpenerCallback callback);
    // Form number, ":" and the date in the default format; no date after the colon when there is none.
    static QString SurveyIdentifier(int formNumber, const QDateTime &surveyDate);
    static QString Caption(const QString &surveyIdentifier, const QString &shoreName,
                           const QString &lakeName);

    // Shows the result and reports the class; closes the window when that fails.
    void LoadResult(const QString &caption, const QString &surveyIdentifier, const QString &shoreName,
                    const QString &lakeName, const TValues &values);
    void FormLocalizeControls() override;

    QString surveyIdentifier() const { return m_surveyIdentifier; }
    QString shoreName() const { return m_shoreName; }
    QString lakeName() const { return m_lakeName; }
    const TIFPResult &result() const { return m_result; }

    QFrame *PnlMain;
    QFrame *PnlMainHeader;
    QFrame *PnlSubHeader;
    TSSHeaderPanel *PnlHeader;
    TFrmCalcIFPResultFrame *FrmCalcIFPResultFrame;
    QFrame *PnlButtons;
    TSSBtnClose *BtnClose;
    TSSFooterPanel *PnlFooter;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString m_surveyIdentifier;
    QString m_shoreName;
    QString m_lakeName;
    TIFPResult m_result;
};
