#pragma once

#include "ui/refdata/TFrmADictionaryEditBase.h"

#include <QPointer>

// A data indicator of the dictionary: the label, grid caption, hint, survey help and unit of one
// field of the data-entry windows, in English and Italian.
class TFrmSetupDataIndicatorEditForm : public TFrmADictionaryEditBase
{
    Q_OBJECT
public:
    TFrmSetupDataIndicatorEditForm(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId);

    void FormLocalizeControls() override;
    // Opens the window on an indicator (`field` names it in the caption: code - field name), or
    // brings it forward.
    static QPointer<TFrmAABase> Launch(int accessMode, const QString &field, int recordId,
                                       TZtOpenerCallback callback);

    // The texts of one language.
    struct Language
    {
        QLabel *LblLabel;
        QLineEdit *EdtLabel;
        QLabel *LblLabelSize; // the label as wide as a data-entry window gives it
        QLabel *LblGrid;
        QLineEdit *EdtGrid;
        QLabel *LblHint;
        TZtMemo *MmoHint;
        QLabel *LblHelp;
        TZtMemo *MmoHelp;
        QLabel *LblUnit;
        QLineEdit *EdtUnit;
    };

    QLabel *LblDataField;
    QComboBox *CbxDataFieldName;
    QComboBox *CbxDataFieldDesc;
    Language Eng;
    Language Ita;

protected:
    void tableChanged() override;
    void groupChanged() override;
    void updateEnabling() override;
    void writeFields() override;

private:
    Language buildLanguage(QFrame *panel, QGridLayout *grid, const QString &suffix,
                           const QString &fieldSuffix);
};
