#pragma once

#include <QString>
#include <QVariant>

class QSqlDatabase;
class TZtConnection;
struct sqlite3_stmt;

// A statement run by the engine itself, for batch loops over many rows where the driver layer's
// cost per value (a variant each, binding by name) would outweigh the work. It runs on the given
// connection, inside its transactions. Parameters are numbered from 1, columns from 0; a null
// column reads as 0.
class TZtFastStatement
{
public:
    // Throws EZtError with the engine's message when the statement cannot be prepared.
    TZtFastStatement(const TZtConnection &connection, const QString &sql);
    // The same on a plain open connection (a reader's on a thread of its own).
    TZtFastStatement(const QSqlDatabase &db, const QString &sql);
    ~TZtFastStatement();
    TZtFastStatement(const TZtFastStatement &) = delete;
    TZtFastStatement &operator=(const TZtFastStatement &) = delete;

    // Position of a named parameter (":AName"), 0 when the statement has none of that name.
    int parameterIndex(const char *name) const;
    void bindInt(int index, qint64 value);
    void bindDouble(int index, double value);

    enum TStep
    {
        stRow,  // a row is ready to read
        stDone, // the statement has run to its end
        stError // see errorMessage()
    };
    TStep step();
    // Ends the current run (keeping the bound values), so that the statement holds no read state.
    void reset();

    qint64 columnInt(int column) const;
    double columnDouble(int column) const;
    // A column as the driver layer would give it: null, qint64, double, QString or QByteArray.
    QVariant columnValue(int column) const;
    // The engine's message about the last failure on the connection.
    QString errorMessage() const;

private:
    sqlite3_stmt *m_statement = nullptr;
};
