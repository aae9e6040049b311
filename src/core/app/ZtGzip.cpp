/*
 * Streams a file into gzip form. ZtGzipWrite writes the header, feeds the source to a Deflater one
 * fixed-size chunk at a time while keeping the CRC-32 and the length, and ends with the trailer.
 * ZtGzipFile connects a source file to a QSaveFile target, optionally through a wrapper device,
 * and commits only after the whole member is written. Every failure throws EZtError, and Deflater
 * frees zlib's state on every exit.
 */
#include "core/app/ZtGzip.h"

#include "core/data/EZtDataError.h"

#include <QFile>
#include <QSaveFile>
#include <vector>
#include <zlib.h>

namespace {
// Big enough to keep system calls and zlib call overhead out of the picture.
constexpr qint64 kChunk = qint64(1) << 20;

// Header bytes of RFC 1952.
constexpr unsigned char kId1 = 0x1F;
constexpr unsigned char kId2 = 0x8B;
constexpr unsigned char kMethodDeflate = 8;
constexpr unsigned char kFlagName = 0x08;

// write may accept fewer bytes than offered, so the rest is retried. Zero or a negative count is
// taken as failure, so a device that stops accepting data ends the loop.
void writeAll(QIODevice &target, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = target.write(data, size);
        if (written <= 0)
            throw EZtError(QStringLiteral("Cannot write the compressed file: %1").arg(target.errorString()));
        data += written;
        size -= written;
    }
}

// Least significant byte first, as the gzip header and trailer need: 0x12345678 becomes 78 56 34
// 12.
void appendLe32(QByteArray &bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// Owns the deflate state so that every exit path frees it.
class Deflater
{
public:
    // Memory level 8 is zlib's default; a level zlib does not accept makes deflateInit2 fail.
    explicit Deflater(int level)
    {
        // Negative window bits: a raw deflate stream; the gzip framing is ours.
        if (deflateInit2(&m_stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw EZtError(QStringLiteral("Cannot start compression: %1")
                               .arg(QString::fromLatin1(m_stream.msg ? m_stream.msg : "invalid level")));
    }
    ~Deflater() { deflateEnd(&m_stream); }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    // Feeds one chunk (empty and `finish` at the end) and writes whatever deflate produces.
    void feed(const char *data, qint64 size, bool finish, std::vector<char> &out, QIODevice &target)
    {
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        m_stream.avail_in = uInt(size);
        const int flush = finish ? Z_FINISH : Z_NO_FLUSH;
        int rc = Z_OK;
        // The loop repeats while deflate fills the whole output buffer, since more may be pending,
        // and when finishing it repeats until Z_STREAM_END. Z_BUF_ERROR only means that no
        // progress was possible in this call.
        do {
            m_stream.next_out = reinterpret_cast<Bytef *>(out.data());
            m_stream.avail_out = uInt(out.size());
            rc = deflate(&m_stream, flush);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                throw EZtError(QStringLiteral("Compression failed: %1")
                                   .arg(QString::fromLatin1(m_stream.msg ? m_stream.msg : "deflate error")));
            const qint64 produced = qint64(out.size() - m_stream.avail_out);
            // When finishing, a call that reports Z_BUF_ERROR and produces nothing cannot
            // progress; without this check the loop would wait forever for Z_STREAM_END.
            if (finish && rc == Z_BUF_ERROR && produced == 0)
                throw EZtError(QStringLiteral("Compression failed: no progress"));
            writeAll(target, out.data(), produced);
        } while (m_stream.avail_out == 0 || (finish && rc != Z_STREAM_END));
    }

private:
    // Zero-initialised, so zalloc, zfree and opaque are null and zlib uses its own allocator.
    z_stream m_stream{};
};
} // namespace

quint64 ZtGzipWrite(QIODevice &source, QIODevice &target, const QByteArray &fileName,
                    quint32 modificationTime, int level)
{
    // Ten fixed bytes are followed by the name and its zero byte, so "a.db" makes a 15-byte
    // header. The name must hold no zero byte, since the first one ends it.
    QByteArray header;
    header.append(char(kId1)).append(char(kId2)).append(char(kMethodDeflate)).append(char(kFlagName));
    appendLe32(header, modificationTime);
    header.append(char(0)).append(char(0)); // extra flags, operating system
    header.append(fileName).append(char(0));
    writeAll(target, header.constData(), header.size());

    Deflater deflater(level);
    std::vector<char> in(kChunk);
    std::vector<char> out(kChunk);
    uLong crc = crc32(0L, Z_NULL, 0);
    quint64 total = 0;
    for (;;) {
        const qint64 got = source.read(in.data(), kChunk);
        if (got < 0)
            throw EZtError(QStringLiteral("Cannot read the file to compress: %1").arg(source.errorString()));
        if (got == 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef *>(in.data()), uInt(got));
        total += quint64(got);
        deflater.feed(in.data(), got, false, out, target);
    }
    // The closing empty call with Z_FINISH flushes what deflate still holds and ends the stream;
    // the trailer must come after it.
    deflater.feed(nullptr, 0, true, out, target);

    QByteArray trailer;
    appendLe32(trailer, quint32(crc));
    // For example, 5368709120 bytes read are stored as 1073741824, while the returned total keeps
    // the full count.
    appendLe32(trailer, quint32(total & 0xFFFFFFFFu)); // the format keeps the length modulo 2^32
    writeAll(target, trailer.constData(), trailer.size());
    return total;
}

quint64 ZtGzipFile(const QString &sourceFile, const QString &targetFile, const QByteArray &fileName,
                   quint32 modificationTime, const TZtOutputWrapper &wrapOutput, int level)
{
    QFile source(sourceFile);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EZtError(QStringLiteral("Cannot open %1: %2").arg(sourceFile, source.errorString()));
    // Never a truncated file under the real name: a later pruning would keep it as the newest.
    QSaveFile target(targetFile);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EZtError(QStringLiteral("Cannot create %1: %2").arg(targetFile, target.errorString()));
    quint64 total = 0;
    // A wrapper that returns no device throws. The wrapped device is destroyed at the end of this
    // branch, before commit() runs.
    if (wrapOutput) {
        const std::unique_ptr<QIODevice> wrapped = wrapOutput(target);
        if (!wrapped)
            throw EZtError(QStringLiteral("Cannot write %1: no output device").arg(targetFile));
        total = ZtGzipWrite(source, *wrapped, fileName, modificationTime, level);
    } else {
        total = ZtGzipWrite(source, target, fileName, modificationTime, level);
    }
    // commit() renames the temporary file onto the target name; if it fails, nothing appears under
    // that name.
    if (!target.commit())
        throw EZtError(QStringLiteral("Cannot write %1: %2").arg(targetFile, target.errorString()));
    return total;
}
