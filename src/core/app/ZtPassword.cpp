/*
 * Stores passwords as PBKDF2-HMAC-SHA256 keys with a fresh 16-byte random salt and 100000
 * iterations. Verification splits the stored text, derives the key again with the salt and
 * iteration count found there, and compares the bytes, so a hash stored with another count still
 * verifies.
 */
#include "core/app/ZtPassword.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kHashBytes);
}
} // namespace

QString ZtHashPassword(const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return QStringList{kScheme, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, kIterations).toBase64())}
        .join(QLatin1Char('$'));
}

bool ZtVerifyPassword(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Text that is not four '$'-separated fields starting with the scheme never matches, and
    // neither does a count that is not a positive integer.
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray actual = derive(password, salt, iterations);
    // Constant-time comparison.
    if (actual.size() != expected.size())
        return false;
    // Each differing byte sets bits in diff, and the loop always visits every byte.
    unsigned char diff = 0;
    for (int i = 0; i < actual.size(); ++i)
        diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}

QString ZtDefaultUserPassword()
{
    // The build must define the macro as a string literal, as QStringLiteral requires.
    return QStringLiteral(QUORVEL_DEFAULT_USER_PASSWORD);
}
