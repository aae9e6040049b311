#pragma once

#include "ui/forms/TFrmAABase.h"

#include <QComboBox>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <utility>

class QAbstractButton;

// Drop-down lists of this kind reach screen readers by the name they are given (their label's),
// not by the chosen text, which they say as their value. Installed once.
void ZtInstallComboBoxAccessibility();

// A drop-down list heard by its label's name (the toolkit names a plain one by its chosen text).
class TZtComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TZtComboBox(QWidget *parent = nullptr);

signals:
    // The chosen value changed: as currentIndexChanged, but a command entry passed through (a list's
    // "Other Color...") and a return to the value chosen before it are no change.
    void valueChanged();

protected:
    // Whether an entry is a value rather than a command.
    virtual bool isValueEntry(int index) const
    {
        Q_UNUSED(index);
        return true;
    }

private:
    int m_valueIndex = -1;
};

// A drop-down list bound to a lookup table: the item data is the stored key (a code or a record
// id), the text is the description in the user's language; sorted by text. Delete empties the
// choice. A "new" button beside it opens the table's edit window in New mode; when that window
// reports a saved row (New or Modify) that the table holds, the list is read again and the row
// is chosen. Any other report (Cancel, a closed window, a row that is gone) changes nothing.
class TZtLookupBox : public TZtComboBox
{
    Q_OBJECT
public:
    struct Source
    {
        QString table;
        QString keyColumn;     // the stored value (Code, or RecordID for data sources)
        QString idColumn;      // the record id an edit window reports (RecordID)
        QString textColumn;    // English (or only) text
        QString textColumnIta; // Italian text; empty when the table has one text
        int dataTableNo = 0;
    };
    using Rows = QList<std::pair<QVariant, QString>>;

    explicit TZtLookupBox(QWidget *parent = nullptr);

    void setSource(const Source &source) { m_source = source; }
    const Source &source() const { return m_source; }
    // The rows of a source, sorted by text (letter case ignored); data-access errors raise.
    static Rows readRows(const Source &source);
    // Reads the list again, keeping the chosen key when it is still there.
    void reload();
    // Fills the list from rows read once for several boxes, keeping the chosen key.
    void setRows(const Rows &rows);

    // The chosen key; an invalid value when nothing is chosen.
    QVariant key() const;
    // Chooses the row with the key; no row (or an empty key, or 0) leaves nothing chosen.
    void setKey(const QVariant &key);
    // What the record stores when nothing is chosen ("" for codes, 0 for record ids).
    void setEmptyKey(const QVariant &value) { m_emptyKey = value; }
    QVariant storedValue() const { return currentIndex() < 0 ? m_emptyKey : key(); }

    // The edit window launcher receives this box's callback.
    using NewLauncher = std::function<void(TZtOpenerCallback callback)>;
    void setNewButton(QAbstractButton *button, NewLauncher launcher);
    QAbstractButton *newButton() const { return m_newButton; }
    // What the edit window's callback does (public so an owner can route reports to it).
    void editWindowReported(int accessMode, int recordId);

signals:
    // A row was saved in the edit window and is now chosen.
    void rowSaved(const QVariant &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Source m_source;
    QVariant m_emptyKey = QString();
    QPointer<QAbstractButton> m_newButton;
    NewLauncher m_launcher;
};
