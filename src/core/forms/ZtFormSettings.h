#pragma once

#include "core/forms/TFormUnit.h"

#include <QStringList>
#include <optional>

// One window's stored settings: a 54-character line of the user's window-settings list.
struct TZtFormSettings
{
    bool Maximized = false;
    int Height = 0;
    int Width = 0;
    bool Flag = false; // grid windows: navigator shown
    int Number = 0;    // grid windows: selected saved layout
};

// The 54-character line for a window: name padded to 40, "Y"/"N", height and width in five
// digits (zeros when maximized), flag "Y"/"N", number in two digits.
QString ZtFormSettingsLine(const QString &unitName, const TZtFormSettings &settings);
// The first line for the window; none when absent, of the wrong length or not numeric.
std::optional<TZtFormSettings> ZtReadFormSettings(const QStringList &lines, TFormUnit unit);
std::optional<TZtFormSettings> ZtReadFormSettings(const QStringList &lines, const QString &unitName);
// Replaces the window's line (the first one found) by a new line at the end of the list.
void ZtWriteFormSettings(QStringList &lines, TFormUnit unit, const TZtFormSettings &settings);
void ZtWriteFormSettings(QStringList &lines, const QString &unitName, const TZtFormSettings &settings);
