#include "ui/sfi/TFrmCalcIFPBatchForm.h"

#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/localization/ZtLocalize.h"
#include "core/sfi/TCalcIFPBatch.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/ZtFonts.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

TFrmCalcIFPBatchForm::TFrmCalcIFPBatchForm(QWidget *owner, int accessMode, TZtOpenerCallback callback,
                                           int recordId, int value)
    : TFrmAABase(owner, accessMode, std::move(callback), recordId, 0, value)
{
    setObjectName(QStringLiteral("FrmCalcIFPBatchForm"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    ProgBar = new QProgressBar(this);
    ProgBar->setObjectName(QStringLiteral("ProgBar"));
    // Idle, and after a run over no surveys, the bar is empty: a 0..0 range would draw it busy.
    ProgBar->setRange(0, 1);
    ProgBar->setValue(0);
    ProgBar->setTextVisible(false);
    ProgBar->setFixedHeight(24);
    row->addWidget(ProgBar, 1);
    BtnCalc = new QPushButton(this);
    BtnCalc->setObjectName(QStringLiteral("BtnCalc"));
    BtnCalc->setFont(ZtArial(13));
    BtnCalc->setFixedHeight(27);
    BtnCalc->setMinimumWidth(150);
    row->addWidget(BtnCalc);
    setFixedSize(557, 44);
    connect(BtnCalc, &QPushButton::clicked, this, [this] { BtnCalcClick(); });
}

void TFrmCalcIFPBatchForm::FormLocalizeControls()
{
    BtnCalc->setText(ZtLocalizeControl(QStringLiteral("3002")));
}

void TFrmCalcIFPBatchForm::BtnCalcClick()
{
    TFrmMainDataModule *dm = ZtMainDataModule();
    if (!dm)
        return;
    TZtWaitCursor hourglass;
    BtnCalc->setEnabled(false);
    TCalcIFPBatch batch(*dm);
    // The bar is moved when a step can show: redrawing it for each of a million surveys would
    // take longer than storing them.
    int total = 0;
    int done = 0;
    int stride = 1;
    batch.setProgress(
        [&](int count) {
            total = count;
            stride = qMax(1, total / 1000);
            ProgBar->setRange(0, qMax(total, 1));
            ProgBar->setValue(0);
        },
        [&] {
            if (++done % stride == 0 || done >= total)
                ProgBar->setValue(done);
        });
    // However the run ends, the window is ready for another one.
    const std::unique_ptr<QPushButton, void (*)(QPushButton *)> enableAgain(
        BtnCalc, [](QPushButton *b) { b->setEnabled(true); });
    try {
        batch.Run();
    } catch (const EZtDataError &) {
        // Already shown by the error dialog; the run ends at that survey.
    }
}

QPointer<TFrmAABase> TFrmCalcIFPBatchForm::Launch()
{
    const QString caption = ZtLocalizeControl(QStringLiteral("3001"));
    return ZtLaunchMdiChild(
        caption, [] { return new TFrmCalcIFPBatchForm(ZtMainForm(), faList, {}, 0); },
        [](TFrmAABase *w, const QString &text) {
            w->setWindowTitle(text);
            w->frameWindow()->setWindowTitle(text);
            if (QMdiSubWindow *sub = w->mdiSubWindow()) {
                // A tool window: a title and the close button only.
                sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
                sub->adjustSize();
            }
        },
        false);
}

void ZtRegisterSfiCommands(TFrmMainForm *mainForm)
{
    if (mainForm)
        mainForm->setMenuCommand(QStringLiteral("ItmBatchSFICalc"), [] { TFrmCalcIFPBatchForm::Launch(); });
}
