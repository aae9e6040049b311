/*
 * Adds a UCase SQL function to an SQLite connection opened through Qt. Registration takes the raw
 * sqlite3 handle out of the Qt driver and throws EZtError when the handle is missing or
 * registration fails. The callback upper-cases its single argument with Qt's Unicode rules.
 */
#include "core/ZtSqlFunctions.h"

#include "core/EZtDataError.h"

#include <QSqlDriver>
#include <QString>
#include <QVariant>
#include <sqlite3.h>

namespace {
void ucase(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // A NULL argument gives NULL, and so does a call with any other argument count.
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QByteArray upper = QString::fromUtf8(text, bytes).toUpper().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because `upper` is destroyed when the function
    // returns.
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}
} // namespace

void ZtRegisterSqlFunctions(QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw EZtError(QStringLiteral("Not an SQLite connection"));
    // The variant holds a sqlite3 pointer, and data() points at that pointer, hence the extra
    // dereference.
    sqlite3 *raw = *static_cast<sqlite3 *const *>(handle.data());
    if (!raw)
        throw EZtError(QStringLiteral("Database not open"));
    // The function is registered on this one connection with exactly one argument. It is marked
    // deterministic, so SQLite may use it in indexes and reuse repeated calls.
    const int rc = sqlite3_create_function_v2(raw, "UCase", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, ucase,
                                              nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw EZtError(QString::fromUtf8(sqlite3_errmsg(raw)));
}
