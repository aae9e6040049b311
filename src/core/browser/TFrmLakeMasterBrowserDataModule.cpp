/*
 * Serves the lake browser's data from the main connection. OpenAll recreates two temporary views:
 * one adds lookup descriptions and coordinate text and values to each lake, the other lists every
 * shore zone with its surveys. QryLake and QrySurvey read from these views, so OpenAll must run
 * before a lake is opened. OpenLake reopens the per-lake queries, and the accessors read the
 * current lake row. ReadSurveyValues, ShoreLake and SurveyLakeAndShore each open, read and close a
 * keyed query. GatherSurveyResults fills m_results from QrySurvey, and LookupResult reads them
 * back.
 */
#include "core/browser/TFrmLakeMasterBrowserDataModule.h"

#include "core/browser/ZtBrowserFields.h"

#include "core/app/ZtConvert.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/forms/ZtGridFormats.h"
#include "core/localization/ZtLocalize.h"

#include <QStringList>

namespace {

// Lookup descriptions of the lake: field, lookup table, key field, bilingual.
struct LookupDef
{
    const char *field;
    const char *table;
    const char *key;
    bool bilingual;
};
// Each entry becomes one view column, or an ENG and an ITA column when it is bilingual; three
// plain and six bilingual entries give 15 columns.
constexpr LookupDef kLookups[] = {
    {"LKUPCountry", "LakeCountry", "Country", false},
    {"LKUPRegion", "LakeRegion", "Region", false},
    {"LKUPProvince", "LakeProvince", "Province", false},
    {"LKUPOrigin", "LakeOrigin", "Origin", true},
    {"LKUPTipology", "LakeTipology", "Tipology", true},
    {"LKUPLocation", "LakeLocation", "Location", true},
    {"LKUPGeoSubstrate", "LakeGeoSubstrate", "Substrate", true},
    {"LKUPTermedCirc", "LakeTermedCirc", "TermedCirculation", true},
    {"LKUPTrophicClass", "LakeTrophicClass", "TrophicClass", true},
};

// Coordinate text fields and the bound they show.
constexpr std::pair<const char *, const char *> kBounds[] = {
    {"CALCLatitudeS", "LatitudeSouth"},
    {"CALCLongitudeW", "LongitudeWest"},
    {"CALCLatitudeN", "LatitudeNorth"},
    {"CALCLongitudeE", "LongitudeEast"},
};

QString lakeViewSql()
{
    // Scalar look-ups rather than joins: a code entered twice in a lookup table must not
    // duplicate lakes. Both languages are kept; the reader picks one.
    QStringList cols{QStringLiteral("L.*")};
    for (const LookupDef &d : kLookups) {
        // For LKUPCountry this gives "(SELECT MIN(T.Description) FROM LakeCountry AS T WHERE
        // T.Code = L.Country) AS LKUPCountry". MIN picks one description when a code repeats and
        // gives NULL when the code is missing.
        const QString look = QStringLiteral("(SELECT MIN(T.%1) FROM %2 AS T WHERE T.Code = L.%3)");
        if (d.bilingual) {
            // Bilingual columns are named by appending the language, as in LKUPOriginENG and
            // LKUPOriginITA; lakeValue depends on these suffixes.
            cols << look.arg(QStringLiteral("DescriptionENG"), QLatin1String(d.table), QLatin1String(d.key)) +
                        QStringLiteral(" AS ") + QLatin1String(d.field) + QStringLiteral("ENG");
            cols << look.arg(QStringLiteral("DescriptionITA"), QLatin1String(d.table), QLatin1String(d.key)) +
                        QStringLiteral(" AS ") + QLatin1String(d.field) + QStringLiteral("ITA");
        } else {
            cols << look.arg(QStringLiteral("Description"), QLatin1String(d.table), QLatin1String(d.key)) +
                        QStringLiteral(" AS ") + QLatin1String(d.field);
        }
    }
    // The four bounds as text (filtered and sorted like stored text) and as their signed value in
    // degrees (South and West below zero; none when the bound is missing), which the grid sorts by.
    for (const auto &[field, bound] : kBounds) {
        const QString b = QLatin1String(bound);
        // For CALCLatitudeS, the lake's LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSec and
        // LatitudeSouthSuf columns are passed.
        cols << QStringLiteral("ZtCoordText(L.%1Deg, L.%1Min, L.%1Sec, L.%1Suf, 0) AS %2")
                    .arg(b, QLatin1String(field));
        // The value column takes the text column's name plus "Value", as in CALCLatitudeSValue.
        cols << ZtCoordValueSql(QStringLiteral("L"), b) +
                    QStringLiteral(" AS %1Value").arg(QLatin1String(field));
    }
    return QStringLiteral("CREATE TEMP VIEW %1 AS SELECT %2 FROM Lake AS L")
        .arg(QLatin1String(TFrmLakeMasterBrowserDataModule::LakeView), cols.join(QStringLiteral(", ")));
}

// A shore zone 7 with no survey gets RowKey -7. ShoreGroupData is the name, or the name, " - " and
// the description: "North" with "reeds" gives "North - reeds", with an empty description just
// "North", and a null name counts as empty.
QString surveyViewSql()
{
    // Every shore zone of a lake with its surveys, and once without when it has none; such a
    // row's key is the negated ShoreID so that every row has one. The join names the lake too,
    // so that the survey index serves it.
    return QStringLiteral(
               "CREATE TEMP VIEW %1 AS SELECT COALESCE(S.SurveyID, -Z.ShoreID) AS RowKey, "
               "Z.ShoreID, Z.LakeID, Z.ShoreName, Z.Description, Z.IdentificationDate, "
               "Z.LatitudeSouthDeg, Z.LatitudeSouthMin, Z.LatitudeSouthSec, Z.LatitudeSouthSuf, "
               "Z.LongitudeWestDeg, Z.LongitudeWestMin, Z.LongitudeWestSec, Z.LongitudeWestSuf, "
               "Z.LatitudeNorthDeg, Z.LatitudeNorthMin, Z.LatitudeNorthSec, Z.LatitudeNorthSuf, "
               "Z.LongitudeEastDeg, Z.LongitudeEastMin, Z.LongitudeEastSec, Z.LongitudeEastSuf, "
               "S.SurveyID, S.FormNumber, S.SurveyDate, S.Surveyor, S.Arbo, S.Arbu, S.Cann, S.Erbe, S.Nudo, "
               "S.Igro, S.Nigr, S.Esot, S.Ampie, S.Co_va, S.Co_cb, S.Co_ca, S.Inter, S.Tipol, S.Usete, "
               "S.Strad, "
               "S.Ferro, S.Parch, S.Strut, S.Pende, S.Concp, S.Conca, S.Conve, S.Compl, S.Artif, S.Canal, "
               "S.Eterv, S.Val, S.IFP, S.IFP_leaf, S.IFP_score, S.IFP_Pc1, S.IFP_Pc2, S.IFP_Pc3, S.IFP_Pc4, "
               "S.IFP_Pc5, "
               "CASE WHEN Z.Description IS NULL OR Z.Description = '' THEN COALESCE(Z.ShoreName, '') "
               "ELSE COALESCE(Z.ShoreName, '') || ' - ' || Z.Description END AS ShoreGroupData "
               "FROM ShoreZone AS Z LEFT JOIN Survey AS S ON S.LakeID = Z.LakeID AND S.ShoreID = Z.ShoreID")
        .arg(QLatin1String(TFrmLakeMasterBrowserDataModule::SurveyView));
}

// Each pair in kZtLakeSourceFields adds a column holding the DataSource text whose RecordID is in
// the named key column, or NULL when there is none. The query returns the single lake row given by
// :LakeID.
QString lakeRecordSql()
{
    QStringList cols{QStringLiteral("V.*")};
    for (const auto &[field, key] : kZtLakeSourceFields)
        cols << QStringLiteral("(SELECT D.Source FROM DataSource AS D WHERE D.RecordID = V.%1) AS %2")
                    .arg(QLatin1String(key), QLatin1String(field));
    return QStringLiteral("SELECT %1 FROM %2 AS V WHERE V.LakeID = :LakeID")
        .arg(cols.join(QStringLiteral(", ")), QLatin1String(TFrmLakeMasterBrowserDataModule::LakeView));
}

} // namespace

TFrmLakeMasterBrowserDataModule::TFrmLakeMasterBrowserDataModule(QObject *owner)
    : QObject(owner), m_connection(ZtMainDataModule()->ADOConnMain)
{
    setObjectName(QStringLiteral("FrmLakeMasterBrowserDataModule"));
    // Every query shares the module's connection and has the module as its parent.
    auto query = [this](const char *name, const QString &sql) {
        return new TZtQuery(m_connection, QLatin1String(name), this, sql);
    };
    QryLake = query("QryLake", lakeRecordSql());
    QryDocs = query("QryDocs",
                    QStringLiteral("SELECT DocumentID, LakeID, FilePath, FileDescription, DefaultPhoto, "
                                   "DefaultMap, CreateID, CreateDate, ChangeID, ChangeDate FROM Document "
                                   "WHERE LakeID = :LakeID ORDER BY FilePath"));
    QryDocPhoto =
        query("QryDocPhoto", QStringLiteral("SELECT FilePath FROM Document WHERE LakeID = :LakeID AND "
                                            "DefaultPhoto = 1 ORDER BY DocumentID"));
    QryDocMap = query("QryDocMap", QStringLiteral("SELECT FilePath FROM Document WHERE LakeID = :LakeID AND "
                                                  "DefaultMap = 1 ORDER BY DocumentID"));
    QrySurvey =
        query("QrySurvey", QStringLiteral("SELECT * FROM %1 WHERE LakeID = :LakeID ORDER BY ShoreGroupData, "
                                          "ShoreID, FormNumber, SurveyID")
                               .arg(QLatin1String(SurveyView)));
    // The column list comes from treeParameters, so QrySurveyValues reads SurveyID and then the
    // nine parameters in that order.
    QStringList params;
    for (const char *p : treeParameters())
        params << QLatin1String(p);
    QrySurveyValues =
        query("QrySurveyValues", QStringLiteral("SELECT SurveyID, %1 FROM Survey WHERE SurveyID = "
                                                ":ASurveyID")
                                     .arg(params.join(QStringLiteral(", "))));
    // SHOREZONE and SURVEY reach ShoreZone and Survey because SQLite table names ignore case.
    QryShoreLake =
        query("QryShoreLake", QStringLiteral("SELECT LakeID FROM SHOREZONE WHERE ( ShoreID = :AShoreID )"));
    QrySurveyKeys =
        query("QrySurveyKeys",
              QStringLiteral("SELECT LakeID, ShoreID FROM SURVEY WHERE ( SurveyID = :ASurveyID )"));
}

TFrmLakeMasterBrowserDataModule::~TFrmLakeMasterBrowserDataModule()
{
    for (TZtQuery *q :
         {QryLake, QryDocs, QryDocPhoto, QryDocMap, QrySurvey, QrySurveyValues, QryShoreLake, QrySurveyKeys})
        if (q->active())
            ZtDataClose(*q);
}

// The order fixes each value's index in the arrays filled by ReadSurveyValues and
// GatherSurveyResults and passed to the compute callback; reordering changes what each index
// means.
const std::array<const char *, 9> &TFrmLakeMasterBrowserDataModule::treeParameters()
{
    static const std::array<const char *, 9> names = {"Artif", "Erbe",  "Inter", "Conca", "Cann",
                                                      "Arbo",  "Strad", "Eterv", "Nigr"};
    return names;
}

void TFrmLakeMasterBrowserDataModule::OpenAll()
{
    // The views live on the connection; a reconnect (after a backup) needs them again.
    TZtQuery ddl(m_connection, QStringLiteral("QryViews"), nullptr);
    // The views are dropped first because creating a view that already exists fails, which happens
    // when OpenAll runs a second time on the same connection.
    for (const char *view : {LakeView, SurveyView}) {
        ddl.setSql(QStringLiteral("DROP VIEW IF EXISTS %1").arg(QLatin1String(view)));
        ZtDataQuery(dmExecSql, ZtDataTableName(dtLakeMaster), ddl, rmDialogRaise);
    }
    ddl.setSql(lakeViewSql());
    ZtDataQuery(dmExecSql, ZtDataTableName(dtLakeMaster), ddl, rmDialogRaise);
    ddl.setSql(surveyViewSql());
    ZtDataQuery(dmExecSql, ZtDataTableName(dtSurveyMaster), ddl, rmDialogRaise);
    // Nothing is read yet: the grids read their rows as they show them. Reading one (absent) lake
    // proves every table and lookup of the views.
    OpenLake(0);
}

void TFrmLakeMasterBrowserDataModule::OpenLake(int lakeId)
{
    m_lakeId = lakeId;
    // Each query is closed before its parameter changes, then reopened through ZtDataTable with
    // the table number it reads.
    auto reopen = [lakeId](TZtQuery *q, int tableNo) {
        q->close();
        q->setParam(QStringLiteral("LakeID"), lakeId);
        ZtDataTable(dmOpen, tableNo, *q, rmDialogRaise);
    };
    reopen(QryDocs, dtLakeDocument);
    reopen(QryLake, dtLakeMaster);
    reopen(QryDocPhoto, dtLakeDocument);
    reopen(QryDocMap, dtLakeDocument);
    reopen(QrySurvey, dtSurveyMaster);
}

bool TFrmLakeMasterBrowserDataModule::lakeFound() const
{
    return QryLake->active() && !QryLake->isEmpty();
}

QVariant TFrmLakeMasterBrowserDataModule::lakeValue(const QString &field) const
{
    // Without a current lake, every field reads as null.
    if (!lakeFound())
        return {};
    // The CALC coordinate names are matched first, case-insensitively. They are rebuilt from the
    // stored degree, minute, second and suffix with ZtDmsToStr, not read from the view's text
    // column.
    for (const auto &[calc, bound] : kBounds)
        if (field.compare(QLatin1String(calc), Qt::CaseInsensitive) == 0) {
            const TZtCoordinate b = lakeBound(QLatin1String(bound));
            return ZtDmsToStr(int(b.Deg), int(b.Min), b.Sec, b.Suf);
        }
    // A bilingual lookup name gets the language suffix: LKUPOrigin reads LKUPOriginENG in English
    // and LKUPOriginITA otherwise.
    for (const LookupDef &d : kLookups)
        if (d.bilingual && field.compare(QLatin1String(d.field), Qt::CaseInsensitive) == 0)
            return QryLake->value(field +
                                  (ZtLanguageIsEnglish() ? QStringLiteral("ENG") : QStringLiteral("ITA")));
    // A name the query does not have gives null instead of reaching value().
    if (!QryLake->hasField(field))
        return {};
    return QryLake->value(field);
}

QString TFrmLakeMasterBrowserDataModule::lakeInformation() const
{
    const QString region = ZtFieldToStr(lakeValue(QStringLiteral("LKUPRegion")));
    const QString province = ZtFieldToStr(lakeValue(QStringLiteral("LKUPProvince")));
    // "A" and "B" give "A | B"; when either is empty the separator is left out, so "A" alone gives
    // "A".
    return region + (!region.isEmpty() && !province.isEmpty() ? QStringLiteral(" | ") : QString()) + province;
}

TZtCoordinate TFrmLakeMasterBrowserDataModule::lakeBound(const QString &prefix) const
{
    TZtCoordinate b;
    if (!lakeFound())
        return b;
    // Reads the prefix plus Deg, Min, Sec and Suf, as in LatitudeNorthDeg, and trims the suffix.
    b.Deg = ZtFieldToInt(QryLake->value(prefix + QStringLiteral("Deg")));
    b.Min = ZtFieldToInt(QryLake->value(prefix + QStringLiteral("Min")));
    b.Sec = ZtFieldToFloat(QryLake->value(prefix + QStringLiteral("Sec")));
    b.Suf = ZtFieldToStr(QryLake->value(prefix + QStringLiteral("Suf"))).trimmed();
    return b;
}

TZtLakeCentre TFrmLakeMasterBrowserDataModule::lakeCentre(bool roundSeconds) const
{
    const TZtLakeBounds bounds{
        lakeBound(QStringLiteral("LatitudeNorth")), lakeBound(QStringLiteral("LatitudeSouth")),
        lakeBound(QStringLiteral("LongitudeEast")), lakeBound(QStringLiteral("LongitudeWest"))};
    return ZtLakeCentre(bounds, roundSeconds ? cvDisplay : cvMap);
}

QString TFrmLakeMasterBrowserDataModule::defaultPhotoPath() const
{
    // When several documents are flagged, the one with the lowest DocumentID wins because the
    // query orders by it; none gives an empty text.
    return QryDocPhoto->active() && !QryDocPhoto->isEmpty()
               ? ZtFieldToStr(QryDocPhoto->value(QStringLiteral("FilePath")))
               : QString();
}

QString TFrmLakeMasterBrowserDataModule::defaultMapPath() const
{
    return QryDocMap->active() && !QryDocMap->isEmpty()
               ? ZtFieldToStr(QryDocMap->value(QStringLiteral("FilePath")))
               : QString();
}

bool TFrmLakeMasterBrowserDataModule::ReadSurveyValues(int surveyId, std::array<double, 9> &values)
{
    QrySurveyValues->close();
    QrySurveyValues->setParam(QStringLiteral("ASurveyID"), surveyId);
    ZtDataTable(dmOpen, dtSurveyMaster, *QrySurveyValues, rmDialogRaise);
    // When no survey matches, `values` keeps what the caller passed. The query is closed either
    // way, so the next call starts fresh.
    const bool found = !QrySurveyValues->isEmpty();
    if (found)
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = ZtFieldToFloat(QrySurveyValues->value(QLatin1String(treeParameters()[i])));
    QrySurveyValues->close();
    return found;
}

int TFrmLakeMasterBrowserDataModule::ShoreLake(int shoreId)
{
    QryShoreLake->close();
    QryShoreLake->setParam(QStringLiteral("AShoreID"), shoreId);
    ZtDataTable(dmOpen, dtShorezoneMaster, *QryShoreLake, rmDialogRaise);
    // 0 when the shore zone does not exist.
    const int lake =
        QryShoreLake->isEmpty() ? 0 : ZtFieldToInt(QryShoreLake->value(QStringLiteral("LakeID")));
    QryShoreLake->close();
    return lake;
}

std::pair<int, int> TFrmLakeMasterBrowserDataModule::SurveyLakeAndShore(int surveyId)
{
    QrySurveyKeys->close();
    QrySurveyKeys->setParam(QStringLiteral("ASurveyID"), surveyId);
    ZtDataTable(dmOpen, dtSurveyMaster, *QrySurveyKeys, rmDialogRaise);
    // {0, 0} when the survey does not exist.
    std::pair<int, int> keys{0, 0};
    if (!QrySurveyKeys->isEmpty())
        keys = {ZtFieldToInt(QrySurveyKeys->value(QStringLiteral("LakeID"))),
                ZtFieldToInt(QrySurveyKeys->value(QStringLiteral("ShoreID")))};
    QrySurveyKeys->close();
    return keys;
}

void TFrmLakeMasterBrowserDataModule::GatherSurveyResults(const TComputeResult &compute, int onlySurveyId)
{
    // m_lastLookup points into m_results, so it is cleared along with it; an inactive QrySurvey
    // leaves both empty.
    m_results.clear();
    m_lastLookup = nullptr;
    if (!QrySurvey->active())
        return;
    // Walks from the cursor's current row to the end, then moves back to the first row.
    for (; !QrySurvey->eof(); QrySurvey->next()) {
        // An onlySurveyId above zero limits the pass to that survey; zero or less computes all of
        // them.
        const int surveyId = ZtFieldToInt(QrySurvey->value(QStringLiteral("SurveyID")));
        // A shore zone without survey has nothing to compute: its row gets no result.
        if (surveyId <= 0 || (onlySurveyId > 0 && surveyId != onlySurveyId))
            continue;
        std::array<double, 9> values{};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = ZtFieldToFloat(QrySurvey->value(QLatin1String(treeParameters()[i])));
        // Keyed by the survey number as decimal text, the same key LookupResult builds.
        m_results.getOrAdd(QString::number(surveyId)) = compute(values);
    }
    QrySurvey->first();
}

const TSurveyResult *TFrmLakeMasterBrowserDataModule::LookupResult(int surveyId)
{
    // A non-positive id, or one without a result, gives null; the answer is also kept in
    // m_lastLookup until the next GatherSurveyResults.
    m_lastLookup = surveyId > 0 ? m_results.find(QString::number(surveyId)) : nullptr;
    return m_lastLookup;
}
