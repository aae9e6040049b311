/*
 * Reads an MBTiles file through SQLite. open checks the file, opens it read-only and prepares one
 * tile statement, which is kept until close. tile reuses that statement for every request and
 * flips the row number. metadata prepares its own statement on each call.
 */
#include "core/browser/ZtMBTiles.h"

#include <QFileInfo>
#include <sqlite3.h>

TZtMBTiles::~TZtMBTiles()
{
    close();
}

bool TZtMBTiles::open(const QString &fileName)
{
    close();
    // Checked first so that a missing file gets its own message rather than SQLite's.
    if (!QFileInfo(fileName).isFile()) {
        m_error = QStringLiteral("File not found: ") + fileName;
        return false;
    }
    if (sqlite3_open_v2(fileName.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db,
                           "SELECT tile_data FROM tiles WHERE zoom_level = ?1 AND tile_column = ?2 AND "
                           "tile_row = ?3",
                           -1, &m_tile, nullptr) != SQLITE_OK) {
        // SQLite leaves m_db null only when it could not allocate a handle; otherwise its message
        // explains the failure, such as a missing tiles table.
        m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("Out of memory");
        close();
        return false;
    }
    m_error.clear();
    return true;
}

void TZtMBTiles::close()
{
    sqlite3_finalize(m_tile);
    m_tile = nullptr;
    sqlite3_close(m_db);
    m_db = nullptr;
}

QString TZtMBTiles::metadata(const QString &name) const
{
    if (!m_db)
        return {};
    sqlite3_stmt *st = nullptr;
    QString value;
    if (sqlite3_prepare_v2(m_db, "SELECT value FROM metadata WHERE name = ?1", -1, &st, nullptr) ==
        SQLITE_OK) {
        const QByteArray key = name.toUtf8();
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return value;
}

QByteArray TZtMBTiles::tile(int z, int x, int y) const
{
    if (!m_tile || z < 0 || z > 30)
        return {};
    // z is capped at 30 so that 1 << z still fits an int.
    const int rows = 1 << z;
    if (x < 0 || y < 0 || x >= rows || y >= rows)
        return {};
    sqlite3_reset(m_tile);
    sqlite3_bind_int(m_tile, 1, z);
    sqlite3_bind_int(m_tile, 2, x);
    // Rows are flipped: at z = 2 there are 4 rows, so y = 0 is tile_row 3.
    sqlite3_bind_int(m_tile, 3, rows - 1 - y);
    QByteArray data;
    // The blob is copied before the reset because SQLite's pointer is only valid until then.
    if (sqlite3_step(m_tile) == SQLITE_ROW)
        data = QByteArray(static_cast<const char *>(sqlite3_column_blob(m_tile, 0)),
                          sqlite3_column_bytes(m_tile, 0));
    sqlite3_reset(m_tile);
    return data;
}

QByteArray TZtMBTiles::mimeType(const QByteArray &tile)
{
    if (tile.startsWith("\x89PNG"))
        return "image/png";
    if (tile.startsWith("\xFF\xD8"))
        return "image/jpeg";
    // A WebP file carries "WEBP" at offset 8, after "RIFF" and a 4-byte size.
    if (tile.startsWith("RIFF") && tile.mid(8, 4) == "WEBP")
        return "image/webp";
    return "application/octet-stream";
}
