#pragma once

#include "core/localization/TValidMessage.h"
#include "ui/forms/TFrmAABase.h"
#include "ui/forms/TSSComponents.h"

#include <QDateTime>
#include <QPointer>
#include <QVariant>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class TValidator;
class TZtTable;
class TZtQuery;
class TZtConnection;

// The base of every window that shows or changes one record: header, the record's fields, the
// button column with the audit information, and the View / New / Modify / Delete flow.
// A concrete window declares its table, its fields (addField) and its checks; the base loads,
// checks, saves, deletes and closes.
class TFrmAEditBase : public TFrmAABase
{
    Q_OBJECT
public:
    TFrmAEditBase(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId, int parentKey,
                  int value);
    ~TFrmAEditBase() override;

    // One checked and saved field of the record.
    struct Field
    {
        QPointer<QLabel> label;
        QPointer<QWidget> control;
        QString name; // table field
        bool required = false;
        bool upperCase = false;
        QString dupeSql; // count of other rows with the same value (:A<param>, :APk)
        QString dupeParam;
        QVariantMap dupeParams; // further fixed parameters of the count
        TValidMessage dupeMessage = vmAlreadyExists;
    };

    // The record's table: opened on `index`, sought by the record id on the primary key.
    void setEditTable(const QString &tableName, int dataTableNo);
    // Registers a field; the control's label (may be null) names it for screen readers.
    int addField(QLabel *label, QWidget *control, const QString &fieldName, bool required = false);
    // The field must be unique: `sql` counts the other rows with the value (upper-cased) in
    // parameter `param`, excluding the record through :APk.
    void setUnique(int field, const QString &sql, const QString &param, const QVariantMap &moreParams = {},
                   TValidMessage message = vmAlreadyExists);
    void setUpperCase(int field);
    // Before a delete, `sql` counts the rows that refer to this record; its parameter `param`
    // takes the value of `keyField`. `entityCode` names the referring entity ("000W" Lake).
    // Windows whose records are referred to from several tables override CountReferences instead.
    void setReferenceCheck(const QString &sql, const QString &param, const QString &keyField,
                           const QString &entityCode);

    // Rows of one referring entity (UI text code of its name) that refer to this record.
    struct Reference
    {
        QString entityCode;
        int count = 0;
    };
    // The references that forbid deleting the record: by default the statement given to
    // setReferenceCheck, with the key as stored. Errors are raised after the error dialog.
    virtual QList<Reference> CountReferences();
    // "Record Referenced By" with the count for each entity, then `closingCode`'s text.
    static QString ReferenceMessage(const QList<Reference> &references, const QString &closingCode);
    static int TotalReferences(const QList<Reference> &references);
    // How the reference warning is shown (kind and buttons).
    void setReferenceMessage(int kind, int button);
    // A tabbed window: leaving a page checks its fields and is refused while one is marked;
    // entering a page checks the fields of that page.
    void watchPages(QTabWidget *pages);
    // The header's entity title (UI text code).
    void setEntityTitle(const QString &code) { m_entityTitleCode = code; }
    // A window whose fields lie on pages: check-all switches to the page of the failing field.
    void setPageControl(QTabWidget *pages);

    // Loads the record (caption from the launcher) and readies the window; closes it on failure.
    void LoadRecord(const QString &caption);
    // One field's check (only while validation is active).
    void CheckField(int field);
    // All checks in one collecting pass; true when the record may be saved.
    bool CheckAll();
    // Saves (or with `deleteRow` in Delete mode deletes) in one transaction; false on failure.
    bool SaveRecord(bool deleteRow);
    // The one save path of Save and of "Yes" at the close question: check-all, beforeSave,
    // SaveRecord, afterSaved. True when saved; on false the window stays open.
    bool SaveChanges();
    // The one discard path of Cancel and of "No" at the close question: MarkCancelled, then
    // afterDiscarded.
    void DiscardChanges();

    virtual void MarkChanged();
    virtual void MarkCancelled();

    void FormLocalizeControls() override;
    // The audit panels: create and change user and time.
    void ShowAuditInfo(const QString &createId, const QString &changeId, const QDateTime &changeDate,
                       const QDateTime &createDate);
    void ArrangeButtons();

    TValidator *validator() const { return m_validator; }
    TZtTable *editTable() const { return TblEditMain; }
    const std::vector<Field> &fields() const { return m_fields; }
    // Where a concrete window puts its controls.
    QWidget *fieldsPanel() const { return PnlFields; }

    QFrame *PnlMain;
    QFrame *PnlSpacer;
    TSSHeaderPanel *PnlHeader;
    TSSFooterPanel *PnlFooter;
    QFrame *PnlButtons;
    TSSBtnSave *BtnSave;
    TSSBtnCancel *BtnCancel;
    TSSBtnDelete *BtnDelete;
    TSSBtnClose *BtnClose;
    QFrame *PnlRecordUpdate;
    TSSHeaderLabel *LblCreate;
    QLabel *PnlCreateID;
    QLabel *PnlCreateDate;
    TSSHeaderLabel *LblChange;
    QLabel *PnlChangeID;
    QLabel *PnlChangeDate;
    QWidget *PnlFields;

protected:
    // Hooks for what a window adds to the standard flow.
    virtual void readFields();  // record -> controls
    virtual void writeFields(); // controls -> record
    virtual void afterLoad() {}
    // After check-all passed, before the save: false keeps the window open without saving (the
    // window has told the user why).
    virtual bool beforeSave() { return true; }
    // After a completed save (not a delete): what the saved values change in the running program.
    virtual void afterSaved() {}
    // After the user gave up the window's changes: undo what the window showed or applied meanwhile.
    virtual void afterDiscarded() {}
    // Further findings for a field, reported to the validator after the standard ones.
    virtual void checkFieldExtra(int /*field*/) {}
    virtual QVariant controlValue(const QWidget *control) const;
    virtual void setControlValue(QWidget *control, const QVariant &value);
    virtual bool isEmptyValue(const QWidget *control) const;

    // Inside the save or delete transaction, before the record is written or deleted (cascades,
    // a check that the parent still exists), and after it was written (its child rows; not on
    // delete). Raising an EZtError rolls the whole transaction back.
    virtual void beforeWrite(TZtConnection & /*connection*/) {}
    virtual void afterWrite(TZtConnection & /*connection*/) {}
    // After the transaction committed.
    virtual void afterCommit() {}
    // The question before a delete: "0011" "Delete This Record - Are You Sure?" unless a window
    // lists what goes with the record.
    virtual QString deleteQuestion();
    // A field of the record, for the audit panels (windows without an edit table give their own).
    virtual QVariant recordValue(const QString &field) const;

    void BtnSaveClick();
    void BtnCancelClick();
    void BtnDeleteClick();

    bool canClose() override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    TZtTable *TblEditMain = nullptr;

private:
    void watchChanges(QWidget *control);
    int fieldOf(const QObject *control) const;
    bool checksRun() const;
    // The value a field is checked and stored with: text without surrounding blanks, upper-cased
    // where the field asks for it.
    QVariant fieldValue(const Field &field) const;
    void showStoredAuditInfo();
    // After another user's change: the controls and audit panels from the row read again.
    void showReloadedRecord();
    // Checks the fields on a page of the watched pages, up to the first marked one.
    bool pageValid(int page);

    TValidator *m_validator;
    std::vector<Field> m_fields;
    QString m_entityTitleCode;
    QString m_refSql;
    QString m_refParam;
    QString m_refKeyField;
    QString m_refEntityCode;
    int m_refKind;
    int m_refButton;
    QPointer<QWidget> m_initialFocus;
    QPointer<QTabWidget> m_pages;
    bool m_settingsRestored = false;
    bool m_cancelRequested = false;
    bool m_rowReloaded = false; // the last save met another user's change and read the row again
    int m_page = -1;
    bool m_turningBack = false;
};

// Record windows in the MDI area.
class TFrmAEditBaseMdiChild : public TFrmAEditBase
{
    Q_OBJECT
public:
    using TFrmAEditBase::TFrmAEditBase;
};

// Record windows shown as modal dialogs.
class TFrmAEditBaseDialog : public TFrmAEditBase
{
    Q_OBJECT
public:
    TFrmAEditBaseDialog(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId,
                        int parentKey, int value)
        : TFrmAEditBase(owner, accessMode, std::move(callback), recordId, parentKey, value)
    {
        makeDialog();
    }
};
