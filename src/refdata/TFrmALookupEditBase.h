#pragma once

#include "forms/TFrmAEditBase.h"

class QLabel;
class QLineEdit;

// What tells one lookup table's edit window from another.
struct TZtLookupMember
{
    TFormUnit editUnit;
    int dataTableNo;
    const char *table;         // e.g. "LakeCountry"
    const char *titleCode;     // entity title, e.g. "0210" Lake Country
    const char *newCaptionCode;
    const char *editCaptionCode; // with the code as %S
    const char *codeLabelCode;
    const char *descLabelCode;
    const char *lakeField;     // the Lake field that refers to the code
};

// The edit window of a coded lookup with one description: code (upper case, unique) and
// description (unique); a row used by a lake cannot be deleted.
class TFrmALookupEditBase : public TFrmAEditBaseMdiChild
{
    Q_OBJECT
public:
    TFrmALookupEditBase(const TZtLookupMember &member, QWidget *owner, int accessMode, TZtOpenerCallback callback,
                        int recordId, int value);

    void FormLocalizeControls() override;

    // The caption its launcher gives: the New text, or the edit text with the code.
    static QString Caption(const TZtLookupMember &member, int accessMode, const QString &code);

    QLabel *LblCode;
    QLineEdit *EdtCode;
    QLabel *LblDescription;
    QLineEdit *EdtDescription;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    const TZtLookupMember &m_member;
    QWidget *PnlCentre;
};
