/*
 * Builds the in-memory tables a lake report reads, and answers its variables and tree images. load
 * fills TblMain with the lakes, their lookup descriptions in the session language and their
 * coordinate texts, then adds master and detail tables for the chosen report kind, linked by key
 * columns. For the tree diagram, gatherResults runs the caller's computation over every survey row
 * of QrySurvey. While printing, current and unresolved set the QrySurvey row whose stored result
 * the Result_Obj variables and the TreeImage field show. load must run before table, gatherResults
 * or any lookup of results.
 */
#include "core/browser/TZtLakeReportData.h"

#include "core/app/ZtConvert.h"
#include "core/browser/TFrmLakeMasterBrowserDataModule.h"
#include "core/browser/ZtBrowserFields.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"

#include "core/localization/ZtLocalize.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// code is the indicator or group code; label and unit are report variable names, and an empty unit
// means the indicator has no unit variable.
struct TIndicatorVariable
{
    const char *code;
    const char *label;
    const char *unit;
};

// Label and unit variables with their indicator or group codes.
const TIndicatorVariable kIndicatorVariables[] = {
    {"010100", "Lake_Grp_GenIden", ""},
    {"010101", "Lake_Fld_LakeName", ""},
    {"010102", "Lake_Fld_ExtraID", ""},
    {"010103", "Lake_Fld_Country", ""},
    {"010104", "Lake_Fld_Region", ""},
    {"010105", "Lake_Fld_Province", ""},
    {"010200", "Lake_Grp_GenTopo", ""},
    {"010201", "Lake_Fld_Origin", ""},
    {"010202", "Lake_Fld_Tipology", ""},
    {"010203", "Lake_Fld_Location", ""},
    {"010204", "Lake_Fld_LatS", "Lake_UoM_LatS"},
    {"010205", "Lake_Fld_LatSDeg", ""},
    {"010206", "Lake_Fld_LatSMin", ""},
    {"010207", "Lake_Fld_LatSSec", ""},
    {"010208", "Lake_Fld_LatSSuf", ""},
    {"010209", "Lake_Fld_LonW", "Lake_UoM_LonW"},
    {"010210", "Lake_Fld_LonWDeg", ""},
    {"010211", "Lake_Fld_LonWMin", ""},
    {"010212", "Lake_Fld_LonWSec", ""},
    {"010213", "Lake_Fld_LonWSuf", ""},
    {"010214", "Lake_Fld_LatN", "Lake_UoM_LatN"},
    {"010215", "Lake_Fld_LatNDeg", ""},
    {"010216", "Lake_Fld_LatNMin", ""},
    {"010217", "Lake_Fld_LatNSec", ""},
    {"010218", "Lake_Fld_LatNSuf", ""},
    {"010219", "Lake_Fld_LonE", "Lake_UoM_LonE"},
    {"010220", "Lake_Fld_LonEDeg", ""},
    {"010221", "Lake_Fld_LonEMin", ""},
    {"010222", "Lake_Fld_LonESec", ""},
    {"010223", "Lake_Fld_LonESuf", ""},
    {"010224", "Lake_Fld_Altitude", "Lake_UoM_Altitude"},
    {"010225", "Lake_Fld_CatchAlt", "Lake_UoM_CatchAlt"},
    {"010300", "Lake_Grp_GenMorf", ""},
    {"010301", "Lake_Fld_CatchArea", "Lake_UoM_CatchArea"},
    {"010302", "Lake_Fld_BankSlope", "Lake_UoM_BankSlope"},
    {"010303", "Lake_Fld_ShoreLen", "Lake_UoM_ShoreLen"},
    {"010304", "Lake_Fld_Area", "Lake_UoM_Area"},
    {"010305", "Lake_Fld_Volume", "Lake_UoM_Volume"},
    {"010306", "Lake_Fld_DepthMax", "Lake_UoM_DepthMax"},
    {"010307", "Lake_Fld_DepthAvg", "Lake_UoM_DepthAvg"},
    {"010308", "Lake_Fld_RetenTime", "Lake_UoM_RetenTime"},
    {"010309", "Lake_Fld_Discharge", "Lake_UoM_Discharge"},
    {"010310", "Lake_Fld_CALARatio", "Lake_UoM_CALARatio"},
    {"010311", "Lake_Fld_VariLevel", "Lake_UoM_VariLevel"},
    {"010400", "Lake_Grp_GenClim", ""},
    {"010401", "Lake_Fld_RainFall", "Lake_UoM_RainFall"},
    {"010402", "Lake_Fld_TmpMaxJan", "Lake_UoM_TmpMaxJan"},
    {"010403", "Lake_Fld_TmpMaxJul", "Lake_UoM_TmpMaxJul"},
    {"010404", "Lake_Fld_Substrate", ""},
    {"010500", "Lake_Grp_GenDiv", ""},
    {"010501", "Lake_Fld_TermCircu", ""},
    {"010502", "Lake_Fld_Transpare", "Lake_UoM_Transpare"},
    {"010503", "Lake_Fld_TropClass", ""},
    {"010600", "Lake_Grp_GenNote", ""},
    {"010601", "Lake_Fld_Notes", ""},
    {"020101", "Shore_Fld_ShoreName", ""},
    {"030101", "Survey_Fld_FormNumber", ""},
    {"030102", "Survey_Fld_SurveyDate", ""},
    {"030103", "Survey_Fld_Surveyor", ""},
    {"040101", "Survey_Fld_Arbo", ""},
    {"040102", "Survey_Fld_Arbu", ""},
    {"040103", "Survey_Fld_Cann", ""},
    {"040104", "Survey_Fld_Erbe", ""},
    {"040105", "Survey_Fld_Nudo", ""},
    {"040201", "Survey_Fld_Igro", ""},
    {"040202", "Survey_Fld_Nigr", ""},
    {"040203", "Survey_Fld_Esot", ""},
    {"040301", "Survey_Fld_Ampie", ""},
    {"040401", "Survey_Fld_Co_va", ""},
    {"040402", "Survey_Fld_Co_cb", ""},
    {"040403", "Survey_Fld_Co_ca", ""},
    {"040501", "Survey_Fld_Inter", ""},
    {"040601", "Survey_Fld_Tipol", ""},
    {"050101", "Survey_Fld_Usete", ""},
    {"050201", "Survey_Fld_Strad", ""},
    {"050202", "Survey_Fld_Ferro", ""},
    {"050203", "Survey_Fld_Parch", ""},
    {"050301", "Survey_Fld_Strut", ""},
    {"050401", "Survey_Fld_Pende", ""},
    {"050402", "Survey_Fld_Concp", ""},
    {"050403", "Survey_Fld_Conca", ""},
    {"050404", "Survey_Fld_Conve", ""},
    {"050405", "Survey_Fld_Compl", ""},
    {"050406", "Survey_Fld_Artif", ""},
    {"050407", "Survey_Fld_Canal", ""},
    {"050408", "Survey_Fld_Eterv", ""},
    {"060101", "Survey_Fld_Val", ""},
    {"070101", "Survey_Fld_IFP", ""},
    {"070102", "Survey_Fld_IFP_leaf", ""},
    {"070103", "Survey_Fld_IFP_score", ""},
    {"070104", "Survey_Fld_IFP_Pc1", ""},
    {"070105", "Survey_Fld_IFP_Pc2", ""},
    {"070106", "Survey_Fld_IFP_Pc3", ""},
    {"070107", "Survey_Fld_IFP_Pc4", ""},
    {"070108", "Survey_Fld_IFP_Pc5", ""},
};

// Indexed by report kind in templateName; tempFileName indexes kTempFiles with the same kind, so
// the two arrays correspond entry by entry.
const char *const kTemplates[] = {"LakeListReportTemplate", "LakeDataReportTemplate",
                                  "SurveyZoneReportTemplate", "SurveyDateReportTemplate",
                                  "TreeDiagramReportTemplate"};
const char *const kTempFiles[] = {"LakeListReportTempFile", "LakeDataReportTempFile",
                                  "SurveyZoneReportTempFile", "SurveyDateReportTempFile",
                                  "TreeDiagramReportTempFile"};

// Bilingual lookups of the lake: field name, lookup table, key field of the lake.
const char *const kBilingual[][3] = {
    {"LKUPOrigin", "LakeOrigin", "Origin"},
    {"LKUPTipology", "LakeTipology", "Tipology"},
    {"LKUPLocation", "LakeLocation", "Location"},
    {"LKUPGeoSubstrate", "LakeGeoSubstrate", "Substrate"},
    {"LKUPTermedCirc", "LakeTermedCirc", "TermedCirculation"},
    {"LKUPTrophicClass", "LakeTrophicClass", "TrophicClass"},
};

// Select list shared by the survey detail queries and the tree diagram query; gatherResults finds
// the tree parameters in QrySurvey by column name, so they have to come from this list.
const char *const kSurveyFields =
    "S.SurveyID, S.FormNumber, S.SurveyDate, S.Surveyor, S.Arbo, S.Arbu, S.Cann, S.Erbe, S.Nudo, S.Igro, "
    "S.Nigr, "
    "S.Esot, S.Ampie, S.Co_va, S.Co_cb, S.Co_ca, S.Inter, S.Tipol, S.Usete, S.Strad, S.Ferro, S.Parch, "
    "S.Strut, "
    "S.Pende, S.Concp, S.Conca, S.Conve, S.Compl, S.Artif, S.Canal, S.Eterv, S.Val, S.IFP, S.IFP_leaf, "
    "S.IFP_score, S.IFP_Pc1, S.IFP_Pc2, S.IFP_Pc3, S.IFP_Pc4, S.IFP_Pc5";

// Only the tree diagram query selects these shore zone coordinates.
const char *const kZoneCoordinates =
    "Z.LatitudeSouthDeg, Z.LatitudeSouthMin, Z.LatitudeSouthSec, Z.LatitudeSouthSuf, Z.LongitudeWestDeg, "
    "Z.LongitudeWestMin, Z.LongitudeWestSec, Z.LongitudeWestSuf, Z.LatitudeNorthDeg, Z.LatitudeNorthMin, "
    "Z.LatitudeNorthSec, Z.LatitudeNorthSuf, Z.LongitudeEastDeg, Z.LongitudeEastMin, Z.LongitudeEastSec, "
    "Z.LongitudeEastSuf";

// Case-insensitive suffix test: "SurveyDate" and "IdentificationDate" match, "Dates" does not.
bool isDateField(const QString &name)
{
    return name.endsWith(QLatin1String("Date"), Qt::CaseInsensitive);
}

// Appends a computed column filled by a rule over each row.
template <typename F> void addColumn(TZtReportTable &t, const QString &name, F rule)
{
    // The name goes in first so its index equals the old column count, the position where each row
    // gets its new value; rows must be as long as the column list beforehand.
    t.columns << name;
    for (auto &row : t.rows)
        row.append(rule(row));
}

} // namespace

// results is not owned and may be null; then currentResult always returns null.
TZtLakeReportData::TZtLakeReportData(const TZtLakeReportOptions &options, const TSurveyResults *results)
    : m_options(options), m_results(results)
{}

// Any kind outside 0 to 4 gives an empty name.
QString TZtLakeReportData::templateName(int kind)
{
    return kind >= 0 && kind <= 4 ? QString::fromLatin1(kTemplates[kind]) : QString();
}

QString TZtLakeReportData::tempFileName(int kind)
{
    return kind >= 0 && kind <= 4 ? QString::fromLatin1(kTempFiles[kind]) : QString();
}

// Lists every name variable answers: the header variables, each indicator label followed by its
// unit when it has one, then the result headers and result values.
QStringList TZtLakeReportData::variableNames()
{
    QStringList names = {QStringLiteral("Report_Title"), QStringLiteral("Report_Date_Label"),
                         QStringLiteral("Report_Date")};
    for (const auto &v : kIndicatorVariables) {
        names << QString::fromLatin1(v.label);
        if (*v.unit)
            names << QString::fromLatin1(v.unit);
    }
    names << QStringLiteral("Result_Hdr_Parameters") << QStringLiteral("Result_Hdr_Probability");
    for (int i = 1; i <= 5; ++i)
        names << QStringLiteral("Result_Hdr_Prob%1").arg(i);
    names << QStringLiteral("Result_Hdr_Leaf") << QStringLiteral("Result_Hdr_Class")
          << QStringLiteral("Result_Hdr_Points");
    for (int i = 1; i <= 5; ++i)
        names << QStringLiteral("Result_Obj_Prob%1").arg(i);
    names << QStringLiteral("Result_Obj_Leaf") << QStringLiteral("Result_Obj_Class")
          << QStringLiteral("Result_Obj_Points");
    return names;
}

TZtReportTable TZtLakeReportData::query(const QString &name, const QString &sql,
                                        const QVariantHash &params) const
{
    // Without a main data module there is no connection, so the report stops with an error.
    TFrmMainDataModule *dm = ZtMainDataModule();
    if (!dm)
        throw EZtError(QStringLiteral("No Database Session In LakeReports_Run!"));
    // A forward-only read by column number: a report reads tens of thousands of rows once.
    QSqlQuery q(dm->ADOConnMain->database());
    q.setForwardOnly(true);
    // Raises with the table name and the driver's error text; used after prepare, after exec and
    // after the read loop.
    auto failed = [&] {
        throw EZtDataError(
            QStringLiteral("Error Opening %1 In LakeReports_Run! %2").arg(name, q.lastError().text()));
    };
    if (!q.prepare(sql))
        failed();
    // Each key is bound with a colon in front, so "LakeID" fills ":LakeID"; the SQL must use the
    // same placeholders.
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!q.exec())
        failed();
    TZtReportTable t;
    const QSqlRecord record = q.record();
    // Which columns are dates is decided once from the field names, not per row.
    std::vector<bool> dates;
    for (int i = 0; i < record.count(); ++i) {
        t.columns << record.fieldName(i);
        dates.push_back(isDateField(record.fieldName(i)));
    }
    const int n = int(t.columns.size());
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            // Date-time columns come back as text; the report shows them as dates.
            if (dates[size_t(i)] && !v.isNull() && v.typeId() == QMetaType::QString) {
                // Text that is not a valid ISO date-time stays as the original string.
                const QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
                if (dt.isValid())
                    v = dt;
            }
            row[i] = std::move(v);
        }
        t.rows.append(std::move(row));
    }
    // A failure during next ends the loop like the last row does; only the error state tells them
    // apart.
    if (q.lastError().isValid())
        failed();
    return t;
}

// Each lookup gets its own alias, B1 to B6 and D1 onwards, so the same table can be joined several
// times. The first bilingual entry adds "B1.DescriptionENG AS LKUPOrigin_ENG, B1.DescriptionITA AS
// LKUPOrigin_ITA" and "LEFT JOIN LakeOrigin B1 ON B1.Code = L.Origin"; the English and Italian
// columns always come next to each other.
QString TZtLakeReportData::lakeQuerySql(bool oneLake)
{
    QString select = QStringLiteral("SELECT L.*, C.Description AS LKUPCountry, R.Description AS LKUPRegion, "
                                    "P.Description AS LKUPProvince");
    QString from = QStringLiteral(" FROM Lake L LEFT JOIN LakeCountry C ON C.Code = L.Country"
                                  " LEFT JOIN LakeRegion R ON R.Code = L.Region"
                                  " LEFT JOIN LakeProvince P ON P.Code = L.Province");
    int n = 0;
    for (const auto &b : kBilingual) {
        const QString a = QStringLiteral("B%1").arg(++n);
        select += QStringLiteral(", %1.DescriptionENG AS %2_ENG, %1.DescriptionITA AS %2_ITA")
                      .arg(a, QLatin1String(b[0]));
        from += QStringLiteral(" LEFT JOIN %1 %2 ON %2.Code = L.%3")
                    .arg(QLatin1String(b[1]), a, QLatin1String(b[2]));
    }
    n = 0;
    // Each pair names the output column and the lake column that holds a DataSource RecordID; a
    // lake without one gets a null source.
    for (const auto &[field, key] : kZtLakeSourceFields) {
        const QString a = QStringLiteral("D%1").arg(++n);
        select += QStringLiteral(", %1.Source AS %2").arg(a, QLatin1String(field));
        from += QStringLiteral(" LEFT JOIN DataSource %1 ON %1.RecordID = L.%2").arg(a, QLatin1String(key));
    }
    // The filter goes after all joins; the caller binds :LakeID.
    if (oneLake)
        from += QStringLiteral(" WHERE L.LakeID = :LakeID");
    return select + from + QStringLiteral(" ORDER BY L.LakeID");
}

void TZtLakeReportData::loadLakes()
{
    QVariantHash params;
    // Every report but the lake list shows the current lake unless all lakes are asked for.
    const bool oneLake = m_options.lakeId != 0 && !m_options.allLakes;
    if (oneLake)
        params.insert(QStringLiteral("LakeID"), m_options.lakeId);
    TZtReportTable lakes = query(QStringLiteral("TblMain"), lakeQuerySql(oneLake), params);
    const bool english = ZtLanguageIsEnglish();
    for (const auto &b : kBilingual) {
        const int eng = lakes.column(QLatin1String(b[0]) + QStringLiteral("_ENG"));
        // Relies on lakeQuerySql placing the Italian column right after the English one.
        const int ita = eng + 1;
        // Copies the session language's text into a column named without suffix, e.g. LKUPOrigin
        // takes LKUPOrigin_ENG in English.
        addColumn(lakes, QLatin1String(b[0]),
                  [&](const QVector<QVariant> &r) { return r[english ? eng : ita]; });
    }
    const char *const bounds[][2] = {{"CALCLatitudeS", "LatitudeSouth"},
                                     {"CALCLongitudeW", "LongitudeWest"},
                                     {"CALCLatitudeN", "LatitudeNorth"},
                                     {"CALCLongitudeE", "LongitudeEast"}};
    for (const auto &b : bounds) {
        const QString base = QLatin1String(b[1]);
        const int d = lakes.column(base + QStringLiteral("Deg")),
                  m = lakes.column(base + QStringLiteral("Min")),
                  s = lakes.column(base + QStringLiteral("Sec")),
                  q = lakes.column(base + QStringLiteral("Suf"));
        addColumn(lakes, QLatin1String(b[0]), [&](const QVector<QVariant> &r) {
            return QVariant(
                ZtDmsToStr(r[d].toInt(), r[m].toInt(), r[s].toDouble(), r[q].toString().trimmed()));
        });
    }
    // Stored as TblMain, the master that the other tables name.
    m_tables.insert(QStringLiteral("TblMain"), std::move(lakes));
}

void TZtLakeReportData::load()
{
    // Clearing first keeps tables of an earlier run out of this report; the lakes come first
    // because every other table names TblMain as master.
    m_tables.clear();
    loadLakes();
    // Same rule as in loadLakes, so the lake and survey tables cover the same lakes.
    const bool oneLake = m_options.lakeId != 0 && !m_options.allLakes;
    QVariantHash params;
    if (oneLake)
        params.insert(QStringLiteral("LakeID"), m_options.lakeId);
    const QString lakeFilter = oneLake ? QStringLiteral(" WHERE S.LakeID = :LakeID") : QString();
    // The zone and date reports share this detail query and differ only in the ORDER BY appended
    // below.
    const QString detailSql = QStringLiteral("SELECT S.ShoreID, S.LakeID, %1, Z.ShoreName AS LKUPShoreName, "
                                             "Z.Description AS LKUPShoreDescription FROM Survey S "
                                             "LEFT JOIN ShoreZone Z ON Z.ShoreID = S.ShoreID")
                                  .arg(QLatin1String(kSurveyFields)) +
                              lakeFilter;
    // Any other kind gets only TblMain.
    switch (m_options.kind) {
    case rkSurveyZone: {
        // Zones link to TblMain by LakeID and surveys to zones by LakeID and ShoreID, giving lake,
        // then zone, then survey.
        TZtReportTable zones = query(QStringLiteral("TblRptMasterByZone"),
                                     QStringLiteral("SELECT Z.ShoreID, Z.LakeID, Z.ShoreName, Z.Description, "
                                                    "Z.IdentificationDate FROM ShoreZone Z") +
                                         (oneLake ? QStringLiteral(" WHERE Z.LakeID = :LakeID") : QString()) +
                                         QStringLiteral(" ORDER BY Z.LakeID, Z.ShoreID"),
                                     params);
        const int name = zones.column(QStringLiteral("ShoreName")),
                  desc = zones.column(QStringLiteral("Description"));
        // Shore name and description combined into one text.
        addColumn(zones, QStringLiteral("LKUPShoreNameDescription"), [&](const QVector<QVariant> &r) {
            return QVariant(ZtShoreNameDesc(r[name].toString(), r[desc].toString()));
        });
        zones.master = QStringLiteral("TblMain");
        zones.link = {QStringLiteral("LakeID")};
        // Ordered like the zone master, by lake then shore, so each zone's surveys are
        // consecutive.
        TZtReportTable surveys =
            query(QStringLiteral("TblRptDetailSurvey"),
                  detailSql + QStringLiteral(" ORDER BY S.LakeID, S.ShoreID, S.SurveyID"), params);
        surveys.master = QStringLiteral("TblRptMasterByZone");
        surveys.link = {QStringLiteral("LakeID"), QStringLiteral("ShoreID")};
        m_tables.insert(QStringLiteral("TblRptMasterByZone"), std::move(zones));
        m_tables.insert(QStringLiteral("TblRptDetailSurvey"), std::move(surveys));
        break;
    }
    case rkSurveyDate: {
        // The DISTINCT lake and date pairs become the groups; surveys of the same lake on the same
        // day share one group.
        TZtReportTable dates = query(QStringLiteral("CdsRptMasterBySurvey"),
                                     QStringLiteral("SELECT DISTINCT S.LakeID, S.SurveyDate FROM Survey S") +
                                         lakeFilter + QStringLiteral(" ORDER BY S.LakeID, S.SurveyDate"),
                                     params);
        dates.master = QStringLiteral("TblMain");
        dates.link = {QStringLiteral("LakeID")};
        TZtReportTable surveys =
            query(QStringLiteral("TblRptDetailSurvey"),
                  detailSql + QStringLiteral(" ORDER BY S.LakeID, S.SurveyDate, S.SurveyID"), params);
        surveys.master = QStringLiteral("CdsRptMasterBySurvey");
        // Both SurveyDate columns pass the same date conversion in query, so master and detail
        // values have the same type.
        surveys.link = {QStringLiteral("LakeID"), QStringLiteral("SurveyDate")};
        m_tables.insert(QStringLiteral("CdsRptMasterBySurvey"), std::move(dates));
        m_tables.insert(QStringLiteral("TblRptDetailSurvey"), std::move(surveys));
        break;
    }
    case rkTreeDiagram: {
        // The survey query of the current lake: one row per survey and one per shore zone
        // without survey; one survey only unless all are asked for.
        QVariantHash p{{QStringLiteral("LakeID"), m_options.lakeId}};
        // The left join from ShoreZone gives a zone without survey one row with null survey
        // columns.
        QString sql =
            QStringLiteral("SELECT Z.ShoreID, Z.LakeID, Z.ShoreName, Z.Description, Z.IdentificationDate, "
                           "%1, %2 FROM ShoreZone Z LEFT JOIN Survey S ON S.ShoreID = Z.ShoreID "
                           "WHERE Z.LakeID = :LakeID")
                .arg(QLatin1String(kZoneCoordinates), QLatin1String(kSurveyFields));
        // The extra condition in WHERE also drops zones without survey, whose null SurveyID never
        // equals the bound id.
        if (m_options.surveyId != 0 && !m_options.allSurveys) {
            sql += QStringLiteral(" AND S.SurveyID = :SurveyID");
            p.insert(QStringLiteral("SurveyID"), m_options.surveyId);
        }
        TZtReportTable surveys =
            query(QStringLiteral("QrySurvey"), sql + QStringLiteral(" ORDER BY Z.ShoreID, S.SurveyID"), p);
        const int name = surveys.column(QStringLiteral("ShoreName")),
                  desc = surveys.column(QStringLiteral("Description"));
        addColumn(surveys, QStringLiteral("ShoreGroupData"), [&](const QVector<QVariant> &r) {
            return QVariant(ZtShoreNameDesc(r[name].toString(), r[desc].toString()));
        });
        surveys.master = QStringLiteral("TblMain");
        surveys.link = {QStringLiteral("LakeID")};
        m_tables.insert(QStringLiteral("QrySurvey"), std::move(surveys));
        break;
    }
    default:
        break;
    }
}

void TZtLakeReportData::gatherResults(TSurveyResults &results, const TComputeResult &compute) const
{
    // Results are cleared first; when the report kind built no QrySurvey, they stay empty.
    results.clear();
    auto it = m_tables.constFind(QStringLiteral("QrySurvey"));
    if (it == m_tables.constEnd())
        return;
    const TZtReportTable &surveys = it.value();
    std::array<int, 9> columns{};
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i] = surveys.column(QLatin1String(TFrmLakeMasterBrowserDataModule::treeParameters()[i]));
    const int idColumn = surveys.column(QStringLiteral("SurveyID"));
    for (const auto &row : surveys.rows) {
        // A null id or a missing column (QVector::value gives a default) reads as 0 and the row is
        // skipped.
        const int surveyId = row.value(idColumn).toInt();
        if (surveyId <= 0) // a shore zone without survey: nothing to compute
            continue;
        std::array<double, 9> values{};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = row.value(columns[i]).toDouble();
        // Keyed by decimal text, e.g. survey 17 as "17"; a repeated id overwrites its result and
        // keeps its first position.
        results.getOrAdd(QString::number(surveyId)) = compute(values);
    }
}

// The pointer stays valid only until load runs again and clears the tables.
const TZtReportTable *TZtLakeReportData::table(const QString &name)
{
    auto it = m_tables.constFind(name);
    return it == m_tables.constEnd() ? nullptr : &it.value();
}

// Only the QrySurvey band is tracked; the row chooses the result the Result_Obj variables and
// TreeImage use.
void TZtLakeReportData::current(const QString &band, int row)
{
    if (band == QLatin1String("QrySurvey"))
        m_surveyRow = row;
}

const TSurveyResult *TZtLakeReportData::currentResult() const
{
    auto it = m_tables.constFind(QStringLiteral("QrySurvey"));
    // Null without results, without a QrySurvey table or for a row outside the table.
    if (!m_results || it == m_tables.constEnd() || m_surveyRow < 0 || m_surveyRow >= it->rows.size())
        return nullptr;
    // A shore zone without survey has a null id, read as 0.
    const QVariant id = it->rows[m_surveyRow].value(it->column(QStringLiteral("SurveyID")));
    // A zone without survey gives "0", never a key since gatherResults skips ids up to 0, so the
    // answer is null.
    return m_results->find(QString::number(id.toInt()));
}

// Only QrySurvey.TreeImage is resolved; setting the current row first makes later Result_Obj
// variables refer to the same row.
QVariant TZtLakeReportData::unresolved(const QString &table, const QString &field, int row)
{
    if (table != QLatin1String("QrySurvey") || field != QLatin1String("TreeImage"))
        return {};
    current(table, row);
    const TSurveyResult *r = currentResult();
    // Empty bytes when the row has no result, so no picture is drawn.
    return QVariant(r ? r->Picture : QByteArray());
}

QVariant TZtLakeReportData::variable(const QString &name)
{
    if (name == QLatin1String("Report_Title"))
        return m_options.title;
    if (name == QLatin1String("Report_Date_Label"))
        return ZtLocalizeControl(QStringLiteral("2100"));
    if (name == QLatin1String("Report_Date"))
        return m_options.now;
    if (name.startsWith(QLatin1String("Result_Hdr_"))) {
        // mid(11) drops the 11-character "Result_Hdr_" prefix.
        const QString what = name.mid(11);
        if (what == QLatin1String("Parameters"))
            return ZtLocalizeControl(QStringLiteral("0702"));
        if (what == QLatin1String("Probability"))
            return ZtLocalizeControl(QStringLiteral("0705"));
        if (what == QLatin1String("Leaf"))
            return ZtLocalizeControl(QStringLiteral("0706"));
        if (what == QLatin1String("Class"))
            return ZtLocalizeControl(QStringLiteral("0707"));
        if (what == QLatin1String("Points"))
            return ZtLocalizeControl(QStringLiteral("0708"));
        // "Prob3" gives the same localized text as Class followed by the digit 3.
        if (what.size() == 5 && what.startsWith(QLatin1String("Prob")) && what[4] >= u'1' && what[4] <= u'5')
            return ZtLocalizeControl(QStringLiteral("0707")) + what[4];
        return {};
    }
    if (name.startsWith(QLatin1String("Result_Obj_"))) {
        const QString what = name.mid(11);
        const TSurveyResult *r = currentResult();
        // Every result value reads -1 on rows without a result, e.g. shore zones without survey.
        auto orMinus = [&](const QVariant &v) { return r ? v : QVariant(-1); };
        if (what == QLatin1String("Leaf"))
            return orMinus(r ? r->Leaf : 0);
        if (what == QLatin1String("Class"))
            return orMinus(r ? r->Class : 0);
        // Single-precision values stay so: the report writes them as the decimals they hold.
        if (what == QLatin1String("Points"))
            return orMinus(r ? r->Points : 0.0f);
        // "Prob1" reads Probability[0], "Prob5" Probability[4].
        if (what.size() == 5 && what.startsWith(QLatin1String("Prob")) && what[4] >= u'1' && what[4] <= u'5')
            return orMinus(r ? r->Probability[size_t(what[4].unicode() - u'1')] : 0.0f);
        return {};
    }
    // Linear search: a label match returns at once; codes ending in "00" are groups, so "010100"
    // gets a group label and "010101" a field label. A unit name returns the field unit of its own
    // code.
    for (const auto &v : kIndicatorVariables) {
        if (name == QLatin1String(v.label)) {
            const QString code = QString::fromLatin1(v.code);
            return code.endsWith(QLatin1String("00")) ? ZtLocalizeGroupLabel(code)
                                                      : ZtLocalizeFieldLabel(code);
        }
        if (*v.unit && name == QLatin1String(v.unit))
            return ZtLocalizeFieldUnit(QString::fromLatin1(v.code));
    }
    // Unknown names give an invalid QVariant.
    return {};
}
