#include "core/localization/TValidMessage.h"

#include "core/localization/ZtCode.h"

QString ZtValidMessageName(TValidMessage message)
{
    // The code table lists the names in enumeration order.
    const auto rows = ZtCodeRows(ZtCode_VAL_MESSAGES);
    const int i = int(message);
    if (i < 0 || i >= int(rows.size()))
        return QString::number(i);
    return QString::fromUtf8(rows[i].code);
}
