#pragma once

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>

// A small MBTiles file: PNG tiles of one colour each at zoom z for the columns x0..x1 and the
// rows y0..y1 counted from the top (stored counted from the bottom, as the format has it).
inline bool makeMBTiles(const QString &file, int z, int x0, int x1, int y0, int y1,
                        const std::function<QColor(int x, int y)> &colour, const QString &attribution = {})
{
    const QString name = QStringLiteral("test-mbtiles");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.exec(QStringLiteral("CREATE TABLE metadata (name TEXT, value TEXT)")) &&
             q.exec(QStringLiteral(
                 "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, "
                 "tile_data BLOB)"));
        if (!attribution.isEmpty()) {
            q.prepare(QStringLiteral("INSERT INTO metadata VALUES ('attribution', ?)"));
            q.addBindValue(attribution);
            ok = ok && q.exec();
        }
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) {
                QImage tile(256, 256, QImage::Format_RGB32);
                tile.fill(colour(x, y));
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                tile.save(&buffer, "PNG");
                q.prepare(QStringLiteral("INSERT INTO tiles VALUES (?, ?, ?, ?)"));
                q.addBindValue(z);
                q.addBindValue(x);
                q.addBindValue((1 << z) - 1 - y);
                q.addBindValue(png);
                ok = ok && q.exec();
            }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The tile column and row (from the top) that hold a point at zoom z.
inline std::pair<int, int> tileOf(double lat, double lon, int z)
{
    const double n = double(1 << z);
    const double latRad = lat * 3.14159265358979323846 / 180;
    const int x = int((lon + 180) / 360 * n);
    const int y =
        int((1 - std::log(std::tan(latRad) + 1 / std::cos(latRad)) / 3.14159265358979323846) / 2 * n);
    return {x, y};
}
