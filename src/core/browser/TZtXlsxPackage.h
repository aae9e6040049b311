#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The parts of a workbook package (a zip archive) read into memory. A template is untrusted: the
// number of entries and the decompressed size are bounded, and names leaving the archive
// (absolute, "..", drive letters, backslashes) are refused. Failures raise EZtError naming the file.
class TZtXlsxPackage
{
public:
    static constexpr int MaxEntries = 4000;
    static constexpr qint64 MaxTotalSize = 256LL * 1024 * 1024;

    struct TEntry
    {
        QString name;
        QByteArray data;
        bool stored = false; // written without compression (already compressed data)
    };

    void read(const QString &fileName);
    // Writes every entry to a new archive and replaces the file only when all went well.
    void write(const QString &fileName, int compressionLevel = 1) const;

    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    // The entry's contents; raises when the entry is missing.
    const QByteArray &data(const QString &name) const;
    // Sets an entry's contents; `stored` ones (pictures) are written without compression.
    void set(const QString &name, const QByteArray &data, bool stored = false);
    void remove(const QString &name);
    QStringList names() const;
    QString sourceName() const { return m_source; }

    // True when a name stays inside the archive.
    static bool safeEntryName(const QString &name);

private:
    int indexOf(const QString &name) const;

    QString m_source;
    QVector<TEntry> m_entries;
};
