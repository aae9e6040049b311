#include "ui/settings/TZtColorPicker.h"

#include "core/localization/ZtLocalize.h"

#include <QColorDialog>
#include <QPixmap>

namespace {
// The colours offered by name: the standard colours the stored preferences name ("clNavy"), then
// the system colours a header is most often given (the header font's default is button face).
struct PickerColor
{
    TColor color;
    const char *code;
};

const PickerColor kPickerColors[] = {
    {clBlack, "R12A"},
    {0x000080, "R12B"},
    {0x008000, "R12C"},
    {0x008080, "R12D"},
    {clNavy, "R12E"},
    {0x800080, "R12F"},
    {0x808000, "R12G"},
    {0x808080, "R12H"},
    {0xC0C0C0, "R12I"},
    {clRed, "R12J"},
    {0x00FF00, "R12K"},
    {0x00FFFF, "R12L"},
    {0xFF0000, "R12M"},
    {0xFF00FF, "R12N"},
    {0xFFFF00, "R12O"},
    {clWhite, "R12P"},
    {0xC0DCC0, "R12Q"},
    {0xF0CAA6, "R12R"},
    {0xF0FBFF, "R12S"},
    {0xA4A0A0, "R12T"},
    {clBtnFace, "R12U"},
    {clSystemColor | 18, "R12V"},
    {clSystemColor | 5, "R12W"},
    {clSystemColor | 8, "R12X"},
    {clSystemColor | 13, "R12Y"},
    {clSystemColor | 14, "R12Z"},
    {clSystemColor | 12, "Q12I"},
    {clSystemColor | 24, "Q12J"},
};

QIcon swatch(const QColor &c)
{
    QPixmap p(16, 12);
    p.fill(c);
    return QIcon(p);
}
} // namespace

TZtColorPicker::TZtColorPicker(QWidget *parent) : TZtComboBox(parent)
{
    addItem(ZtLocalizeControl(QStringLiteral("Q12G")));
    for (const PickerColor &entry : kPickerColors)
        addColor(entry.color, ZtLocalizeControl(QString::fromLatin1(entry.code)));
    // The last entry opens the colour dialog for any other colour.
    addItem(ZtLocalizeControl(QStringLiteral("Q12H")));
    m_otherIndex = count() - 1;
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index != m_otherIndex) {
            m_lastIndex = index;
            return;
        }
        // The dialog starts at the colour shown before "Other Color..." was chosen.
        const QVariant shown = itemData(m_lastIndex);
        const QColor chosen =
            QColorDialog::getColor(ZtColorToQColor(shown.isValid() ? shown.value<qint32>() : clWhite), this);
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
    if (i < 0) // any other colour by its web hex value, a rarer system colour by its stored name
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
