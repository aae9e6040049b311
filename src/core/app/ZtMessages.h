#pragma once

#include <QList>
#include <QString>
#include <functional>

// Kinds of the standard message dialog, in the platform's usual order.
enum TZtMsgKind
{
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirmation = 3
};

// Buttons a caller may ask for.
enum TZtMsgButton
{
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};

// Modal results, with the platform's numbers.
enum TZtModalResult
{
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8
};

// The user interface installs these; the core only calls them. Without a handler a message goes
// to the log and answers the first button; a database error answers Cancel.
using TZtMessageHandler =
    std::function<int(TZtMsgKind kind, const QList<TZtMsgButton> &buttons, const QString &text)>;
// Returns true for Retry, false for Cancel.
using TZtDbErrorHandler = std::function<bool(const QString &expectedError, const QString &exceptionError)>;

void ZtSetMessageHandler(TZtMessageHandler handler);
void ZtSetDbErrorHandler(TZtDbErrorHandler handler);

int ZtMessageDlg(TZtMsgKind kind, const QList<TZtMsgButton> &buttons, const QString &text);
bool ZtDbErrorDlg(const QString &expectedError, const QString &exceptionError);
