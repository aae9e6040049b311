#pragma once

#include "core/app/ZtMessages.h"
#include "ui/forms/TFrmADialogBase.h"

class QLabel;
class QPushButton;
class QFrame;

// The system's message dialog: a coloured header and footer by kind, the kind's picture at both
// sides of the text, and a centred row of localized buttons.
class TFrmStandardMessageDialog : public TFrmADialogBase
{
    Q_OBJECT
public:
    explicit TFrmStandardMessageDialog(QWidget *owner);

    // Builds the dialog for a text, a kind and the requested buttons.
    void Build(const QString &text, TZtMsgKind kind, const QList<TZtMsgButton> &buttons);
    QList<QPushButton *> buttons() const { return m_buttons; }

    // Creates, shows modally and frees a message dialog; returns the pressed button's result.
    static int Message(const QString &text, TZtMsgKind kind, const QList<TZtMsgButton> &buttons);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QFrame *PnlMain;
    QFrame *PnlHeader;
    QFrame *PnlFooter;
    QLabel *LblMessage;
    QFrame *PnlGlyphL;
    QFrame *PnlGlyphR;
    QLabel *ImgTypeL;
    QLabel *ImgTypeR;
    QList<QPushButton *> m_buttons;
};
