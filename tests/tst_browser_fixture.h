/*
 * Fills a test database with a small, fixed set of browser data by running a list of SQL inserts
 * through the folder's exec, one statement at a time. The caller needs a folder whose tables
 * already exist; the function only adds rows and reads nothing back. The rows give one lake with
 * every field set, one with only a few, and one with no shore zones, so tests can compare full,
 * partial and empty cases against known IDs.
 */
#pragma once

#include "TestProgramFolder.h"

// A small browser database: lookups in both languages, data sources, and
// lake 1 "Garda" (region and province, default photo and map, two shore zones: "North" with a
//   description and surveys 1 (form 2) and 2 (form 1), "South" without description or surveys),
// lake 2 "Iseo" (province only, South bound at 0°30' N, one survey on its shore zone "East"),
// lake 3 "Empty" (no shore zones).
inline void fillBrowserFixture(const TestProgramFolder &folder)
{
    // The order follows the references: lookup codes and data source 7 come before the lake that
    // names them, lakes come before their shore zones, and shore zones come before the surveys and
    // documents that point at them. Lake, shore, survey and document IDs are given explicitly so
    // tests can refer to them by number.
    const char *statements[] = {
        "INSERT INTO LakeRegion (Code, Description) VALUES ('LOM', 'Lombardia')",
        "INSERT INTO LakeProvince (Code, Description) VALUES ('BS', 'Brescia')",
        "INSERT INTO LakeCountry (Code, Description) VALUES ('IT', 'Italia')",
        "INSERT INTO LakeOrigin (Code, DescriptionENG, DescriptionITA) VALUES ('GL', 'Glacial', 'Glaciale')",
        "INSERT INTO DataSource (RecordID, Source) VALUES (7, 'Survey 2020')",
        "INSERT INTO Lake (LakeID, LakeName, Region, Province, Country, Origin, Origin_SourceID, Altitude, "
        "Area, "
        "CatchmentArea, Transparency, LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSec, "
        "LatitudeNorthSuf, "
        "LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSec, LatitudeSouthSuf, LongitudeEastDeg, "
        "LongitudeEastMin, LongitudeEastSec, LongitudeEastSuf, LongitudeWestDeg, LongitudeWestMin, "
        "LongitudeWestSec, LongitudeWestSuf) VALUES (1, 'Garda', 'LOM', 'BS', 'IT', 'GL', 7, 1234, "
        "370000000, "
        "2350.12345, 12.35, 45, 40, 0, '1', 45, 20, 0, '1', 10, 50, 0, '3', 10, 30, 0, '3')",
        "INSERT INTO Lake (LakeID, LakeName, Province, LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSuf, "
        "LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSuf) VALUES (2, 'Iseo', 'BS', 1, 0, '1', 0, 30, "
        "'1')",
        "INSERT INTO Lake (LakeID, LakeName) VALUES (3, 'Empty')",
        "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName, Description) VALUES (1, 1, 'North', 'Rocky "
        "banks')",
        "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName, Description) VALUES (2, 1, 'South', '')",
        "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName) VALUES (3, 2, 'East')",
        "INSERT INTO Survey (SurveyID, LakeID, ShoreID, FormNumber, SurveyDate, Surveyor, Artif, Erbe, "
        "Inter, "
        "Conca, Cann, Arbo, Strad, Eterv, Nigr) VALUES (1, 1, 1, 2, '2023-06-15T00:00:00', 'Rossi', 0.3, "
        "0.1, "
        "0.5, 0.2, 0.1, 0.4, 0.1, 0.3, 0.02)",
        "INSERT INTO Survey (SurveyID, LakeID, ShoreID, FormNumber, SurveyDate, Artif) VALUES (2, 1, 1, 1, "
        "'2023-07-01T00:00:00', 0.1)",
        "INSERT INTO Survey (SurveyID, LakeID, ShoreID, FormNumber, SurveyDate, Artif) VALUES (3, 2, 3, 5, "
        "'2022-05-02T00:00:00', 0.6)",
        "INSERT INTO Document (DocumentID, LakeID, FilePath, FileDescription, DefaultPhoto, DefaultMap) "
        "VALUES "
        "(1, 1, 'Docs/garda.png', 'Photo', 1, 0)",
        "INSERT INTO Document (DocumentID, LakeID, FilePath, FileDescription, DefaultPhoto, DefaultMap) "
        "VALUES "
        "(2, 1, 'Docs/missing-map.png', 'Map', 0, 1)",
    };
    // QLatin1String is enough because every statement is plain ASCII; the loop checks no result,
    // so any failure is reported only in whatever way exec reports it.
    for (const char *sql : statements)
        folder.exec(QLatin1String(sql));
}
