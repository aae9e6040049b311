/*
 * Wraps one prepared SQLite statement taken straight from the engine behind a Qt SQL connection.
 * engineOf pulls the engine handle out of the Qt driver, and the constructor prepares the text on
 * it. Callers then bind by index, step, read columns and reset to run the statement again. The
 * statement is finalized in the destructor, so it must not outlive the connection.
 */
#include "core/data/TZtFastStatement.h"

#include "core/data/EZtDataError.h"
#include "core/data/ZtConnection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace {
sqlite3 *engineOf(const QSqlDatabase &database)
{
    // The driver exposes its handle as a variant whose type name is checked as "sqlite3*" before
    // the pointer is taken out of it.
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw EZtError(QStringLiteral("Not an SQLite connection"));
    sqlite3 *db = *static_cast<sqlite3 *const *>(handle.data());
    if (!db)
        throw EZtError(QStringLiteral("Database not connected"));
    return db;
}
} // namespace

TZtFastStatement::TZtFastStatement(const TZtConnection &connection, const QString &sql)
    : TZtFastStatement(connection.database(), sql)
{
}

TZtFastStatement::TZtFastStatement(const QSqlDatabase &database, const QString &sql)
{
    sqlite3 *db = engineOf(database);
    const QByteArray text = sql.toUtf8();
    // The message is read from the connection before the statement is finalized, and the member is
    // cleared before the throw.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        throw EZtError(message);
    }
}

TZtFastStatement::~TZtFastStatement()
{
    sqlite3_finalize(m_statement);
}

int TZtFastStatement::parameterIndex(const char *name) const
{
    return sqlite3_bind_parameter_index(m_statement, name);
}

void TZtFastStatement::bindInt(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

void TZtFastStatement::bindDouble(int index, double value)
{
    sqlite3_bind_double(m_statement, index, value);
}

TZtFastStatement::TStep TZtFastStatement::step()
{
    // Every result other than a row or the end, busy included, is reported as stError.
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return stRow;
    case SQLITE_DONE:
        return stDone;
    default:
        return stError;
    }
}

void TZtFastStatement::reset()
{
    sqlite3_reset(m_statement);
}

qint64 TZtFastStatement::columnInt(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double TZtFastStatement::columnDouble(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QVariant TZtFastStatement::columnValue(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_TEXT:
        // The byte count is passed, so text is read by length rather than up to its first zero
        // byte.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                          sqlite3_column_bytes(m_statement, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                                   sqlite3_column_bytes(m_statement, column)));
    default:
        return QVariant();
    }
}

QString TZtFastStatement::errorMessage() const
{
    // The message belongs to the statement's connection, so it also reflects other work on that
    // connection since the failing step.
    return QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
}
