/*
 * Keeps the session in function-local statics handed out by reference, so every caller shares one
 * current user, one system record and one read-only defaults record.
 */
#include "core/app/ZtSession.h"

#include <atomic>

QString ZtProgramTitle()
{
    return QStringLiteral("Quorvel");
}

TRecCurrentUser &ZtCurrentUser()
{
    static TRecCurrentUser user;
    return user;
}

TRecSystem &ZtSystem()
{
    static TRecSystem system;
    return system;
}

const TRecUserDefaults &ZtUserDefaults()
{
    static const TRecUserDefaults defaults;
    return defaults;
}

// MenuStyle is saved before the whole record is replaced by a default one and is written back
// afterwards.
void ZtSessionReset(const QString &applicationTitle)
{
    ZtSystem().ApplicationTitle = applicationTitle;
    ZtSystem().DateOrder = doMDY;
    const QString menuStyle = ZtCurrentUser().MenuStyle;
    ZtCurrentUser() = TRecCurrentUser();
    ZtCurrentUser().MenuStyle = menuStyle;
}

void ZtSetDateOrder(const QString &code)
{
    if (code == QLatin1String("D"))
        ZtSystem().DateOrder = doDMY;
    else if (code == QLatin1String("Y"))
        ZtSystem().DateOrder = doYMD;
    else
        ZtSystem().DateOrder = doMDY;
}

QString ZtDateOrderCode(TZtDateOrder order)
{
    switch (order) {
    case doDMY:
        return QStringLiteral("D");
    case doYMD:
        return QStringLiteral("Y");
    default:
        return QStringLiteral("M");
    }
}

int ZtTempRecordId()
{
    static std::atomic<int> counter{0};
    // Decrements before returning, so the first key is -1; the counter is never reset.
    return --counter;
}

int ZtValidCommentsFontSize(int size)
{
    // For example, 5 and 23 become 10, while 6 and 22 stay as they are.
    return (size < 6 || size > 22) ? 10 : size;
}
