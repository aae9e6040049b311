#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

// A colour as the stored texts know it: 0x00BBGGRR for plain colours, 0xFF0000nn for the
// system colour nn (so -16777201 is button face), plus the special values below.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clSystemColor = TColor(0xFF000000u);
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clBtnFace = clSystemColor | 15;

// Text to colour: a colour name ("clRed"), a number ("8388608", "-16777201", "$00FF0000") or a
// web colour name ("steelblue"). False when the text is none of them.
bool ZtTryStrToColor(const QString &text, TColor &color);
// As above; an empty or unreadable text gives `fallback`.
TColor ZtStrToColorDef(const QString &text, TColor fallback);
// Colour to text: its name when it has one, otherwise "$" and eight hex digits. Reads back equal.
QString ZtColorToStr(TColor color);
// The colour to paint with; system colours come from the application palette.
QColor ZtColorToQColor(TColor color);
// A painted colour as a plain colour value.
TColor ZtQColorToColor(const QColor &color);
// Contrast ratio of two painted colours, from 1 (same lightness) to 21 (black on white).
double ZtContrastRatio(TColor a, TColor b);
// Reads a background and text colour pair: an unreadable text gives its default, and where that
// default would not stand out from the other colour (ratio below 3), black or white instead.
// False when a text was unreadable.
bool ZtReadColorPair(const QString &backText, const QString &foreText, TColor defaultBack, TColor defaultFore,
                     TColor &back, TColor &fore);
