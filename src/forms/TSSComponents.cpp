#include "forms/TSSComponents.h"

namespace {
QFont arial(int pointSize, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}
} // namespace

TSSBevel::TSSBevel(QWidget *parent) : QFrame(parent)
{
    resize(100, 24);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Raised);
}

void TSSBevel::applyInterfaceStyle(const QString &style)
{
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
    setFont(arial(9, true));
    setFixedHeight(16);
    setAutoFillBackground(true);
}

TSSHeaderPanel::TSSHeaderPanel(QWidget *parent) : QLabel(parent)
{
    setText(QStringLiteral("_HeaderPanel"));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFont(arial(12, true));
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
