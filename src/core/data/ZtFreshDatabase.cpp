/*
 * Builds a new SQLite database file from the bundled schema script and JSON dictionary.
 * readResource loads a Qt resource or throws, and Db wraps a raw engine handle, closing it when it
 * goes out of scope and turning every engine failure into EZtError with the engine's message.
 * ZtCreateFreshDatabase parses the dictionary before touching any file, then works on a temporary
 * file: it runs the schema, loads the groups and indicators in one transaction, switches to WAL,
 * and closes the handle before renaming. Any exception removes the temporary file and its -wal and
 * -shm companions, then is rethrown.
 */
#include "core/data/ZtFreshDatabase.h"

#include "core/data/EZtDataError.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sqlite3.h>

namespace {

QByteArray readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EZtError(QStringLiteral("Missing resource %1").arg(path));
    return f.readAll();
}

class Db
{
public:
    explicit Db(const QString &file)
    {
        // READWRITE with CREATE makes the file when it is absent; on failure the engine's message
        // from m_db becomes the exception text.
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            fail();
    }
    ~Db() { sqlite3_close_v2(m_db); }
    // A copy would close the same handle twice.
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    void exec(const QByteArray &sql)
    {
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }

    // Inserts one row per object with every value bound as a parameter.
    void insertAll(const char *table, const QStringList &columns, const QJsonArray &rows,
                   const QString &stamp)
    {
        // Four audit columns follow the given ones, so the six group columns need ten
        // placeholders.
        QStringList all = columns;
        all << QStringLiteral("CreateID") << QStringLiteral("CreateDate") << QStringLiteral("ChangeID")
            << QStringLiteral("ChangeDate");
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(QLatin1String(table), all.join(QStringLiteral(", ")),
                                     QStringList(all.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            fail();
        for (const QJsonValue &v : rows) {
            const QJsonObject o = v.toObject();
            QList<QByteArray> values;
            for (const QString &c : columns) {
                if (!o.contains(c))
                    throw EZtError(QStringLiteral("%1: entry without %2").arg(QLatin1String(table), c));
                // Values are read as JSON strings and bound as UTF-8 text.
                values << o.value(c).toString().toUtf8();
            }
            values << QByteArrayLiteral("SFI") << stamp.toUtf8() << QByteArrayLiteral("SFI")
                   << stamp.toUtf8();
            // Resetting before rebinding lets the single prepared statement serve every row.
            sqlite3_reset(stmt);
            for (int i = 0; i < int(values.size()); ++i)
                sqlite3_bind_text(stmt, i + 1, values[i].constData(), int(values[i].size()),
                                  SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                // The statement is finalized before throwing so that it does not outlive the loop.
                sqlite3_finalize(stmt);
                fail();
            }
        }
        sqlite3_finalize(stmt);
    }

private:
    [[noreturn]] void fail() { throw EZtError(QString::fromUtf8(sqlite3_errmsg(m_db))); }
    sqlite3 *m_db = nullptr;
};

} // namespace

QString ZtFreshDatabaseSchema()
{
    return QString::fromUtf8(readResource(QStringLiteral(":/freshdb/schema/LakeData.sql")));
}

QByteArray ZtFreshDatabaseDictionary()
{
    return readResource(QStringLiteral(":/freshdb/dictionary/dictionary.json"));
}

void ZtCreateFreshDatabase(const QString &fileName)
{
    if (QFileInfo::exists(fileName))
        throw EZtError(QStringLiteral("%1 already exists").arg(fileName));
    QJsonParseError parseError;
    // The dictionary is checked before any file exists, so a malformed resource creates nothing.
    const QJsonDocument dict = QJsonDocument::fromJson(ZtFreshDatabaseDictionary(), &parseError);
    if (dict.isNull())
        throw EZtError(QStringLiteral("Dictionary: %1").arg(parseError.errorString()));

    // Built under a temporary name so that a failure never leaves a half-made database.
    const QString temp = fileName + QStringLiteral(".new");
    // Removes a leftover from an earlier attempt, so the schema runs on a new, empty file.
    QFile::remove(temp);
    try {
        {
            Db db(temp);
            db.exec(ZtFreshDatabaseSchema().toUtf8());
            // Every row gets the same creation and change time.
            const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
            // All inserts share one transaction; a failure before COMMIT leaves no partial
            // dictionary committed.
            db.exec("BEGIN");
            db.insertAll("DataIndicatorGroup",
                         {QStringLiteral("DataTable"), QStringLiteral("DataGroup"),
                          QStringLiteral("LabelENG"), QStringLiteral("LabelITA"), QStringLiteral("GridENG"),
                          QStringLiteral("GridITA")},
                         dict.object().value(QStringLiteral("groups")).toArray(), stamp);
            db.insertAll("DataIndicator",
                         {QStringLiteral("DataTable"), QStringLiteral("DataGroup"),
                          QStringLiteral("DataField"), QStringLiteral("LabelENG"), QStringLiteral("GridENG"),
                          QStringLiteral("HintENG"), QStringLiteral("HelpENG"), QStringLiteral("UnitENG"),
                          QStringLiteral("LabelITA"), QStringLiteral("GridITA"), QStringLiteral("HintITA"),
                          QStringLiteral("HelpITA"), QStringLiteral("UnitITA")},
                         dict.object().value(QStringLiteral("indicators")).toArray(), stamp);
            db.exec("COMMIT");
            // The journal mode is set after the commit and stays recorded in the file.
            db.exec("PRAGMA journal_mode=WAL");
        }
        // The inner block has already ended, so Db's destructor has closed the file before the
        // rename.
        if (!QFile::rename(temp, fileName))
            throw EZtError(QStringLiteral("Unable to create %1").arg(fileName));
    } catch (...) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-wal"));
        QFile::remove(temp + QStringLiteral("-shm"));
        throw;
    }
}
