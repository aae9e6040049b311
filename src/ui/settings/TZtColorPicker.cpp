#include "ui/settings/TZtColorPicker.h"

#include "core/localization/ZtLocalize.h"

#include <QColorDialog>
#include <QPixmap>

namespace {
QIcon swatch(const QColor &c)
{
    QPixmap p(16, 12);
    p.fill(c);
    return QIcon(p);
}
} // namespace

TZtColorPicker::TZtColorPicker(QWidget *parent) : QComboBox(parent)
{
    addItem(ZtLocalizeControl(QStringLiteral("Q12G")));
    for (const QString &name : QColor::colorNames())
        addColor(ZtQColorToColor(QColor(name)), name);
    // The last entry opens the colour dialog for any other colour.
    addItem(ZtLocalizeControl(QStringLiteral("Q12H")));
    m_otherIndex = count() - 1;
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index != m_otherIndex) {
            m_lastIndex = index;
            return;
        }
        const QColor chosen = QColorDialog::getColor(ZtColorToQColor(hasColor() ? color() : clWhite), this);
        if (chosen.isValid())
            setColor(ZtQColorToColor(chosen));
        else
            setCurrentIndex(m_lastIndex);
    });
}

int TZtColorPicker::addColor(TColor color, const QString &name)
{
    const int at = m_otherIndex < 0 ? count() : m_otherIndex;
    insertItem(at, swatch(ZtColorToQColor(color)), name, QVariant::fromValue<qint32>(color));
    if (m_otherIndex >= 0)
        ++m_otherIndex;
    return at;
}

int TZtColorPicker::indexOf(TColor color) const
{
    for (int i = 1; i < count(); ++i)
        if (itemData(i).isValid() && itemData(i).value<qint32>() == color)
            return i;
    return -1;
}

bool TZtColorPicker::hasColor() const
{
    return currentIndex() > 0 && itemData(currentIndex()).isValid();
}

TColor TZtColorPicker::color() const
{
    return hasColor() ? itemData(currentIndex()).value<qint32>() : clNone;
}

void TZtColorPicker::setColor(TColor color)
{
    if (color == clNone) {
        setNone();
        return;
    }
    int i = indexOf(color);
    if (i < 0) // a plain colour by its web hex value, a system colour by its name
        i = addColor(color, (std::uint32_t(color) & 0xFF000000u) == 0
                                ? ZtColorToQColor(color).name().toUpper()
                                : ZtColorToStr(color));
    m_lastIndex = i;
    setCurrentIndex(i);
}

void TZtColorPicker::setNone()
{
    m_lastIndex = 0;
    setCurrentIndex(0);
}
