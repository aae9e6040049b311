#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Everything that depends on the database engine (SQLite) stands here and in ZtSqlFunctions, each
// piece behind one small function, so that another engine needs changes in the data layer only.
// Windows and data modules write standard SQL with bound parameters. All functions throw EZtError
// with the engine's message on failure.

// Driver name and connect options of a connection to a shared database file.
QString ZtEngineDriver();
QString ZtEngineConnectOptions(int busyTimeoutMs);
// Session settings of a new connection (journal, durability, our SQL functions); also proves
// that the file is a database at all.
void ZtEngineSetUpConnection(QSqlDatabase &db);
// Key of the row the last insert on the connection created.
qint64 ZtEngineLastIdentity(const QSqlDatabase &db);

struct TZtColumnInfo
{
    QString name;
    QString declaredType;
    bool primaryKey = false;
    bool notNull = false;
};
// The table's columns in their order (empty when there is no such table).
QList<TZtColumnInfo> ZtEngineTableColumns(const QSqlDatabase &db, const QString &table);
// The fields of a named index of the table, in index order (empty when there is none).
QStringList ZtEngineIndexFields(const QSqlDatabase &db, const QString &table, const QString &index);
// Whether the table's key is given by the database on insert.
bool ZtEngineHasAutoKey(const QSqlDatabase &db, const QString &table);
// Whether a declared column type holds text (compared in upper case by the tables).
bool ZtEngineIsTextType(const QString &declaredType);

// SQL pieces: a quoted identifier; "expression equals the next parameter, nulls equal to nulls";
// an expression ordered and compared as text in Unicode upper case.
QString ZtSqlQuoted(const QString &identifier);
QString ZtSqlIsParam(const QString &expression);
QString ZtSqlUpperText(const QString &expression);
