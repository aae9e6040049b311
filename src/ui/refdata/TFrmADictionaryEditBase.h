#pragma once

#include "core/localization/ZtCode.h"
#include "ui/forms/TFrmAEditBase.h"

#include <QPointer>
#include <QSet>
#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class TZtMemo;

// The edit windows of the indicator dictionary: a data table, a data group from that table's
// groups, an English and an Italian part. The group box is usable only while a table is chosen;
// after a save or delete the labels every window reads are read again.
class TFrmADictionaryEditBase : public TFrmAEditBaseMdiChild
{
    Q_OBJECT
public:
    // The window's form unit and entity title; its table; the labels of the table and group boxes.
    TFrmADictionaryEditBase(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId,
                            TFormUnit unit, const char *titleCode, const QString &table, int dataTableNo,
                            const char *tableLabelCode, const char *groupLabelCode);

    void FormLocalizeControls() override;

    QLabel *LblDataTable;
    QComboBox *CbxDataTable;
    QLabel *LblDataGroup;
    QComboBox *CbxDataGroup;
    QFrame *PnlEng;
    TSSHeaderLabel *HdrEng;
    QFrame *PnlIta;
    TSSHeaderLabel *HdrIta;

protected:
    // Opens a window with the New caption or the edit caption naming the record.
    static QPointer<TFrmAABase> launch(int accessMode, const char *newCaptionCode,
                                       const char *editCaptionCode, const QString &key,
                                       const std::function<TFrmAEditBase *()> &create);
    // The code of the chosen table ("1" Lake, "2" Shore, "3" Survey), empty when none.
    QString tableCode() const;
    // Where the window puts its own rows below the group box, and its language parts.
    QGridLayout *topGrid() const { return m_top; }
    QGridLayout *engGrid() const { return m_eng; }
    QGridLayout *itaGrid() const { return m_ita; }

    static QLabel *addLabel(QWidget *parent, const QString &name);
    static QLineEdit *addLineEdit(QWidget *parent, const QString &name);
    static TZtMemo *addMemo(QWidget *parent, const QString &name, int height);
    // Puts a label and its control in the next row of a grid.
    static void placeRow(QGridLayout *grid, QLabel *label, QWidget *control, Qt::Alignment alignment = {});
    // A field checked as required only while its control is usable.
    int addFieldRequiredWhileEnabled(QLabel *label, QWidget *control, const QString &fieldName);
    // Label text and hint from UI text codes.
    static void localize(QLabel *label, const char *labelCode, QWidget *control, const char *hintCode);
    // Items of a code table, each carrying its code; none chosen.
    static void loadCodes(QComboBox *box, TZtCode table, bool descriptionOnly);
    // The controls that depend on the chosen table and group are refilled and made usable or not.
    virtual void tableChanged() {}
    virtual void groupChanged() {}
    // Applies the window's enabling rules (New and Modify only).
    virtual void updateEnabling();
    bool editing() const;

    void readFields() override;
    void checkFieldExtra(int field) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void onTableChanged();

    QGridLayout *m_top;
    QGridLayout *m_eng;
    QGridLayout *m_ita;
    const char *m_tableLabelCode;
    const char *m_groupLabelCode;
    QSet<int> m_requiredWhileEnabled;
    bool m_dictionaryReread = false;
};
