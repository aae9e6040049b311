/*
 * Catches any std::exception thrown while an event is delivered and shows it through
 * ZtShowException; the event then counts as not handled, since notify returns false.
 */
#include "ui/app/TZtApplication.h"

#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"

#include <QStyleFactory>

TZtApplication::TZtApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(ZtProgramTitle());
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

bool TZtApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ZtShowException(e);
    }
    return false;
}

void ZtShowException(const std::exception &error)
{
    // An EZtError supplies its own message text; any other exception falls back to the text of
    // what().
    const auto *zt = dynamic_cast<const EZtError *>(&error);
    ZtMessageDlg(mtError, {mbOK}, zt ? zt->message() : QString::fromUtf8(error.what()));
}
