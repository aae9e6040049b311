/*
 * Fills a drop-down with the key and text columns of a database table, sorted by text, and selects
 * entries by key with letter case ignored. The selection is only ever found through its key:
 * setRows keeps the key across a re-read, and a "new" button can open an edit window whose report
 * causes a re-read and selects the saved record. An accessibility factory, installed once, makes
 * the lookup boxes and plain combo boxes report their chosen text as their value and offer opening
 * the list as an action.
 */
#include "ui/forms/TZtLookupBox.h"

#include "core/app/ZtConvert.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/data/ZtSqlEngine.h"
#include "core/forms/TFormUnit.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/ZtToggleControl.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <algorithm>

namespace {

// Throws EZtDataError when no main data module exists, so queries never run without a connection.
TZtConnection *connection()
{
    TFrmMainDataModule *dm = ZtMainDataModule();
    if (!dm)
        throw EZtDataError(QStringLiteral("Unexpected Data Error"));
    return dm->ADOConnMain;
}

// Qt names a drop-down list after its chosen text on Linux; a lookup box keeps the name of what
// it chooses ("Origin, source") and says the choice as its value.
class TZtLookupBoxAccessible : public QAccessibleWidget
{
public:
    explicit TZtLookupBoxAccessible(QWidget *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *box = static_cast<const QComboBox *>(widget());
        if (t == QAccessible::Value)
            return box->currentText();
        // The chosen text becomes the name only when no accessible name has been set. A set name
        // is kept.
        if (t == QAccessible::Name && box->accessibleName().isEmpty())
            return box->currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction())
            static_cast<QComboBox *>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface *lookupBoxAccessible(const QString &className, QObject *object)
{
    // Returning null for other objects and class names leaves them to Qt's default accessibility.
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TZtLookupBox"))
        return new TZtLookupBoxAccessible(static_cast<QWidget *>(object));
    if (className == QLatin1String("TZtComboBox"))
        return new TZtLookupBoxAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

bool sameKey(const QVariant &a, const QVariant &b)
{
    // An invalid value on either side never matches, so an empty selection cannot match a stored
    // key.
    if (!a.isValid() || !b.isValid())
        return false;
    // Codes are unique without regard to letter case: a lake storing "it" refers to "IT".
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive) == 0;
}
} // namespace

void ZtInstallComboBoxAccessibility()
{
    // The static initialiser runs once per process, however many boxes are built, so the factory
    // is registered a single time.
    static const bool installed = [] {
        QAccessible::installFactory(lookupBoxAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

TZtComboBox::TZtComboBox(QWidget *parent) : QComboBox(parent)
{
    ZtInstallComboBoxAccessibility();
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Entries rejected by isValueEntry are ignored. Choosing the index that is already the
        // value emits nothing.
        if (!isValueEntry(index) || index == m_valueIndex)
            return;
        m_valueIndex = index;
        emit valueChanged();
    });
}

TZtLookupBox::TZtLookupBox(QWidget *parent) : TZtComboBox(parent)
{
    setEditable(false);
    setMinimumContentsLength(12);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

TZtLookupBox::Rows TZtLookupBox::readRows(const Source &source)
{
    // With a second text column configured, ZtChooseLanguageField picks between the two. Otherwise
    // the single text column is used.
    const QString text = source.textColumnIta.isEmpty()
                             ? source.textColumn
                             : ZtChooseLanguageField(source.textColumn, source.textColumnIta);
    // Aliasing the columns lets the read below use fixed names, whatever the table calls them.
    TZtQuery q(connection(), QStringLiteral("TblLookup"), nullptr,
               QStringLiteral("SELECT %1 AS LookupKey, %2 AS LookupText FROM %3")
                   .arg(ZtSqlQuoted(source.keyColumn), ZtSqlQuoted(text), ZtSqlQuoted(source.table)));
    ZtDataTable(dmOpen, source.dataTableNo, q, rmDialogRaise);
    Rows rows;
    rows.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next())
        rows.append(
            {q.value(QStringLiteral("LookupKey")), ZtFieldToStr(q.value(QStringLiteral("LookupText")))});
    ZtDataClose(q);
    // The sort ignores letter case, e.g. "beta", "Alpha" becomes "Alpha", "beta". Because it is
    // stable, texts that differ only in case keep the order they were read in.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.second, b.second, Qt::CaseInsensitive) < 0;
    });
    return rows;
}

void TZtLookupBox::reload()
{
    setRows(readRows(m_source));
}

void TZtLookupBox::setRows(const Rows &rows)
{
    // The key is taken before clearing, since the selection is lost when the items go.
    const QVariant kept = key();
    // Signals are blocked while rebuilding, so the intermediate index changes send no value
    // change.
    const bool blocked = blockSignals(true);
    clear();
    for (const auto &[k, text] : rows)
        addItem(text, k);
    blockSignals(blocked);
    // A non-editable combo box selects its first item as items are added, so the index is cleared
    // before the kept key is looked up again. If the key is no longer present, nothing stays
    // selected.
    setCurrentIndex(-1);
    setKey(kept);
}

QVariant TZtLookupBox::key() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

void TZtLookupBox::setKey(const QVariant &key)
{
    int found = -1;
    // Invalid, null and empty keys clear the selection. Otherwise the first item whose key
    // matches, ignoring case, is chosen.
    if (key.isValid() && !key.isNull() && !key.toString().isEmpty())
        for (int i = 0; i < count() && found < 0; ++i)
            if (sameKey(itemData(i), key))
                found = i;
    setCurrentIndex(found);
}

void TZtLookupBox::setNewButton(QAbstractButton *button, NewLauncher launcher)
{
    m_newButton = button;
    m_launcher = std::move(launcher);
    // The edit window can report after this box is gone, so the callback reaches the box only
    // through a guarded pointer.
    QPointer<TZtLookupBox> self(this);
    connect(button, &QAbstractButton::clicked, this, [this, self] {
        if (!m_launcher)
            return;
        m_launcher([self](TFormUnit, int accessMode, int recordId, int) {
            if (self)
                self->editWindowReported(accessMode, recordId);
        });
    });
}

void TZtLookupBox::editWindowReported(int accessMode, int recordId)
{
    // Other access modes, such as viewing or deleting, do not change what the box shows.
    if (accessMode != faNew && accessMode != faModify)
        return;
    TZtQuery q(connection(), QStringLiteral("TblLookup"), nullptr,
               QStringLiteral("SELECT %1 AS LookupKey FROM %2 WHERE %3 = :AId")
                   .arg(ZtSqlQuoted(m_source.keyColumn), ZtSqlQuoted(m_source.table),
                        ZtSqlQuoted(m_source.idColumn)));
    q.setParam(QStringLiteral("AId"), recordId);
    ZtDataTable(dmOpen, m_source.dataTableNo, q, rmDialogRaise);
    // The saved record is found by its id, and its key is what the entries hold.
    const QVariant found = q.isEmpty() ? QVariant() : q.value(QStringLiteral("LookupKey"));
    ZtDataClose(q);
    if (!found.isValid() || found.isNull() || found.toString().isEmpty())
        return;
    // The list is read again so a newly added row is among the entries before it is selected.
    // rowSaved is emitted only if the key was found.
    reload();
    setKey(found);
    if (currentIndex() >= 0)
        emit rowSaved(found);
}

void TZtLookupBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        // Delete clears the selection only when the box is enabled and not read-only, but the key
        // is consumed either way, so the base combo box never sees it.
        if (isEnabled() && !ZtIsReadOnly(this))
            setCurrentIndex(-1);
        return;
    }
    QComboBox::keyPressEvent(event);
}
