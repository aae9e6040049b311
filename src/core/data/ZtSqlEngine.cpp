#include "core/data/ZtSqlEngine.h"

#include "core/data/EZtDataError.h"
#include "core/data/ZtSqlFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>
#include <sys/vfs.h>

namespace {
// Unless told otherwise before it starts, the engine counts every allocation under one lock for
// the whole process; with connections busy on several threads at once (an export reading on one
// while GDAL writes the file and its spatial index on two others) threads queue on that lock
// more than they work. Nothing here reads the counts.
[[maybe_unused]] const int kEngineAllocationCountsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

void execOrThrow(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw EZtError(q.lastError().text());
}

QSqlQuery boundQuery(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw EZtError(q.lastError().text());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw EZtError(q.lastError().text());
    return q;
}
} // namespace

QString ZtEngineDriver()
{
    return QStringLiteral("QSQLITE");
}

QString ZtEngineConnectOptions(int busyTimeoutMs)
{
    return QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
}

void ZtEngineSetUpConnection(QSqlDatabase &db, bool rollbackJournal)
{
    // Reading the catalogue proves the file is a database at all.
    execOrThrow(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    execOrThrow(db, rollbackJournal ? QStringLiteral("PRAGMA journal_mode=DELETE")
                                    : QStringLiteral("PRAGMA journal_mode=WAL"));
    execOrThrow(db, QStringLiteral("PRAGMA synchronous=FULL"));
    ZtRegisterSqlFunctions(db);
}

namespace {
qint64 statfsType(const QString &path)
{
    // The folder is asked too, so that a file not yet written still finds its file system.
    struct statfs info
    {
    };
    const QFileInfo file(path);
    for (const QString &p : {file.absoluteFilePath(), file.absolutePath()})
        if (::statfs(QFile::encodeName(p).constData(), &info) == 0)
            return qint64(info.f_type);
    return 0;
}

TZtFileSystemTypeProbe &fileSystemTypeProbe()
{
    static TZtFileSystemTypeProbe probe = statfsType;
    return probe;
}
} // namespace

void ZtSetFileSystemTypeProbe(TZtFileSystemTypeProbe probe)
{
    fileSystemTypeProbe() = probe ? std::move(probe) : TZtFileSystemTypeProbe(statfsType);
}

bool ZtEngineIsNetworkFileSystem(const QString &path)
{
    // Type numbers of the Linux kernel (linux/magic.h and the cifs/smb clients).
    constexpr quint32 kNfs = 0x6969, kSmb = 0x517B, kCifs = 0xFF534D42, kSmb2 = 0xFE534D42;
    const auto type = quint32(fileSystemTypeProbe()(path));
    return type == kNfs || type == kSmb || type == kCifs || type == kSmb2;
}

qint64 ZtEngineLastIdentity(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT last_insert_rowid()")) || !q.next())
        throw EZtError(q.lastError().text());
    return q.value(0).toLongLong();
}

QList<TZtColumnInfo> ZtEngineTableColumns(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q = boundQuery(
        db, QStringLiteral("SELECT name, type, pk, \"notnull\" FROM pragma_table_info(?)"), {table});
    QList<TZtColumnInfo> columns;
    while (q.next())
        columns.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() == 1,
                        q.value(3).toInt() != 0 || q.value(2).toInt() == 1});
    return columns;
}

QStringList ZtEngineIndexFields(const QSqlDatabase &db, const QString &table, const QString &index)
{
    // Named indexes are stored as <Table>_<IndexName>.
    QSqlQuery q = boundQuery(db, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                             {table + QLatin1Char('_') + index});
    QStringList fields;
    while (q.next())
        fields << q.value(0).toString();
    return fields;
}

bool ZtEngineHasAutoKey(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q = boundQuery(
        db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
        {table});
    return q.next() && q.value(0).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
}

bool ZtEngineIsTextType(const QString &declaredType)
{
    // The engine's own rule for text affinity.
    const QString t = declaredType.toUpper();
    return t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
           t.contains(QLatin1String("TEXT"));
}

QString ZtSqlQuoted(const QString &identifier)
{
    QString s = identifier;
    return QLatin1Char('"') + s.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString ZtSqlIsParam(const QString &expression)
{
    return expression + QStringLiteral(" IS ?");
}

QString ZtSqlUpperText(const QString &expression)
{
    return expression + QStringLiteral(" COLLATE ZtUpper");
}

QString ZtSqlTextOrder(const QString &expression)
{
    return expression + QStringLiteral(" COLLATE ZtText");
}

QString ZtSqlUpperCase(const QString &expression)
{
    return QStringLiteral("UCase(%1)").arg(expression);
}

QString ZtSqlFirstRows()
{
    return QStringLiteral(" LIMIT ?");
}

QString ZtSqlFirstRowsAfterSkip()
{
    return QStringLiteral(" LIMIT ? OFFSET ?");
}

TZtReaderSettings ZtEngineReaderSettings(const QSqlDatabase &db)
{
    return {db.driverName(), db.databaseName(), db.connectOptions()};
}

QSqlDatabase ZtEngineOpenReader(const TZtReaderSettings &settings, const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(settings.driver, name);
    db.setDatabaseName(settings.file);
    db.setConnectOptions(settings.options);
    if (!db.open())
        throw EZtError(db.lastError().text());
    ZtRegisterSqlFunctions(db);
    return db;
}
