/*
 * Keeps one message handler and one database-error handler in function-local statics and passes
 * each dialog call to the installed one. With none installed, the call is logged and answered as
 * if the first button had been chosen, or as Cancel for a database error.
 */
#include "core/app/ZtMessages.h"

#include <QDebug>

namespace {
TZtMessageHandler &messageHandler()
{
    static TZtMessageHandler handler;
    return handler;
}
TZtDbErrorHandler &dbErrorHandler()
{
    static TZtDbErrorHandler handler;
    return handler;
}

// mbOK and every button without a result of its own (NoToAll, YesToAll, Help, Close) answer mrOk.
int resultOf(TZtMsgButton button)
{
    switch (button) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    default:
        return mrOk;
    }
}
} // namespace

void ZtSetMessageHandler(TZtMessageHandler handler)
{
    messageHandler() = std::move(handler);
}

void ZtSetDbErrorHandler(TZtDbErrorHandler handler)
{
    dbErrorHandler() = std::move(handler);
}

int ZtMessageDlg(TZtMsgKind kind, const QList<TZtMsgButton> &buttons, const QString &text)
{
    if (messageHandler())
        return messageHandler()(kind, buttons, text);
    qWarning().noquote() << "message:" << text;
    // An empty button list answers mrOk.
    return buttons.isEmpty() ? mrOk : resultOf(buttons.first());
}

bool ZtDbErrorDlg(const QString &expectedError, const QString &exceptionError)
{
    if (dbErrorHandler())
        return dbErrorHandler()(expectedError, exceptionError);
    qWarning().noquote() << "database error:" << expectedError << "-" << exceptionError;
    return false;
}
