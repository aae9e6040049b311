#pragma once

#include "ui/forms/TFrmAEditBase.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/refdata/ZtLookupMembers.h"
#include "ui/refdata/ZtRefData.h"

class QFrame;
class QLabel;
class QLineEdit;
class TZtMemo;

// The edit window of every lookup table: a code (upper case, unique) with one description
// (unique) or an English and an Italian one, or a data source's text (unique). A row that lakes
// (or, for data sources, shore zones) refer to cannot be deleted.
class TFrmALookupEditBase : public TFrmAEditBaseMdiChild
{
    Q_OBJECT
public:
    TFrmALookupEditBase(const TZtLookupMember &member, QWidget *owner, int accessMode,
                        TZtOpenerCallback callback, int recordId, int value);

    void FormLocalizeControls() override;

    // The caption its launcher gives: the New text, or the edit text with the key.
    static QString Caption(const TZtLookupMember &member, int accessMode, const QString &key);

    // The controls of the member's kind; the others are null.
    QLabel *LblCode = nullptr;
    QLineEdit *EdtCode = nullptr;
    QLabel *LblDescription = nullptr;
    QLineEdit *EdtDescription = nullptr;
    QFrame *PnlEng = nullptr;
    TSSHeaderLabel *HdrEng = nullptr;
    QLabel *LblDescriptionEng = nullptr;
    QLineEdit *EdtDescriptionEng = nullptr;
    QFrame *PnlIta = nullptr;
    TSSHeaderLabel *HdrIta = nullptr;
    QLabel *LblDescriptionIta = nullptr;
    QLineEdit *EdtDescriptionIta = nullptr;
    QLabel *LblDesc = nullptr;
    TZtMemo *MmoDesc = nullptr;

protected:
    // Opens a member's edit window (or brings the one with the same caption forward).
    template <class Form>
    static QPointer<TFrmAABase> LaunchMember(const TZtLookupMember &member, int accessMode,
                                             const QString &key, int recordId, TZtOpenerCallback callback,
                                             int value)
    {
        return ZtLaunchEditWindow(Caption(member, accessMode, key), accessMode, [&] {
            return new Form(ZtActiveMdiChild(), accessMode, std::move(callback), recordId, value);
        });
    }
    void readFields() override;
    QList<Reference> CountReferences() override;
    // A code that lakes refer to is not changed.
    bool beforeSave() override;

private:
    void buildCoded(bool bilingual);
    void buildSource();
    void uniqueOn(int field, const QString &column);

    const TZtLookupMember &m_member;
    QWidget *PnlCentre;
};
