/*
 * Builds the application's message dialog at run time. Build chooses the kind's caption, colour
 * and picture, and places the text in a 580-pixel-wide window that grows taller past three lines.
 * It then replaces the button row with one localized button per requested button and decides which
 * ones Enter and Escape press. showEvent focuses the first button, and Message combines these
 * steps over the main form, returning the modal result of the pressed button.
 */
#include "ui/forms/TFrmStandardMessageDialog.h"
#include "ui/forms/ZtFonts.h"

#include "core/app/ZtSession.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/ZtSvg.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextLayout>

namespace {

// Look of one message kind: the localized caption code for the title, the colour of the header and
// footer bars, and the picture's name.
struct KindLook
{
    const char *captionCode;
    QColor colour;
    const char *picture;
};

// Every kind other than warning, error and information gets the confirmation look.
KindLook kindLook(TZtMsgKind kind)
{
    switch (kind) {
    case mtWarning:
        return {"000J", QColor(255, 255, 0), "kind-warning"};
    case mtError:
        return {"000K", QColor(255, 0, 0), "kind-error"};
    case mtInformation:
        return {"000L", QColor(0, 0, 255), "kind-information"};
    default:
        return {"000M", QColor(0, 128, 0), "kind-confirmation"};
    }
}

// The seven dialog buttons: caption code, result, default, cancel, glyph.
struct DialogButton
{
    const char *captionCode;
    int result;
    bool isDefault;
    bool isCancel;
    const char *glyph;
};

// Every button other than the six listed, mbOK included, becomes an OK button that is a default.
DialogButton dialogButton(TZtMsgButton requested)
{
    switch (requested) {
    case mbCancel:
        return {"000O", mrCancel, false, true, "btn-cancel"};
    case mbYes:
        return {"000P", mrYes, true, false, "btn-ok"};
    case mbNo:
        return {"000Q", mrNo, false, true, "btn-no"};
    case mbAbort:
        return {"000R", mrAbort, false, true, "btn-abort"};
    case mbRetry:
        return {"000S", mrRetry, true, false, "btn-retry"};
    case mbAll:
        return {"000T", mrAll, false, false, "btn-all"};
    default:
        return {"000N", mrOk, true, false, "btn-ok"};
    }
}

// Pixel sizes Build uses for the text lines, the label, the button row and the side picture
// panels.
constexpr int kLineHeight = 16;
constexpr int kLabelWidth = 410;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 27;
constexpr int kButtonGap = 18;
constexpr int kGlyphPanelWidth = 70;

// Lines the text takes at the label width, line breaks included.
int wrappedLines(const QString &text, const QFont &font)
{
    int lines = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        int n = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(kLabelWidth);
            ++n;
        }
        layout.endLayout();
        lines += qMax(1, n);
    }
    return lines;
}

// Plain frame painted with its palette's window colour; Build sets that colour per kind.
QFrame *colouredBar(QWidget *parent, const char *name)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setAutoFillBackground(true);
    return bar;
}

} // namespace

TFrmStandardMessageDialog::TFrmStandardMessageDialog(QWidget *owner)
    : TFrmADialogBase(owner, faDialog, {}, 0, 0, 0)
{
    FormUnit = fuStandardMessageDialog;
    setObjectName(QStringLiteral("FrmStandardMessageDialog"));
    setFixedSize(580, 174);
    setFont(ZtArial(13));

    // The children are placed by explicit geometry in Build rather than by a layout, so nothing is
    // positioned until Build runs.
    PnlMain = new QFrame(this);
    PnlMain->setObjectName(QStringLiteral("PnlMain"));
    PnlHeader = colouredBar(PnlMain, "PnlHeader");
    PnlFooter = colouredBar(PnlMain, "PnlFooter");
    PnlGlyphL = new QFrame(PnlMain);
    PnlGlyphL->setObjectName(QStringLiteral("PnlGlyphL"));
    PnlGlyphR = new QFrame(PnlMain);
    PnlGlyphR->setObjectName(QStringLiteral("PnlGlyphR"));
    ImgTypeL = new QLabel(PnlGlyphL);
    ImgTypeL->setObjectName(QStringLiteral("ImgTypeL"));
    ImgTypeR = new QLabel(PnlGlyphR);
    ImgTypeR->setObjectName(QStringLiteral("ImgTypeR"));
    LblMessage = new QLabel(PnlMain);
    LblMessage->setObjectName(QStringLiteral("LblMessage"));
    LblMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LblMessage->setWordWrap(true);
    // Stored values reach messages: "<h1>Lake</h1>" is shown as typed.
    LblMessage->setTextFormat(Qt::PlainText);
    LblMessage->setFont(ZtArial(13, true));
}

void TFrmStandardMessageDialog::Build(const QString &text, TZtMsgKind kind,
                                      const QList<TZtMsgButton> &requested)
{
    const KindLook look = kindLook(kind);
    setWindowTitle(ZtProgramTitle() + QStringLiteral(" - ") +
                   ZtLocalizeControl(QLatin1String(look.captionCode)));
    for (QFrame *bar : {PnlHeader, PnlFooter}) {
        QPalette pal = bar->palette();
        pal.setColor(QPalette::Window, look.colour);
        bar->setPalette(pal);
    }

    // The label takes whole lines of 16 pixels; more than three lines grow the dialog.
    LblMessage->setText(text);
    const int lines = wrappedLines(text, LblMessage->font());
    // Example: five lines give growth 5*16-48 = 32, a window 206 high and a label top of 39-21 =
    // 18; two lines give no growth, a label top of 39-14 = 25 and a label 32 high.
    const int growth = lines > 3 ? lines * kLineHeight - 48 : 0;
    setFixedSize(580, 174 + growth);
    PnlMain->setGeometry(0, 0, width(), height());
    // Header and footer are 12-pixel bars on the top and bottom edges; the side panels fill the
    // height between them.
    PnlHeader->setGeometry(0, 0, width(), 12);
    PnlFooter->setGeometry(0, height() - 12, width(), 12);
    LblMessage->resize(kLabelWidth, lines * kLineHeight);
    const int labelTop = lines > 3 ? 39 - 3 * 7 : 39 - lines * 7;
    LblMessage->move((PnlMain->width() - kLabelWidth) / 2, labelTop);

    const QPixmap picture = ZtSvgPixmap(QLatin1String(look.picture), QSize(48, 48));
    const int glyphHeight = height() - 24;
    PnlGlyphL->setGeometry(0, 12, kGlyphPanelWidth, glyphHeight);
    PnlGlyphR->setGeometry(width() - kGlyphPanelWidth, 12, kGlyphPanelWidth, glyphHeight);
    for (QLabel *img : {ImgTypeL, ImgTypeR}) {
        img->setPixmap(picture);
        // The 48-pixel picture is centred in its panel; at the base height of 174 the panel is 150
        // high, so the picture sits at x 11, y 51.
        img->setGeometry((kGlyphPanelWidth - 48) / 2, (glyphHeight - 48) / 2, 48, 48);
    }

    // Removes the buttons from an earlier Build and clears default and cancel, because the loop
    // sets a default only when none is set yet.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    setDefaultButton(nullptr);
    setCancelButton(nullptr);
    // An empty request shows a single OK button.
    const QList<TZtMsgButton> wanted = requested.isEmpty() ? QList<TZtMsgButton>{mbOK} : requested;
    const int n = int(wanted.size());
    // Centres the row; for two buttons the left edge is (580 - 180 - 18) / 2 = 191, and the row
    // moves down by the window's growth.
    const int rowLeft = (PnlMain->width() - n * kButtonWidth - (n - 1) * kButtonGap) / 2;
    const int rowTop = 90 + growth;
    for (int i = 0; i < n; ++i) {
        const DialogButton d = dialogButton(wanted[i]);
        auto *b = new QPushButton(ZtLocalizeControl(QLatin1String(d.captionCode)), PnlMain);
        b->setObjectName(QStringLiteral("BtnDialog%1").arg(i));
        // The "tag" property holds the button's index in the row.
        b->setProperty("tag", i);
        b->setIcon(ZtSvgPixmap(QLatin1String(d.glyph), QSize(16, 16)));
        b->setGeometry(rowLeft + i * (kButtonWidth + kButtonGap), rowTop, kButtonWidth, kButtonHeight);
        b->setAutoDefault(false);
        setButtonResult(b, d.result);
        // The first default button takes Enter. Escape takes Cancel when it is offered (so that it
        // never means No, which may discard changes), else the first other cancel button.
        if (d.isDefault && !defaultButton())
            setDefaultButton(b);
        // Example: Yes, No, Cancel makes Yes the default; No becomes the cancel button first and
        // is then replaced by Cancel.
        if (d.isCancel && (!cancelButton() || d.result == mrCancel))
            setCancelButton(b);
        b->show();
        m_buttons << b;
    }
}

void TFrmStandardMessageDialog::showEvent(QShowEvent *event)
{
    TFrmADialogBase::showEvent(event);
    // Build sets no focus and the buttons are not auto-default, so the first button is focused
    // when the dialog appears.
    if (!m_buttons.isEmpty())
        m_buttons.first()->setFocus();
}

int TFrmStandardMessageDialog::Message(const QString &text, TZtMsgKind kind,
                                       const QList<TZtMsgButton> &buttons)
{
    // The dialog lives on the stack, so it and its buttons are freed when Message returns.
    TFrmStandardMessageDialog dialog(ZtMainForm());
    dialog.Build(text, kind, buttons);
    // Pending events are handled before the modal loop starts.
    QApplication::processEvents();
    return dialog.ShowModal();
}
