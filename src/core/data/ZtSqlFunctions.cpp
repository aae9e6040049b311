/*
 * Registers one scalar function, UCase, and two collations, ZtText and ZtUpper, on the raw SQLite
 * handle behind a Qt connection. UCase upper-cases plain ASCII byte by byte and sends other text
 * through Qt's Unicode case mapping. Both collations take a quick ASCII path first and otherwise
 * compare QStrings. ZtText folds case and accents, then breaks ties so that only byte-identical
 * texts compare equal. ZtUpper lets texts that differ only in case compare equal. SQLite keeps
 * functions and collations per connection, so registration has to run on each connection whose
 * statements use these names.
 */
#include "core/data/ZtSqlFunctions.h"

#include "core/data/EZtDataError.h"

#include <QSqlDriver>
#include <QString>
#include <QVariant>
#include <cstring>
#include <sqlite3.h>

namespace {
void ucase(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // A null argument, or a call with any other number of arguments, yields null rather than text.
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    // Plain ASCII (most names and codes) is upper-cased in place; only other text goes
    // through Unicode case mapping. Grid filters call this once per row.
    bool ascii = true;
    for (int i = 0; i < bytes && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii) {
        // The buffer comes from sqlite3_malloc so that sqlite3_free can be handed to SQLite as its
        // destructor; the extra byte holds the terminator.
        char *out = static_cast<char *>(sqlite3_malloc(bytes + 1));
        if (!out) {
            sqlite3_result_error_nomem(context);
            return;
        }
        for (int i = 0; i < bytes; ++i)
            out[i] = (text[i] >= 'a' && text[i] <= 'z') ? char(text[i] - 32) : text[i];
        out[bytes] = '\0';
        sqlite3_result_text(context, out, bytes, sqlite3_free);
        return;
    }
    const QByteArray upper = QString::fromUtf8(text, bytes).toUpper().toUtf8();
    // upper is a local array, so SQLITE_TRANSIENT makes SQLite copy the bytes before the function
    // returns.
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}
bool isAscii(const char *text, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

// Upper case without accents, so that "Léman" sorts between "Lecco" and "Lugano".
QString folded(const QString &text)
{
    // Canonical decomposition splits "É" into "E" and a combining accent, which the loop then
    // drops as a non-spacing mark.
    const QString decomposed = text.toUpper().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out;
}

// Text order of the grids: letters without regard to case or accents; ties keep a fixed order.
int compareText(void *, int aBytes, const void *aData, int bBytes, const void *bData)
{
    const auto *a = static_cast<const char *>(aData);
    const auto *b = static_cast<const char *>(bData);
    // For two ASCII texts a byte-wise case fold gives the same order that folded() would, without
    // building QStrings.
    if (isAscii(a, aBytes) && isAscii(b, bBytes)) {
        const int n = qMin(aBytes, bBytes);
        for (int i = 0; i < n; ++i) {
            const int ca = (a[i] >= 'a' && a[i] <= 'z') ? a[i] - 32 : a[i];
            const int cb = (b[i] >= 'a' && b[i] <= 'z') ? b[i] - 32 : b[i];
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        if (aBytes != bBytes)
            return aBytes < bBytes ? -1 : 1;
    } else {
        const QString sa = QString::fromUtf8(a, aBytes);
        const QString sb = QString::fromUtf8(b, bBytes);
        // Example: "Léman" and "LEMAN" fold alike to "LEMAN", so the upper-case step decides; É
        // (0xC9) is above E, so "LEMAN" comes first.
        const int c = folded(sa).compare(folded(sb));
        if (c != 0)
            return c < 0 ? -1 : 1;
        const int u = sa.toUpper().compare(sb.toUpper());
        if (u != 0)
            return u < 0 ? -1 : 1;
    }
    // Ties under case folding fall back to raw bytes and then length, so "ABC" (0x41) sorts before
    // "abc" (0x61) and equal rows keep a fixed order.
    const int raw = memcmp(a, b, std::size_t(qMin(aBytes, bBytes)));
    if (raw != 0)
        return raw < 0 ? -1 : 1;
    return aBytes == bBytes ? 0 : (aBytes < bBytes ? -1 : 1);
}

// The tables' key order of texts: Unicode upper case, so that "it" finds "IT"; texts that differ
// only in case are equal, and the table orders them by their key.
int compareUpper(void *, int aBytes, const void *aData, int bBytes, const void *bData)
{
    const auto *a = static_cast<const char *>(aData);
    const auto *b = static_cast<const char *>(bData);
    if (isAscii(a, aBytes) && isAscii(b, bBytes)) {
        const int n = qMin(aBytes, bBytes);
        for (int i = 0; i < n; ++i) {
            const int ca = (a[i] >= 'a' && a[i] <= 'z') ? a[i] - 32 : a[i];
            const int cb = (b[i] >= 'a' && b[i] <= 'z') ? b[i] - 32 : b[i];
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        return aBytes == bBytes ? 0 : (aBytes < bBytes ? -1 : 1);
    }
    // Mixed or non-ASCII pairs are compared after Qt's Unicode upper-casing, so "ité" and "ITÉ"
    // return 0.
    const int c = QString::fromUtf8(a, aBytes).toUpper().compare(QString::fromUtf8(b, bBytes).toUpper());
    return c == 0 ? 0 : (c < 0 ? -1 : 1);
}
} // namespace

void ZtRegisterSqlFunctions(QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    // Qt's SQLite driver exposes the raw sqlite3 pointer in a QVariant whose type name is
    // "sqlite3*"; any other driver is refused before the cast.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw EZtError(QStringLiteral("Not an SQLite connection"));
    sqlite3 *raw = *static_cast<sqlite3 *const *>(handle.data());
    if (!raw)
        throw EZtError(QStringLiteral("Database not open"));
    const int rc = sqlite3_create_function_v2(raw, "UCase", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                              ucase, nullptr, nullptr, nullptr);
    // Registration stops at the first failing call and reports the engine's message for it.
    if (rc != SQLITE_OK ||
        sqlite3_create_collation_v2(raw, "ZtText", SQLITE_UTF8, nullptr, compareText, nullptr) != SQLITE_OK ||
        sqlite3_create_collation_v2(raw, "ZtUpper", SQLITE_UTF8, nullptr, compareUpper, nullptr) != SQLITE_OK)
        throw EZtError(QString::fromUtf8(sqlite3_errmsg(raw)));
}
