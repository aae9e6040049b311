#pragma once

#include <QApplication>
#include <exception>

// The application object: every error that escapes an event handler is shown in the standard
// message dialog and the program goes on.
class TZtApplication : public QApplication
{
    Q_OBJECT
public:
    TZtApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The general error handler: the error's message in the message dialog (error kind, OK).
void ZtShowException(const std::exception &error);
