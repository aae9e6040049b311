// Shared by the benchmarks that need the core only: CPU time, statements that must succeed, ranges
// of runs in seconds, and the lookup rows generated lakes point at.
#pragma once

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <algorithm>
#include <stdexcept>
#include <sys/resource.h>

namespace bench {

// CPU seconds (user + system) of this process or of its finished children: on a machine shared
// with other work the wall time says more about the load than about the program.
inline double cpuSeconds(int who = RUSAGE_SELF)
{
    struct rusage u;
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline void execOrThrow(QSqlQuery &q, const QString &sql)
{
    if (!q.exec(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
}

// "min .. max s" of runs in seconds.
inline QString secondsRange(const QList<double> &v, int decimals)
{
    return QStringLiteral("%1 .. %2 s")
        .arg(*std::min_element(v.begin(), v.end()), 0, 'f', decimals)
        .arg(*std::max_element(v.begin(), v.end()), 0, 'f', decimals);
}

// Nine rows in each lake lookup table: countries C1..C9, regions R1..R9, provinces P1..P9, codes
// 01..09 of the two-language tables ("Kind n" / "Tipo n"), and nine data sources.
inline void seedLakeLookups(QSqlQuery &q)
{
    for (int i = 1; i <= 9; ++i) {
        execOrThrow(q, QStringLiteral("INSERT INTO LakeCountry (Code, Description) VALUES ('C%1', 'Country %1')")
                           .arg(i));
        execOrThrow(q, QStringLiteral("INSERT INTO LakeRegion (Code, Description) VALUES ('R%1', 'Region %1')")
                           .arg(i));
        execOrThrow(
            q, QStringLiteral("INSERT INTO LakeProvince (Code, Description) VALUES ('P%1', 'Province %1')").arg(i));
        for (const char *t : {"LakeOrigin", "LakeTipology", "LakeLocation", "LakeGeoSubstrate", "LakeTermedCirc",
                              "LakeTrophicClass"})
            execOrThrow(q, QStringLiteral("INSERT INTO %1 (Code, DescriptionENG, DescriptionITA) VALUES ('0%2', "
                                          "'Kind %2', 'Tipo %2')")
                               .arg(QLatin1String(t))
                               .arg(i));
        execOrThrow(q, QStringLiteral("INSERT INTO DataSource (Source) VALUES ('Source %1')").arg(i));
    }
}

} // namespace bench
