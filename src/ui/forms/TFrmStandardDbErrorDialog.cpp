/*
 * Builds a fixed-size, English-only dialog for database failures. The upper part holds a red title
 * bar, the expected message in bold, and Retry and Cancel buttons. The lower part is a bevel with
 * a read-only memo showing both the expected message and the engine's exception message. Fill puts
 * the texts in; Show creates the dialog over the main form, fills it, runs it modally and turns
 * the result into a cancel flag.
 */
#include "ui/forms/TFrmStandardDbErrorDialog.h"
#include "ui/forms/ZtFonts.h"

#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/ZtSvg.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Empty text gives a plain frame and other text gives a bold label carrying it; either way the bar
// gets the fixed height and a red, auto-filled background with white text.
QFrame *redBar(QWidget *parent, int height, const QString &text = {})
{
    QFrame *bar = nullptr;
    if (text.isEmpty()) {
        bar = new QFrame(parent);
    } else {
        auto *label = new QLabel(text, parent);
        label->setFont(ZtArial(14, true));
        bar = label;
    }
    bar->setFixedHeight(height);
    // Without auto-fill the palette's window colour would not be painted behind the widget.
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, QColor(255, 0, 0));
    pal.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(pal);
    return bar;
}
} // namespace

TFrmStandardDbErrorDialog::TFrmStandardDbErrorDialog(QWidget *owner)
    : TFrmADialogBase(owner, faDialog, {}, 0, 0, 0)
{
    FormUnit = fuStandardDbErrorDialog;
    setObjectName(QStringLiteral("FrmStandardDbErrorDialog"));
    setFixedSize(412, 285);
    setFont(ZtArial(13));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The upper and lower parts each have stretch 1 in the outer layout, so they share the height
    // left over by the fixed window size.
    auto *upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("PnlUpper"));
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(redBar(upper, 23, QStringLiteral("  Database Engine Error")));
    LblErrorMessage = new QLabel(upper);
    LblErrorMessage->setObjectName(QStringLiteral("LblErrorMessage"));
    LblErrorMessage->setAlignment(Qt::AlignCenter);
    LblErrorMessage->setWordWrap(true);
    // Stored values reach messages: "<h1>Lake</h1>" is shown as typed.
    LblErrorMessage->setTextFormat(Qt::PlainText);
    LblErrorMessage->setFont(ZtArial(13, true));
    upperLayout->addWidget(LblErrorMessage, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnRetry = new TSSBtnRetry(upper);
    BtnRetry->setObjectName(QStringLiteral("BtnRetry"));
    ZtSetHint(BtnRetry, QStringLiteral("Retry Operation Causing Error"));
    BtnCancel = new TSSBtnCancel(upper);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    // This dialog is designed in English throughout, beside its "Retry".
    BtnCancel->setText(QStringLiteral("Cancel"));
    ZtSetHint(BtnCancel, QStringLiteral("Cancel Operation Causing Error"));
    for (QPushButton *b : {BtnRetry, BtnCancel}) {
        b->setFixedSize(90, 27);
        // Auto-default is off so that moving focus between the buttons does not change which one
        // Enter presses; Retry is made the default explicitly below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    upperLayout->addLayout(buttons);
    upperLayout->addSpacing(6);
    upperLayout->addWidget(redBar(upper, 5));
    layout->addWidget(upper, 1);

    auto *lower = new QWidget(this);
    lower->setObjectName(QStringLiteral("PnlLower"));
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 4, 0, 0);
    // Five-pixel red bars close the upper part and frame the lower part above and below the bevel.
    lowerLayout->addWidget(redBar(lower, 5));
    auto *bevel = new TSSBevel(lower);
    bevel->setObjectName(QStringLiteral("BvlError"));
    auto *bevelLayout = new QVBoxLayout(bevel);
    bevelLayout->setContentsMargins(6, 6, 6, 6);
    MmoNxErrorMsg = new QPlainTextEdit(bevel);
    MmoNxErrorMsg->setObjectName(QStringLiteral("MmoNxErrorMsg"));
    MmoNxErrorMsg->setReadOnly(true);
    MmoNxErrorMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MmoNxErrorMsg->setFont(ZtArial(12, true));
    ZtSetHint(MmoNxErrorMsg, QStringLiteral("Database Error Message"));
    bevelLayout->addWidget(MmoNxErrorMsg);
    auto *numberRow = new QHBoxLayout;
    auto *numberLabel = new QLabel(QStringLiteral("Database Error Number"), bevel);
    numberLabel->setObjectName(QStringLiteral("LblNxErrorNo"));
    EdtNxErrorNo = new QLineEdit(QStringLiteral("?"), bevel);
    EdtNxErrorNo->setObjectName(QStringLiteral("EdtNxErrorNo"));
    EdtNxErrorNo->setReadOnly(true);
    EdtNxErrorNo->setAlignment(Qt::AlignRight);
    EdtNxErrorNo->setFixedWidth(80);
    ZtSetHint(EdtNxErrorNo, QStringLiteral("Database Error Number"));
    numberRow->addWidget(numberLabel);
    numberRow->addStretch();
    numberRow->addWidget(EdtNxErrorNo);
    bevelLayout->addLayout(numberRow);
    lowerLayout->addWidget(bevel, 1);
    lowerLayout->addWidget(redBar(lower, 5));
    layout->addWidget(lower, 1);

    // Retry ends the modal loop with mrRetry and Cancel with mrCancel; Escape is routed to Cancel.
    setButtonResult(BtnRetry, mrRetry);
    setButtonResult(BtnCancel, mrCancel);
    setDefaultButton(BtnRetry);
    setCancelButton(BtnCancel);
}

void TFrmStandardDbErrorDialog::Fill(const QString &expectedError, const QString &exceptionError)
{
    // The window title is the session's application title with " Database Error" appended.
    setWindowTitle(ZtSystem().ApplicationTitle + QStringLiteral(" Database Error"));
    LblErrorMessage->setText(expectedError);
    MmoNxErrorMsg->clear();
    // Example: an expected "Key violation" with exception "E1" gives two lines, "Expected Error  :
    // Key violation" and "Exception Error : E1"; the padding lines up the colons.
    MmoNxErrorMsg->setPlainText(QStringLiteral("Expected Error  : ") + expectedError +
                                QStringLiteral("\nException Error : ") + exceptionError);
}

bool TFrmStandardDbErrorDialog::Show(const QString &expectedError, const QString &exceptionError)
{
    TFrmStandardDbErrorDialog dialog(ZtMainForm());
    dialog.Fill(expectedError, exceptionError);
    // Every result other than mrRetry, including closing the window, returns true, which tells the
    // caller to give up the failed operation.
    return dialog.ShowModal() != mrRetry;
}
