#include "core/browser/ZtBrowserFields.h"

QString ZtShoreNameDesc(const QString &name, const QString &description)
{
    return description.isEmpty() ? name : name + QStringLiteral(" - ") + description;
}
