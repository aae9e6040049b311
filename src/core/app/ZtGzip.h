#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

// Packs everything `source` has left to read into `target` as one gzip member (RFC 1952): a header
// with the file-name flag, `modificationTime` (seconds since 1970), extra flags 0 and system byte 0,
// then `fileName` and a zero byte, the raw deflate stream, and CRC-32 and length modulo 2^32 in
// little-endian order. Works in fixed-size chunks, so the input may be far larger than memory.
// `level` is zlib's compression level; -1 is its default (6). Returns the number of bytes read.
// Throws EZtError naming the failing side when reading, compressing or writing fails.
quint64 ZtGzipWrite(QIODevice &source, QIODevice &target, const QByteArray &fileName,
                    quint32 modificationTime, int level = -1);

// A device put between the compressor and the target file; tests use one to make writing fail.
using TZtOutputWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice &file)>;

// The same from one file into a new file, written under a temporary name and renamed when complete,
// so a failure leaves no target file behind and a finished one is on disk.
quint64 ZtGzipFile(const QString &sourceFile, const QString &targetFile, const QByteArray &fileName,
                   quint32 modificationTime, const TZtOutputWrapper &wrapOutput = {}, int level = -1);
