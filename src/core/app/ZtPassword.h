#pragma once

#include <QString>

// Passwords are stored as "pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and hash in base64).
QString ZtHashPassword(const QString &password);
bool ZtVerifyPassword(const QString &password, const QString &stored);
// The automatic first user's password, a build setting.
QString ZtDefaultUserPassword();
