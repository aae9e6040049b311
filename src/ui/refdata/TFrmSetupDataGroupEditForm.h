#pragma once

#include "ui/refdata/TFrmADictionaryEditBase.h"

#include <QPointer>

// A data group of the dictionary: the header label of a group of fields and its grid caption,
// in English and Italian.
class TFrmSetupDataGroupEditForm : public TFrmADictionaryEditBase
{
    Q_OBJECT
public:
    TFrmSetupDataGroupEditForm(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId);

    void FormLocalizeControls() override;
    // Opens the window on a group (its code names it in the caption), or brings it forward.
    static QPointer<TFrmAABase> Launch(int accessMode, const QString &groupCode, int recordId,
                                       TZtOpenerCallback callback);

    QLabel *LblLabelEng;
    QLineEdit *EdtLabelEng;
    QLabel *LblGridEng;
    QLineEdit *EdtGridENG;
    QLabel *LblLabelIta;
    QLineEdit *EdtLabelIta;
    QLabel *LblGridIta;
    QLineEdit *EdtGridITA;
};
