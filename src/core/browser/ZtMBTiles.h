#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// Reads tiles from an MBTiles file (an SQLite database of map tiles), opened read-only.
class TZtMBTiles
{
public:
    TZtMBTiles() = default;
    ~TZtMBTiles();
    TZtMBTiles(const TZtMBTiles &) = delete;
    TZtMBTiles &operator=(const TZtMBTiles &) = delete;

    // False (with error()) when the file is missing or holds no tiles table.
    bool open(const QString &fileName);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString error() const { return m_error; }

    // One value of the metadata table ("format", "attribution", ...), empty when absent.
    QString metadata(const QString &name) const;
    // The tile at zoom z, column x and row y counted from the top (the file counts rows from the
    // bottom); empty when the file has none.
    QByteArray tile(int z, int x, int y) const;
    // "image/png", "image/jpeg" or "image/webp", from the metadata or the tile's first bytes.
    static QByteArray mimeType(const QByteArray &tile);

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_tile = nullptr;
    QString m_error;
};
