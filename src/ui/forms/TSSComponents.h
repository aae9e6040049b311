#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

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

// Small square buttons beside fields: not focusable, glyph only, hint shown.
class TSSSpdBase : public QToolButton
{
    Q_OBJECT
public:
    explicit TSSSpdBase(QWidget *parent = nullptr, const QString &glyph = {}, const QString &hint = {});
};

class TSSSpdButton24 : public TSSSpdBase
{
    Q_OBJECT
public:
    explicit TSSSpdButton24(QWidget *parent = nullptr, const QString &glyph = {}, const QString &hint = {});
};

class TSSSpdItemAdd : public TSSSpdButton24
{
    Q_OBJECT
public:
    explicit TSSSpdItemAdd(QWidget *parent = nullptr);
};

class TSSSpdItemDel : public TSSSpdButton24
{
    Q_OBJECT
public:
    explicit TSSSpdItemDel(QWidget *parent = nullptr);
};

class TSSSpdRecNew : public TSSSpdBase
{
    Q_OBJECT
public:
    explicit TSSSpdRecNew(QWidget *parent = nullptr);
};

// The standard buttons of the edit windows: 75 x 27 (at least), glyph and caption.
class TSSBtnBase : public QPushButton
{
    Q_OBJECT
public:
    TSSBtnBase(QWidget *parent, const QString &caption, const QString &glyph, const QString &hint);
    // Enter presses it (the dialog's default button).
    bool isDefaultButton() const { return m_default; }
    // Escape presses it.
    bool isCancelButton() const { return m_cancel; }

protected:
    bool m_default = false;
    bool m_cancel = false;
};

class TSSBtnSave : public TSSBtnBase
{
    Q_OBJECT
public:
    explicit TSSBtnSave(QWidget *parent = nullptr);
};

class TSSBtnCancel : public TSSBtnBase
{
    Q_OBJECT
public:
    explicit TSSBtnCancel(QWidget *parent = nullptr);
};

class TSSBtnDelete : public TSSBtnBase
{
    Q_OBJECT
public:
    explicit TSSBtnDelete(QWidget *parent = nullptr);
};

class TSSBtnClose : public TSSBtnBase
{
    Q_OBJECT
public:
    explicit TSSBtnClose(QWidget *parent = nullptr);
};

class TSSBtnPrint : public TSSBtnBase
{
    Q_OBJECT
public:
    explicit TSSBtnPrint(QWidget *parent = nullptr);
};

class TSSBtnRetry : public TSSBtnBase
{
    Q_OBJECT
public:
    explicit TSSBtnRetry(QWidget *parent = nullptr);
};
