/*
 * Holds the entries of a zip workbook package in memory. read unpacks every file entry into a list
 * in archive order; the accessors find, replace, add or drop entries by exact name; write packs
 * the list into a new archive. Reading refuses entry names that leave the archive, more than
 * MaxEntries entries, and more than MaxTotalSize unpacked bytes, counted from the bytes actually
 * read. Writing builds the archive in a temporary folder and copies it over the target through
 * QSaveFile, so the target changes only when the copy is committed. Every failure throws EZtError
 * naming the file.
 */
#include "core/browser/TZtXlsxPackage.h"

#include "core/data/EZtDataError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <memory>
#include <zip.h>

namespace {

[[noreturn]] void fail(const QString &file, const QString &what)
{
    throw EZtError(QStringLiteral("Template \"%1\": %2").arg(QDir::toNativeSeparators(file), what));
}

// zip_discard closes the archive without writing any pending changes. After a failure it drops a
// half-built archive.
struct ZipCloser
{
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

} // namespace

// Examples: "xl/../x", "/xl/a.xml", "C:/a", "xl\\a" and the empty name give false;
// "xl/worksheets/sheet1.xml" gives true. A ".." is refused only as a whole path part, so a name
// such as "a..b" passes.
bool TZtXlsxPackage::safeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString &part : parts)
        if (part == QLatin1String(".."))
            return false;
    return true;
}

void TZtXlsxPackage::read(const QString &fileName)
{
    // The source name is set before any check, so the error messages of this read and later data()
    // calls name this file.
    m_source = fileName;
    m_entries.clear();
    if (!QFileInfo(fileName).isFile())
        fail(fileName, QStringLiteral("the file does not exist"));
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error));
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        const QString text = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        fail(fileName, QStringLiteral("not a workbook package (%1)").arg(text));
    }
    // MaxEntries counts every entry, directory entries included.
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count > MaxEntries)
        fail(fileName, QStringLiteral("too many entries (%1, at most %2)").arg(count).arg(MaxEntries));
    // Running count of decompressed bytes over all entries.
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0)
            fail(fileName, QStringLiteral("entry %1 cannot be read").arg(i));
        const QString name = QString::fromUtf8(st.name);
        if (!safeEntryName(name))
            fail(fileName, QStringLiteral("the entry name \"%1\" leaves the archive").arg(name));
        // Directory entries hold no data and are not kept.
        if (name.endsWith(QLatin1Char('/')))
            continue;
        // The stated size is only a first check: the reading below counts what really comes out.
        if ((st.valid & ZIP_STAT_SIZE) && qint64(st.size) > MaxTotalSize - total)
            fail(fileName, QStringLiteral("the contents exceed %1 MB when unpacked").arg(MaxTotalSize >> 20));
        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!file)
            fail(fileName, QStringLiteral("the entry \"%1\" cannot be opened (%2)")
                               .arg(name, QString::fromUtf8(zip_strerror(archive.get()))));
        TEntry entry;
        entry.name = name;
        // Each entry is read in 64 KiB pieces.
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
            if (n < 0)
                fail(fileName, QStringLiteral("the entry \"%1\" is damaged (%2)")
                                   .arg(name, QString::fromUtf8(zip_file_strerror(file.get()))));
            if (n == 0)
                break;
            // Counting each piece before it is appended stops a package whose entries unpack to
            // more than their stated size as soon as the limit is passed.
            total += n;
            if (total > MaxTotalSize)
                fail(fileName,
                     QStringLiteral("the contents exceed %1 MB when unpacked").arg(MaxTotalSize >> 20));
            entry.data.append(buffer, int(n));
        }
        m_entries.append(std::move(entry));
    }
}

// Linear search by exact, case-sensitive name; the first match wins.
int TZtXlsxPackage::indexOf(const QString &name) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == name)
            return i;
    return -1;
}

// The returned reference stays valid only until the entry list changes through set or remove.
const QByteArray &TZtXlsxPackage::data(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        fail(m_source, QStringLiteral("the part \"%1\" is missing").arg(name));
    return m_entries[i].data;
}

// Replacing keeps the entry's place in the list; a new entry goes to the end, which is also its
// place in the written archive.
void TZtXlsxPackage::set(const QString &name, const QByteArray &data, bool stored)
{
    const int i = indexOf(name);
    if (i >= 0) {
        m_entries[i].data = data;
        m_entries[i].stored = stored;
        return;
    }
    m_entries.append(TEntry{name, data, stored});
}

void TZtXlsxPackage::remove(const QString &name)
{
    const int i = indexOf(name);
    if (i >= 0)
        m_entries.remove(i);
}

QStringList TZtXlsxPackage::names() const
{
    QStringList list;
    for (const TEntry &e : m_entries)
        list << e.name;
    return list;
}

void TZtXlsxPackage::write(const QString &fileName, int compressionLevel) const
{
    // Every write failure throws with this message prefix, naming the target file.
    auto writeError = [&](const QString &what) {
        throw EZtError(QStringLiteral("The report file \"%1\" cannot be written: %2")
                           .arg(QDir::toNativeSeparators(fileName), what));
    };
    // libzip builds the archive in a temporary folder; the result replaces the target only after
    // the whole archive is complete, so a failed run leaves the previous file as it was.
    QTemporaryDir work;
    if (!work.isValid())
        writeError(work.errorString());
    const QString zipName = work.filePath(QStringLiteral("report.zip"));
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        writeError(QStringLiteral("libzip error %1").arg(error));
    // Until zip_close succeeds, the guard discards the partly built archive on every throw below.
    std::unique_ptr<zip_t, ZipCloser> guard(archive);
    for (const TEntry &e : m_entries) {
        // With a freep argument of 0, libzip does not copy or free the buffer and reads it only
        // when zip_close writes the archive. The entries' data must therefore stay unchanged until
        // then, which the const method keeps.
        zip_source_t *source =
            zip_source_buffer(archive, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        if (!source)
            writeError(QString::fromUtf8(zip_strerror(archive)));
        const zip_int64_t index =
            zip_file_add(archive, e.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The source is freed here only because zip_file_add did not take it over after
            // failing.
            zip_source_free(source);
            writeError(QString::fromUtf8(zip_strerror(archive)));
        }
        // Stored entries skip compression; every other entry is deflated at the given level (1 by
        // default).
        if (e.stored)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        else
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE,
                                     zip_uint32_t(compressionLevel));
    }
    // zip_close writes and frees the archive. On failure the archive stays open, so the guard
    // still has to discard it, and zip_strerror can still read its error.
    if (zip_close(archive) != 0)
        writeError(QString::fromUtf8(zip_strerror(archive)));
    (void)guard.release();

    // Copied in 1 MiB chunks. QSaveFile writes to a temporary file and replaces the target only in
    // commit, so a failure before commit leaves the old target untouched.
    QFile built(zipName);
    if (!built.open(QIODevice::ReadOnly))
        writeError(built.errorString());
    QSaveFile target(fileName);
    if (!target.open(QIODevice::WriteOnly))
        writeError(target.errorString());
    QByteArray chunk;
    while (!(chunk = built.read(1 << 20)).isEmpty())
        if (target.write(chunk) != chunk.size())
            writeError(target.errorString());
    if (!target.commit())
        writeError(target.errorString());
}
