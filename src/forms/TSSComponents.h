#pragma once

#include <QFrame>
#include <QLabel>

// The small styled components every window uses; the interface preferences restyle them.

// A bevel line or box; its shape follows the interface style.
class TSSBevel : public QFrame
{
    Q_OBJECT
public:
    explicit TSSBevel(QWidget *parent = nullptr);
    // Shapes by interface style: "1" bottom line raised, "2" and "4" bottom line lowered, else box raised.
    void applyInterfaceStyle(const QString &style);
};

// A section header: centred bold text on the header colour.
class TSSHeaderLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TSSHeaderLabel(QWidget *parent = nullptr);
};

// A window header bar with left-aligned bold text on the header colour.
class TSSHeaderPanel : public QLabel
{
    Q_OBJECT
public:
    explicit TSSHeaderPanel(QWidget *parent = nullptr);
};

// A thin coloured bar closing a window at the bottom.
class TSSFooterPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TSSFooterPanel(QWidget *parent = nullptr);
};
