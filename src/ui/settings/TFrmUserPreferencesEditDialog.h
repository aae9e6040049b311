/*
 * Declares the user preferences dialog: the widgets its constructor builds, the base edit form
 * hooks it overrides, and the state its preview needs. That state is a copy of the session user,
 * the stored language code, the font size's field index and a flag for repaired colours.
 */
#pragma once

#include "core/app/ZtSession.h"
#include "ui/forms/TFrmAEditBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TZtColorPicker;

// The current user's preferences, previewed in the running program while they are chosen.
class TFrmUserPreferencesEditDialog : public TFrmAEditBaseDialog
{
    Q_OBJECT
public:
    TFrmUserPreferencesEditDialog(QWidget *owner, int recordId);

    void FormLocalizeControls() override;
    // Opens the dialog on the current user; true when it saved.
    static bool Launch();

    QComboBox *CbxInterfaceLanguage;
    QComboBox *CbxInterfaceStyle;
    QCheckBox *ChkUseShadowsInd;
    QCheckBox *ChkHighlightTabsInd;
    QComboBox *CbxMenuStyle;
    QLabel *PnlMenuStyle;
    QComboBox *CbxSplitterStyle;
    QSpinBox *EdsFontSize;
    QPlainTextEdit *MmoComments;
    QComboBox *CbxValWarnMode;
    TZtColorPicker *CbxHeaderColor;
    TZtColorPicker *CbxHeaderFontColor;
    QPushButton *BtnResetFormPrefs;

protected:
    void showEvent(QShowEvent *event) override;
    void readFields() override;
    void checkFieldExtra(int field) override;
    bool isEmptyValue(const QWidget *control) const override;
    QVariant controlValue(const QWidget *control) const override;
    void afterSaved() override;
    void afterDiscarded() override;

private:
    void preview();
    void restorePrevious();
    void resetFormPreferences();

    // The session user as it was before any preview; afterDiscarded copies it back.
    TRecCurrentUser m_previous;
    QString m_storedLanguage;
    // Stays -1 until the constructor registers the font size field.
    int m_fontSizeField = -1;
    bool m_previewing = false;
    // Set when readFields replaced unreadable header colours, and cleared by afterSaved.
    bool m_coloursRepaired = false;
};
