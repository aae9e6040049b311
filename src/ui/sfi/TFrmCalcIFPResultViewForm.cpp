/*
 * Builds the window that shows one survey's SFI result: a TFrmCalcIFPResultFrame between a header
 * row, a row with the close button and a footer. Launch builds the caption from SurveyIdentifier
 * and Caption and hands ZtLaunchMdiChild a factory and a loader. The loader calls LoadResult,
 * which sizes the MDI subwindow, lets the frame compute and show the result, stores the class in
 * Value and reports to the opener. A thrown EZtError marks the form failed and closes it;
 * otherwise Ready is set, and showEvent relies on it before refocusing the close button.
 */
#include "ui/sfi/TFrmCalcIFPResultViewForm.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/localization/ZtLocalizeWidgets.h"
#include "ui/sfi/TFrmCalcIFPResultFrame.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TFrmCalcIFPResultViewForm::TFrmCalcIFPResultViewForm(QWidget *owner, int accessMode,
                                                     TZtOpenerCallback callback, int recordId)
    : TFrmAABase(owner, accessMode, std::move(callback), recordId, 0, 0)
{
    setObjectName(QStringLiteral("FrmCalcIFPResultViewForm"));
    FormUnit = fuCalcIFPResultViewForm;
    setMinimumSize(871, 620);
    resize(1180, 800);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PnlMain = new QFrame(this);
    PnlMain->setObjectName(QStringLiteral("PnlMain"));
    outer->addWidget(PnlMain);
    auto *main = new QVBoxLayout(PnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    PnlMainHeader = new QFrame(PnlMain);
    PnlMainHeader->setObjectName(QStringLiteral("PnlMainHeader"));
    auto *headerBox = new QVBoxLayout(PnlMainHeader);
    headerBox->setContentsMargins(0, 4, 0, 0);
    PnlSubHeader = new QFrame(PnlMainHeader);
    PnlSubHeader->setObjectName(QStringLiteral("PnlSubHeader"));
    auto *subBox = new QVBoxLayout(PnlSubHeader);
    subBox->setContentsMargins(4, 0, 4, 0);
    PnlHeader = new TSSHeaderPanel(PnlSubHeader);
    PnlHeader->setObjectName(QStringLiteral("PnlHeader"));
    subBox->addWidget(PnlHeader);
    headerBox->addWidget(PnlSubHeader);
    main->addWidget(PnlMainHeader);

    FrmCalcIFPResultFrame = new TFrmCalcIFPResultFrame(PnlMain);
    // Stretch 1 makes the result frame take all extra height, while the header, button and footer
    // rows keep their natural heights.
    main->addWidget(FrmCalcIFPResultFrame, 1);

    PnlButtons = new QFrame(PnlMain);
    PnlButtons->setObjectName(QStringLiteral("PnlButtons"));
    auto *buttons = new QHBoxLayout(PnlButtons);
    buttons->setContentsMargins(6, 5, 8, 5);
    buttons->addStretch(1);
    BtnClose = new TSSBtnClose(PnlButtons);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setFixedSize(75, 27);
    buttons->addWidget(BtnClose);
    main->addWidget(PnlButtons);

    PnlFooter = new TSSFooterPanel(PnlMain);
    PnlFooter->setObjectName(QStringLiteral("PnlFooter"));
    main->addWidget(PnlFooter);

    // The panel grows into the whole window while its tree is enlarged.
    FrmCalcIFPResultFrame->AttachHost(
        PnlMain, PnlMain,
        [this] {
            // Both hosts are PnlMain, so enlarging does not move the frame; the enlarge callback
            // hides the rows around it and the restore callback shows them again.
            for (QWidget *w : std::initializer_list<QWidget *>{PnlMainHeader, PnlButtons, PnlFooter})
                w->hide();
        },
        [this] {
            for (QWidget *w : std::initializer_list<QWidget *>{PnlMainHeader, PnlButtons, PnlFooter})
                w->show();
        });
    // Each click switches between the normal and the enlarged diagram, and the matching host
    // callback above runs with it.
    connect(FrmCalcIFPResultFrame->BtnCalcDiagZoom, &QToolButton::clicked, this,
            [this] { FrmCalcIFPResultFrame->ToggleDiagramZoom(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { frameWindow()->close(); });
}

// Example: form 12 with an invalid date gives "12:"; with a valid later date it gives "12:"
// followed by the date in the system's date order.
QString TFrmCalcIFPResultViewForm::SurveyIdentifier(int formNumber, const QDateTime &surveyDate)
{
    // Day 0 of the stored dates (and anything before) is no date.
    const bool dated = surveyDate.isValid() && surveyDate.date() > QDate(1899, 12, 30);
    return QString::number(formNumber) + QLatin1Char(':') +
           (dated ? ZtFormatDateTime(ZtDateTimeFormat(ZtSystem().DateOrder, 0, 0), surveyDate) : QString());
}

QString TFrmCalcIFPResultViewForm::Caption(const QString &surveyIdentifier, const QString &shoreName,
                                           const QString &lakeName)
{
    // The identifier, shore name and lake name fill the localized text's three arguments in that
    // order.
    return ZtLocalizeControl(QStringLiteral("0701"), QVariantList{surveyIdentifier, shoreName, lakeName});
}

QPointer<TFrmAABase> TFrmCalcIFPResultViewForm::Launch(int accessMode, int formNumber,
                                                       const QString &shoreName, int recordId,
                                                       const TValues &values, const QString &lakeName,
                                                       const QDateTime &surveyDate,
                                                       TZtOpenerCallback callback)
{
    const QString identifier = SurveyIdentifier(formNumber, surveyDate);
    // The factory parents the new form to the active MDI child; the loader forwards the caption it
    // is given, with the identifier, names and values, to LoadResult.
    return ZtLaunchMdiChild(
        Caption(identifier, shoreName, lakeName),
        [&] { return new TFrmCalcIFPResultViewForm(ZtActiveMdiChild(), accessMode, callback, recordId); },
        [&](TFrmAABase *w, const QString &caption) {
            static_cast<TFrmCalcIFPResultViewForm *>(w)->LoadResult(caption, identifier, shoreName, lakeName,
                                                                    values);
        });
}

void TFrmCalcIFPResultViewForm::LoadResult(const QString &caption, const QString &surveyIdentifier,
                                           const QString &shoreName, const QString &lakeName,
                                           const TValues &values)
{
    m_surveyIdentifier = surveyIdentifier;
    m_shoreName = shoreName;
    m_lakeName = lakeName;
    setWindowTitle(caption);
    frameWindow()->setWindowTitle(caption);
    QMdiSubWindow *sub = mdiSubWindow();
    // The least size is the form's minimum plus the subwindow frame: two borders wide, title bar
    // plus one border high. Each side is the current size capped by the viewport, then raised to
    // that least size. Example with minimum 871x620, border 4 and title 22: least is 879x646; a
    // subwindow 1188 wide becomes 1000 in a 1000-wide viewport and 879 in an 800-wide one.
    if (TFrmMainForm *main = ZtMainForm(); main && sub) {
        // As large as designed where the frame has room, never below the minimum.
        const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        const QSize least = minimumSize() + QSize(2 * border, title + border);
        const QSize room = main->mdiArea()->viewport()->size();
        sub->resize(qMax(least.width(), qMin(sub->width(), room.width())),
                    qMax(least.height(), qMin(sub->height(), room.height())));
    }
    // Pending events run before the form is disabled, so the resize and the new titles take effect
    // first.
    QApplication::processEvents();
    // Disabled while the result is computed; it is enabled again after the try block in both
    // outcomes, before a failed form is closed.
    setEnabled(false);
    try {
        m_result = FrmCalcIFPResultFrame->ShowResult(values);
        // Value is set before ReportToOpener, so the report carries the class number.
        Value = m_result.ClassNo;
        FrmCalcIFPResultFrame->SetResultHeader(caption);
        ReportToOpener();
    } catch (const EZtError &e) {
        // The message adds a localized line below the error text and offers only Cancel.
        Failed = true;
        ResultingMode = faFailed;
        ZtMessageDlg(mtError, {mbCancel},
                     e.message() + QLatin1Char('\n') + ZtLocalizeControl(QStringLiteral("0017")));
    }
    setEnabled(true);
    // Ready stays false on failure, so showEvent never moves the focus in a closing form.
    if (Failed) {
        frameWindow()->close();
        return;
    }
    frameWindow()->raise();
    // Focus is set here only when the form is already visible; otherwise showEvent sets it once
    // Ready is true.
    if (isVisible())
        BtnClose->setFocus();
    Ready = true;
}

void TFrmCalcIFPResultViewForm::showEvent(QShowEvent *event)
{
    // The base handler runs first; shows that come from the window system are skipped.
    TFrmAABase::showEvent(event);
    // Focused once localized, so that the status line shows the hint in the session language.
    if (Ready && !event->spontaneous())
        BtnClose->setFocus();
}

void TFrmCalcIFPResultViewForm::FormLocalizeControls()
{
    PnlHeader->setText(QLatin1Char(' ') + ZtFormActionToText(faCalc) + QLatin1Char(' ') +
                       ZtLocalizeControl(QStringLiteral("0700")));
    ZtSetCaptionAndHint(ZtLocalizeControl(QStringLiteral("0026")), ZtLocalizeControl(QStringLiteral("0027")),
                        nullptr, nullptr, BtnClose);
}

void TFrmCalcIFPResultViewForm::keyPressEvent(QKeyEvent *event)
{
    // Close is the cancel button and the default one, except that Enter in a value box only
    // ends the typing there.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter counts as plain. Example: Enter in a value box returns without closing; Enter
    // on another button clicks that button; Enter elsewhere, and Escape anywhere, click Close.
    if (plain && (enter || event->key() == Qt::Key_Escape)) {
        QWidget *focused = focusWidget();
        if (enter && qobject_cast<QAbstractSpinBox *>(focused))
            return;
        auto *button = qobject_cast<QAbstractButton *>(focused);
        if (enter && button)
            button->click();
        else
            BtnClose->click();
        return;
    }
    // Other keys, and Enter or Escape held with a modifier such as Ctrl, go to the base form.
    TFrmAABase::keyPressEvent(event);
}
