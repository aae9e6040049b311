#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// Everything that depends on the database engine (SQLite) stands here and in ZtSqlFunctions, each
// piece behind one small function, so that another engine needs changes in the data layer only.
// Windows and data modules write standard SQL with bound parameters. All functions throw EZtError
// with the engine's message on failure.

// Driver name and connect options of a connection to a shared database file.
QString ZtEngineDriver();
QString ZtEngineConnectOptions(int busyTimeoutMs);
// Session settings of a new connection (journal, durability, our SQL functions); also proves
// that the file is a database at all. The write-ahead log needs shared memory on one host, so a
// file on a network file system gets the rollback journal instead.
void ZtEngineSetUpConnection(QSqlDatabase &db, bool rollbackJournal = false);

// Whether a file lives on a network file system (NFS, SMB/CIFS), read from the file system's
// type number (statfs f_type). The probe that reads the number can be replaced (tests); an
// empty probe restores the real one. A type that cannot be read counts as local.
using TZtFileSystemTypeProbe = std::function<qint64(const QString &path)>;
void ZtSetFileSystemTypeProbe(TZtFileSystemTypeProbe probe);
bool ZtEngineIsNetworkFileSystem(const QString &path);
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

// The grids' text order and comparison: without regard to case or accents.
QString ZtSqlTextOrder(const QString &expression);
// An expression's text in Unicode upper case (accented letters too), to compare without case.
QString ZtSqlUpperCase(const QString &expression);
// Paging: the clause that ends an ordered statement and keeps the first rows; its parameters come
// last, the number of rows first, then (with a skip) the number of rows passed over.
QString ZtSqlFirstRows();
QString ZtSqlFirstRowsAfterSkip();

// Another connection to a database, named `name`, with our SQL functions: for reading on a thread
// of its own (a connection belongs to the thread that opened it). The settings are read from the
// session's connection beforehand, on its thread. Throws EZtError.
struct TZtReaderSettings
{
    QString driver;
    QString file;
    QString options;
};
TZtReaderSettings ZtEngineReaderSettings(const QSqlDatabase &db);
QSqlDatabase ZtEngineOpenReader(const TZtReaderSettings &settings, const QString &name);
