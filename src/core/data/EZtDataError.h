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

// A row that another user changed or deleted since it was read: nothing was written. Raised by
// the table as a plain failure, and by the data-access routines (after the error dialog) with
// whether the user chose to read the row again.
class EZtRowConflict : public EZtDataError
{
public:
    enum Kind
    {
        Changed,
        Deleted
    };
    EZtRowConflict(const QString &message, Kind kind, bool reloaded = false)
        : EZtDataError(message), m_kind(kind), m_reloaded(reloaded)
    {}
    Kind kind() const { return m_kind; }
    // The user chose Retry and the data set now holds the row as it is in the database.
    bool reloaded() const { return m_reloaded; }

private:
    Kind m_kind;
    bool m_reloaded;
};
