#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>

// The one database connection: a shared SQLite file in WAL mode (rollback journal on a network
// file system). Connecting never creates the file.
class TZtConnection : public QObject
{
    Q_OBJECT
public:
    explicit TZtConnection(const QString &name, QObject *parent = nullptr);
    ~TZtConnection() override;

    // The connection text for a database file; connecting uses the last one built.
    void buildConnectionString(const QString &databaseFile);
    QString connectionString() const { return m_connectionString; }
    QString databaseFile() const { return m_databaseFile; }

    // Waiting time for another process's lock before a write fails.
    void setBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }
    int busyTimeout() const { return m_busyTimeoutMs; }

    // Both throw EZtError with the engine's message on failure.
    void connectDatabase();
    void disconnectDatabase();
    bool connected() const;
    // Whether the open connection uses the rollback journal because the file is on a network
    // file system.
    bool rollbackJournal() const { return m_rollbackJournal; }

    QSqlDatabase database() const;
    QString connectionName() const { return m_connectionName; }

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Key of the row the last insert on this connection created.
    qint64 lastIdentity() const;

private:
    QString m_connectionName;
    QString m_connectionString;
    QString m_databaseFile;
    int m_busyTimeoutMs = 2000;
    bool m_inTransaction = false;
    bool m_rollbackJournal = false;
};
