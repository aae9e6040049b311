#pragma once

#include <QString>

// The shore name, then " - " and the description when there is one.
QString ZtShoreNameDesc(const QString &name, const QString &description);
