/*
 * Sets up the temporary program folder a test runs in, and reads or writes its database outside
 * the program's own data access. The constructor makes a Data subfolder, points the application
 * folder at the temporary one, resets the session and clears both handlers, then creates a fresh
 * database when asked. The destructor frees the data module first and clears the handlers again.
 * values and exec each open a SQLite connection under a fixed name and remove it once the handle
 * is gone.
 */
#include "TestProgramFolder.h"

#include "core/app/ZtAppFolders.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtFreshDatabase.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

TestProgramFolder::TestProgramFolder(bool withDatabase)
{
    // The throw comes before any global setting is changed, so a failed temporary folder never
    // leaves the application folder pointing at a missing path.
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
    ZtSetApplicationFolder(m_dir.path());
    ZtSessionReset(QStringLiteral("Quorvel Project"));
    ZtSetMessageHandler({});
    ZtSetDbErrorHandler({});
    if (withDatabase)
        ZtCreateFreshDatabase(databaseFile());
}

TestProgramFolder::~TestProgramFolder()
{
    // The data module is freed explicitly before the handlers are cleared, so it never runs after
    // the handlers are reset.
    m_dm.reset();
    ZtSetMessageHandler({});
    ZtSetDbErrorHandler({});
}

QString TestProgramFolder::databaseFile() const
{
    return ZtDatabaseFileName();
}

TFrmMainDataModule *TestProgramFolder::openSession()
{
    m_dm = std::make_unique<TFrmMainDataModule>();
    m_dm->SessionOpen();
    return m_dm.get();
}

QVariantList TestProgramFolder::values(const QString &sql) const
{
    const QString name = QStringLiteral("testsupport-values");
    QVariantList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile());
        // A failed open or query gives an empty list rather than an error, so value() then returns
        // an invalid QVariant.
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next())
                    out << q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

void TestProgramFolder::exec(const QString &sql) const
{
    const QString name = QStringLiteral("testsupport-exec");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile());
        // Unlike values, any failure here throws with the driver's text.
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
