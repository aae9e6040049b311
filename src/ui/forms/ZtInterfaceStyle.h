#pragma once

#include <QString>

class QWidget;

// Applies the current user's interface preferences (interface, menu and splitter styles,
// shadows, highlighted tabs, header colours) to the given window, or to every open window.
void ZtApplyInterfacePrefs(QWidget *target = nullptr);

// The application style sheet the preferences give (exposed for tests and previews).
QString ZtInterfaceStyleSheet();
