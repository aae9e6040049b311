/*
 * Wraps one named Qt SQL connection to a single database file. The constructor gives the
 * connection a unique registry name. buildConnectionString turns a file path into a read-write
 * URI, and it must run before connectDatabase, which throws while no string has been built.
 * connectDatabase adds or reuses the registry entry, opens it and runs the engine setup. The
 * transaction methods keep m_inTransaction in step with the database, so that disconnectDatabase
 * can roll back an open transaction before it closes. The destructor closes the connection and
 * removes its registry entry.
 */
#include "core/data/ZtConnection.h"

#include "core/data/EZtDataError.h"
#include "core/data/ZtSqlEngine.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {
// Qt keys connections by name, so two objects built with the same name would share one connection.
// A process-wide atomic counter appends a fresh number on each call: "Main" gives "Main#0", then
// "Main#1".
QString uniqueConnectionName(const QString &name)
{
    static QAtomicInt counter;
    return QStringLiteral("%1#%2").arg(name).arg(counter.fetchAndAddRelaxed(1));
}
} // namespace

TZtConnection::TZtConnection(const QString &name, QObject *parent)
    : QObject(parent), m_connectionName(uniqueConnectionName(name))
{
    // The object name keeps the caller's plain name, while the registry uses the suffixed
    // m_connectionName.
    setObjectName(name);
}

TZtConnection::~TZtConnection()
{
    // The inner block ends the local handle before removeDatabase, because Qt warns when a
    // connection is removed while a handle still refers to it.
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

void TZtConnection::buildConnectionString(const QString &databaseFile)
{
    // The path is stored as given. The URI uses the absolute, percent-encoded path, so that
    // relative paths and unusual characters still resolve.
    m_databaseFile = databaseFile;
    // mode=rw opens an existing file only: a missing database is an error, never a new file.
    m_connectionString =
        QUrl::fromLocalFile(QFileInfo(databaseFile).absoluteFilePath()).toString(QUrl::FullyEncoded) +
        QStringLiteral("?mode=rw");
}

void TZtConnection::connectDatabase()
{
    // Already open returns at once, so repeated calls are harmless.
    if (connected())
        return;
    if (m_connectionString.isEmpty())
        throw EZtError(QStringLiteral("No database file given"));
    // A disconnect closes the entry but keeps it registered, so a reconnect reuses it.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(ZtEngineDriver(), m_connectionName);
    db.setDatabaseName(m_connectionString);
    // The busy timeout is read only here, so setBusyTimeout takes effect at the next connect.
    db.setConnectOptions(ZtEngineConnectOptions(m_busyTimeoutMs));
    if (!db.open()) {
        const QString message = db.lastError().text();
        // An empty driver message is replaced by a fixed text, so the caller always has something
        // to show.
        throw EZtError(message.trimmed().isEmpty() ? QStringLiteral("unable to open database file")
                                                   : message);
    }
    try {
        m_rollbackJournal = ZtEngineIsNetworkFileSystem(m_databaseFile);
        // If setup throws, the connection is closed so that connected() never reports a
        // half-configured connection.
        ZtEngineSetUpConnection(db, m_rollbackJournal);
    } catch (...) {
        db.close();
        throw;
    }
    m_inTransaction = false;
}

void TZtConnection::disconnectDatabase()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // The rollback runs only when this object started a transaction.
    if (m_inTransaction)
        db.rollback();
    m_inTransaction = false;
    db.close();
}

bool TZtConnection::connected() const
{
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase TZtConnection::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void TZtConnection::startTransaction()
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        throw EZtError(QStringLiteral("Database not connected"));
    if (!db.transaction())
        throw EZtError(db.lastError().text());
    // The flag is set only after the transaction has really begun; a failed begin leaves it false.
    m_inTransaction = true;
}

void TZtConnection::commit()
{
    QSqlDatabase db = database();
    // A failed commit leaves m_inTransaction true, so a later disconnect still rolls the
    // transaction back.
    if (!db.commit())
        throw EZtError(db.lastError().text());
    m_inTransaction = false;
}

void TZtConnection::rollback()
{
    QSqlDatabase db = database();
    // The flag is cleared before the rollback, so it is false even when the rollback throws; on a
    // closed connection only the flag changes.
    m_inTransaction = false;
    if (db.isOpen() && !db.rollback())
        throw EZtError(db.lastError().text());
}

qint64 TZtConnection::lastIdentity() const
{
    return ZtEngineLastIdentity(database());
}
