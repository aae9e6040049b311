/*
 * Builds the small shared widgets of the edit windows: bevels, header and footer bars, square
 * glyph buttons beside fields and the standard caption buttons. Each constructor fixes its own
 * size, font and frame. The glyph buttons go through TSSSpdBase and the caption buttons through
 * TSSBtnBase, which load a 16 x 16 SVG icon by name and register a hint. The caption buttons take
 * their caption and hint from localization keys and set m_default and m_cancel, which the header's
 * accessors expose.
 */
#include "ui/forms/TSSComponents.h"

#include "core/localization/ZtLocalize.h"

#include "ui/forms/ZtFonts.h"
#include "ui/forms/ZtSvg.h"
#include "ui/localization/ZtLocalizeWidgets.h"

TSSBevel::TSSBevel(QWidget *parent) : QFrame(parent)
{
    // This is only a starting size. The raised box matches the fallback branch of
    // applyInterfaceStyle, so the bevel looks the same before and after an unknown style is
    // applied.
    resize(100, 24);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Raised);
}

void TSSBevel::applyInterfaceStyle(const QString &style)
{
    // Styles are compared as exact strings: "1" gives a raised horizontal line and "2" or "4" a
    // sunken one. Anything else, including an empty string, falls back to the raised box.
    if (style == QLatin1String("1")) {
        setFrameShape(QFrame::HLine);
        setFrameShadow(QFrame::Raised);
    } else if (style == QLatin1String("2") || style == QLatin1String("4")) {
        setFrameShape(QFrame::HLine);
        setFrameShadow(QFrame::Sunken);
    } else {
        setFrameShape(QFrame::Box);
        setFrameShadow(QFrame::Raised);
    }
}

TSSHeaderLabel::TSSHeaderLabel(QWidget *parent) : QLabel(parent)
{
    // This placeholder text shows until the owning window calls setText.
    setText(QStringLiteral("HeaderLabel"));
    setAlignment(Qt::AlignCenter);
    // The fixed 16-pixel height is sized for the 12-point bold font; a larger font would be
    // clipped rather than make the label grow.
    setFont(ZtArial(12, true));
    setFixedHeight(16);
    // Without autofill the label is transparent, and the palette's window colour would not be
    // painted behind the text.
    setAutoFillBackground(true);
}

TSSHeaderPanel::TSSHeaderPanel(QWidget *parent) : QLabel(parent)
{
    setText(QStringLiteral("_HeaderPanel"));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFont(ZtArial(16, true));
    setFixedHeight(23);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
}

TSSFooterPanel::TSSFooterPanel(QWidget *parent) : QFrame(parent)
{
    setFixedHeight(5);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
}

TSSSpdBase::TSSSpdBase(QWidget *parent, const QString &glyph, const QString &hint) : QToolButton(parent)
{
    // NoFocus keeps these buttons out of the tab order, so pressing one leaves the focus in the
    // field being edited.
    setFocusPolicy(Qt::NoFocus);
    setFont(ZtArial(13));
    // An empty glyph name leaves the button without an icon, and an empty hint registers no hint.
    if (!glyph.isEmpty())
        setIcon(ZtSvgPixmap(glyph, QSize(16, 16)));
    if (!hint.isEmpty())
        ZtSetHint(this, hint);
}

TSSSpdButton24::TSSSpdButton24(QWidget *parent, const QString &glyph, const QString &hint)
    : TSSSpdBase(parent, glyph, hint)
{
    setFixedSize(24, 24);
}

TSSSpdItemAdd::TSSSpdItemAdd(QWidget *parent)
    : TSSSpdButton24(parent, QStringLiteral("spd-item-add"), QStringLiteral("Add|Add New"))
{}

TSSSpdItemDel::TSSSpdItemDel(QWidget *parent)
    : TSSSpdButton24(parent, QStringLiteral("spd-item-del"), QStringLiteral("Delete|Delete"))
{}

TSSSpdRecNew::TSSSpdRecNew(QWidget *parent)
    : TSSSpdBase(parent, QStringLiteral("spd-rec-new"), QStringLiteral("New|New"))
{
    // TSSSpdRecNew derives from TSSSpdBase directly, so it repeats the 24 x 24 size itself.
    // autoRaise draws the button flat until the pointer hovers over it.
    setFixedSize(24, 24);
    setAutoRaise(true);
}

TSSBtnBase::TSSBtnBase(QWidget *parent, const QString &caption, const QString &glyph, const QString &hint)
    : QPushButton(caption, parent)
{
    setFont(ZtArial(13));
    setMinimumSize(75, 27);
    // With autoDefault off, Qt does not make a focused push button the Enter target by its own
    // rule.
    setAutoDefault(false);
    if (!glyph.isEmpty())
        setIcon(ZtSvgPixmap(glyph, QSize(16, 16)));
    // The hint is kept for the status line but no tool tip is shown.
    ZtSetHint(this, hint);
    setToolTip(QString());
}

TSSBtnSave::TSSBtnSave(QWidget *parent)
    : TSSBtnBase(parent, ZtLocalizeControl(QStringLiteral("0020")), QStringLiteral("btn-save"),
                 ZtLocalizeControl(QStringLiteral("0021")))
{
    // Save answers Enter but not Escape. Close answers both, Cancel only Escape, and Print and
    // Retry neither.
    m_default = true;
}

TSSBtnCancel::TSSBtnCancel(QWidget *parent)
    : TSSBtnBase(parent, ZtLocalizeControl(QStringLiteral("0022")), QStringLiteral("btn-cancel"),
                 ZtLocalizeControl(QStringLiteral("0023")))
{
    m_cancel = true;
}

TSSBtnDelete::TSSBtnDelete(QWidget *parent)
    : TSSBtnBase(parent, ZtLocalizeControl(QStringLiteral("0024")), QStringLiteral("btn-delete"),
                 ZtLocalizeControl(QStringLiteral("0025")))
{
    m_default = true;
}

TSSBtnClose::TSSBtnClose(QWidget *parent)
    : TSSBtnBase(parent, ZtLocalizeControl(QStringLiteral("0026")), QStringLiteral("btn-close"),
                 ZtLocalizeControl(QStringLiteral("0027")))
{
    m_default = true;
    m_cancel = true;
}

TSSBtnPrint::TSSBtnPrint(QWidget *parent)
    : TSSBtnBase(parent, ZtLocalizeControl(QStringLiteral("000D")), QStringLiteral("btn-print"),
                 ZtLocalizeControl(QStringLiteral("0005")))
{}

// Retry's caption and hint are literal rather than localized; the & makes R the mnemonic.
TSSBtnRetry::TSSBtnRetry(QWidget *parent)
    : TSSBtnBase(parent, QStringLiteral("&Retry"), QStringLiteral("btn-retry"), QStringLiteral("Retry"))
{}
