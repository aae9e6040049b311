#pragma once

#include <QString>
#include <stdexcept>

// A plain error with a fixed text: programming errors (unknown code, unsupported control)
// and everything the general error handler shows.
class EZtError : public std::runtime_error
{
public:
    explicit EZtError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
    {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Raised by the data-access routines after a reported database failure. Callers that stop an
// operation on a database failure catch this class only.
class EZtDataError : public EZtError
{
public:
    using EZtError::EZtError;
};
