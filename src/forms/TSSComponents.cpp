/*
 * Frame and label widgets with fixed looks: a bevel whose shape follows an interface-style code, a
 * centred header label, a header panel and a thin footer panel, each filling its own background.
 */
#include "forms/TSSComponents.h"
#include "forms/ZtFonts.h"


TSSBevel::TSSBevel(QWidget *parent) : QFrame(parent)
{
    resize(100, 24);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Raised);
}

void TSSBevel::applyInterfaceStyle(const QString &style)
{
    // Style "1" gives a raised horizontal line, and "2" and "4" a sunken one. Any other code,
    // including an empty one, gives the raised box set in the constructor.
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
    setText(QStringLiteral("HeaderLabel"));
    setAlignment(Qt::AlignCenter);
    setFont(ZtArial(12, true));
    // Fixed heights keep headers and the footer from stretching in layouts.
    setFixedHeight(16);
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
