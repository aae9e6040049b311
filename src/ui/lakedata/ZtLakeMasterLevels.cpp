/*
 * Defines the grid levels of the lake master window: lakes, their shore zones, and the surveys of
 * each shore. Each level is declared as a table of bands and columns, and build() turns it into
 * grid columns, band descriptions and the list of columns hidden by default. The LKUP and CALC
 * aliases that the selects create match the column keys. Coordinates arrive as formatted texts,
 * with hidden numeric values and parts; each text column is mapped to its value column for
 * sorting. The shore and survey levels are filtered by their master keys through positional
 * parameters, while the lake level binds the user's language once for each described lookup.
 */
#include "ui/lakedata/ZtLakeMasterLevels.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtSession.h"
#include "core/data/ZtDataAccess.h"
#include "core/forms/ZtGridFormats.h"
#include "core/localization/ZtLocalize.h"

#include <QDateTime>

#include <list>

namespace {
// One column of a band: its field, its caption's code (an indicator code, or a UI text code for
// keys), whether the designed view hides it, whether it is text, and a note after the caption.
struct Col
{
    const char *key;
    const char *code;
    bool hidden;
    bool text;
    const char *note = nullptr;
};
struct Band
{
    const char *code;
    const char *section; // upper band, or null
    std::vector<Col> columns;
};

// Bands are appended in table order and columns in band order, so the grid's column order follows
// the tables. Each column key serves as both arguments of the column, and number columns are
// right-aligned while text columns keep the default alignment.
void build(const std::vector<Band> &bands, QList<TZtGridColumn> &columns, QList<TZtGridBand> &out,
           QStringList &hidden)
{
    for (const Band &b : bands) {
        TZtGridBand band;
        band.captionCode = QLatin1String(b.code);
        band.parentCode = b.section ? QLatin1String(b.section) : QString();
        // Only the survey level declares band 030100, so only its identification band is fixed.
        band.fixed = band.captionCode == QLatin1String("030100"); // the survey identification
        for (const Col &c : b.columns) {
            TZtGridColumn column(QLatin1String(c.key), QLatin1String(c.key), c.text);
            column.captionCode = c.code ? QLatin1String(c.code) : QString();
            column.captionNoteCode = c.note ? QLatin1String(c.note) : QString();
            if (!c.text)
                column.alignment = Qt::AlignRight | Qt::AlignVCenter;
            ZtSetGridItem(column, ZtFieldGridItem(column.key));
            columns << column;
            band.columns << column.key;
            if (c.hidden)
                hidden << column.key;
        }
        out << band;
    }
}

// A coordinate text, its hidden signed value (which the text sorts by) and its four hidden parts,
// captioned from `code` onwards.
std::vector<Col> coordinate(const char *calc, const char *stem, const std::vector<const char *> &codes)
{
    // Col holds only raw pointers, so the generated names need storage that outlives the columns;
    // growing a std::list never relocates its earlier entries.
    static std::list<QByteArray> names; // the names live as long as the program, at fixed places
    names.push_back(QByteArray(calc) + "Value");
    // codes must hold five entries. The first captions both the text and its value; the others
    // caption the degrees, minutes, seconds and suffix. Example: ("CALCLatitudeS",
    // "LatitudeSouth") yields CALCLatitudeS, CALCLatitudeSValue, LatitudeSouthDeg,
    // LatitudeSouthMin, LatitudeSouthSec and LatitudeSouthSuf.
    std::vector<Col> out{{calc, codes[0], false, true}, {names.back().constData(), codes[0], true, false, "Q21A"}};
    const char *parts[] = {"Deg", "Min", "Sec", "Suf"};
    for (int i = 0; i < 4; ++i) {
        names.push_back(QByteArray(stem) + parts[i]);
        // Only the suffix part (i == 3) is text; degrees, minutes and seconds are numbers.
        out.push_back({names.back().constData(), codes[std::size_t(i) + 1], true, i == 3});
    }
    return out;
}

// Concatenates column lists in the given order, so one band can mix fixed columns with generated
// coordinate columns.
std::vector<Col> join(std::initializer_list<std::vector<Col>> parts)
{
    std::vector<Col> out;
    for (const auto &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The coordinate texts with their values; each text sorts by its value.
QString coordinates(const char *alias, QHash<QString, QString> &sortColumns)
{
    QString sql;
    const QList<QPair<QString, QString>> texts = {{"CALCLatitudeS", "LatitudeSouth"},
                                                  {"CALCLongitudeW", "LongitudeWest"},
                                                  {"CALCLatitudeN", "LatitudeNorth"},
                                                  {"CALCLongitudeE", "LongitudeEast"}};
    // These CALC names and stems are the same ones passed to coordinate() by the levels, so the
    // select's aliases equal the keys of the generated columns.
    for (const auto &[calc, stem] : texts) {
        // The table alias is put into every field reference, so the same text serves both Lake L
        // and ShoreZone S.
        sql += QStringLiteral(", ZtCoordText(%1.%2Deg, %1.%2Min, %1.%2Sec, %1.%2Suf, 1) AS %3")
                   .arg(QLatin1String(alias), stem, calc);
        sql += QStringLiteral(", %1 AS %2Value").arg(ZtCoordValueSql(QLatin1String(alias), stem), calc);
        // Maps each text column to its hidden value column, for example CALCLatitudeS to
        // CALCLatitudeSValue.
        sortColumns.insert(calc, calc + QStringLiteral("Value"));
    }
    return sql;
}
} // namespace

// Built afresh on each call, so the bound language is the current user's language at that moment.
TZtLakeMasterLevel ZtLakeLevel()
{
    TZtLakeMasterLevel level;
    // Each coded attribute appears twice, as its raw code (hidden) and as its LKUP description
    // (visible), both under the same caption code.
    const std::vector<Band> bands = {
        {"010100",
         nullptr,
         {{"LakeID", "Q20A", true, false},
          {"ExtraID", "010102", false, true},
          {"LakeName", "010101", false, true},
          {"Country", "010103", true, true},
          {"LKUPCountry", "010103", false, true},
          {"Region", "010104", true, true},
          {"LKUPRegion", "010104", false, true},
          {"Province", "010105", true, true},
          {"LKUPProvince", "010105", false, true}}},
        {"010200", nullptr,
         join({{{"Origin", "010201", true, true},
                {"LKUPOrigin", "010201", false, true},
                {"Tipology", "010202", true, true},
                {"LKUPTipology", "010202", false, true},
                {"Location", "010203", true, true},
                {"LKUPLocation", "010203", false, true}},
               coordinate("CALCLatitudeS", "LatitudeSouth",
                          {"010204", "010205", "010206", "010207", "010208"}),
               coordinate("CALCLongitudeW", "LongitudeWest",
                          {"010209", "010210", "010211", "010212", "010213"}),
               coordinate("CALCLatitudeN", "LatitudeNorth",
                          {"010214", "010215", "010216", "010217", "010218"}),
               coordinate("CALCLongitudeE", "LongitudeEast",
                          {"010219", "010220", "010221", "010222", "010223"}),
               {{"Altitude", "010224", false, false}, {"CatchmentAltitude", "010225", false, false}}})},
        {"010300",
         nullptr,
         {{"CatchmentArea", "010301", false, false},
          {"BanksSlope", "010302", false, false},
          {"ShorelineLength", "010303", false, false},
          {"Area", "010304", false, false},
          {"Volume", "010305", false, false},
          {"DepthMax", "010306", false, false},
          {"DepthAvg", "010307", false, false},
          {"RetentionTime", "010308", false, false},
          {"Discharge", "010309", false, true},
          {"CALARatio", "010310", false, false},
          {"VariationLevel", "010311", false, true}}},
        {"010400",
         nullptr,
         {{"RainFall", "010401", false, false},
          {"TempMaxJan", "010402", false, false},
          {"TempMaxJul", "010403", false, false},
          {"Substrate", "010404", true, true},
          {"LKUPGeoSubstrate", "010404", false, true}}},
        {"010500",
         nullptr,
         {{"TermedCirculation", "010501", true, true},
          {"LKUPTermedCirc", "010501", false, true},
          {"Transparency", "010502", false, false},
          {"TrophicClass", "010503", true, true},
          {"LKUPTrophicClass", "010503", false, true}}},
        {"010600", nullptr, {{"Notes", "010601", false, true}}},
    };
    build(bands, level.columns, level.bands, level.hidden);
    // Lookup descriptions: one language-chosen text per coded attribute.
    QString sql = QStringLiteral("SELECT L.*");
    // These three lookups read a single Description column, so they take no parameter. MIN keeps
    // each subquery to one value when several rows share a code, and gives null when none matches.
    for (const auto &[alias, table, field] : {std::tuple{"LKUPCountry", "LakeCountry", "Country"},
                                              std::tuple{"LKUPRegion", "LakeRegion", "Region"},
                                              std::tuple{"LKUPProvince", "LakeProvince", "Province"}})
        sql += QStringLiteral(", (SELECT MIN(c.Description) FROM %2 c WHERE c.Code = L.%3) AS %1")
                   .arg(QLatin1String(alias), QLatin1String(table), QLatin1String(field));
    for (const auto &[alias, table, field] :
         {std::tuple{"LKUPOrigin", "LakeOrigin", "Origin"},
          std::tuple{"LKUPTipology", "LakeTipology", "Tipology"},
          std::tuple{"LKUPLocation", "LakeLocation", "Location"},
          std::tuple{"LKUPGeoSubstrate", "LakeGeoSubstrate", "Substrate"},
          std::tuple{"LKUPTermedCirc", "LakeTermedCirc", "TermedCirculation"},
          std::tuple{"LKUPTrophicClass", "LakeTrophicClass", "TrophicClass"}}) {
        // Each subquery carries one placeholder. A language of '1' picks DescriptionENG; any other
        // value picks DescriptionITA.
        sql +=
            QStringLiteral(", (SELECT MIN(CASE WHEN ? = '1' THEN c.DescriptionENG ELSE c.DescriptionITA END) "
                           "FROM %2 c WHERE c.Code = L.%3) AS %1")
                .arg(QLatin1String(alias), QLatin1String(table), QLatin1String(field));
        // One bind is appended on each pass, so the six binds line up in order with the six
        // placeholders above.
        level.binds << ZtCurrentUser().Language;
    }
    // The coordinate fields come after the lookups and before FROM and add no placeholders, so the
    // binds still match.
    level.sql = sql + coordinates("L", level.sortColumns) + QStringLiteral(" FROM Lake L");
    return level;
}

// Shore zones of one lake; the select's single placeholder is filled from the master key LakeID.
TZtGridLevelDef ZtShoreLevel()
{
    TZtGridLevelDef level;
    level.name = QStringLiteral("Shore");
    // The band lists its coordinate groups as north, west, south, east, while coordinates() adds
    // the select's fields as south, west, north, east. The grid's column order comes from the
    // bands, not from the select.
    const std::vector<Band> bands = {
        {"020100",
         nullptr,
         {{"ShoreID", "Q20B", true, false},
          {"LakeID", "Q20A", true, false},
          {"ShoreName", "020101", false, true},
          {"Description", "020102", false, true},
          {"IdentificationDate", "020103", false, true}}},
        {"020200", nullptr,
         join({coordinate("CALCLatitudeN", "LatitudeNorth",
                          {"020211", "020212", "020213", "020214", "020215"}),
               coordinate("CALCLongitudeW", "LongitudeWest",
                          {"020206", "020207", "020208", "020209", "020210"}),
               coordinate("CALCLatitudeS", "LatitudeSouth",
                          {"020201", "020202", "020203", "020204", "020205"}),
               coordinate("CALCLongitudeE", "LongitudeEast",
                          {"020216", "020217", "020218", "020219", "020220"})})},
        {"020300", nullptr, {{"Notes", "020301", false, true}}},
    };
    build(bands, level.columns, level.bands, level.hidden);
    level.sql = QStringLiteral("SELECT S.*") + coordinates("S", level.sortColumns) +
                QStringLiteral(" FROM ShoreZone S WHERE S.LakeID = ?");
    // The order of the master keys must match the order of the placeholders in the select.
    level.masterKeys = {QStringLiteral("LakeID")};
    level.contextFields = {QStringLiteral("LakeID"), QStringLiteral("LakeName")};
    level.keyField = QStringLiteral("ShoreID");
    level.sort = {{QStringLiteral("ShoreName"), Qt::AscendingOrder}};
    level.readFailureText =
        QStringLiteral("Unable To Open ") + ZtDataTableName(dtShorezoneMaster) + QStringLiteral(" Table");
    return level;
}

// Surveys of one shore of one lake. This level has no coordinates, so it adds no sort-column
// mappings.
TZtGridLevelDef ZtSurveyLevel()
{
    TZtGridLevelDef level;
    level.name = QStringLiteral("Survey");
    // Makes visible numeric columns without a note, for the bands made only of numeric values.
    auto numbers = [](std::initializer_list<std::pair<const char *, const char *>> fields) {
        std::vector<Col> out;
        for (const auto &[key, code] : fields)
            out.push_back({key, code, false, false});
        return out;
    };
    // Bands with 040 or 050 as their section nest under that upper band; the others stand at the
    // top level.
    const std::vector<Band> bands = {
        {"030100",
         nullptr,
         {{"SurveyID", "Q20E", true, false},
          {"ShoreID", "Q20B", true, false},
          {"LakeID", "Q20A", true, false},
          {"FormNumber", "030101", false, false},
          {"SurveyDate", "030102", false, true},
          {"Surveyor", "030103", false, true}}},
        {"040100", "040",
         numbers({{"Arbo", "040101"},
                  {"Arbu", "040102"},
                  {"Cann", "040103"},
                  {"Erbe", "040104"},
                  {"Nudo", "040105"}})},
        {"040200", "040", numbers({{"Igro", "040201"}, {"Nigr", "040202"}, {"Esot", "040203"}})},
        {"040300", "040", numbers({{"Ampie", "040301"}})},
        {"040400", "040", numbers({{"Co_va", "040401"}, {"Co_cb", "040402"}, {"Co_ca", "040403"}})},
        {"040500", "040", numbers({{"Inter", "040501"}})},
        {"040600", "040", numbers({{"Tipol", "040601"}})},
        {"050100", "050", numbers({{"Usete", "050101"}})},
        {"050200", "050", numbers({{"Strad", "050201"}, {"Ferro", "050202"}, {"Parch", "050203"}})},
        {"050300", "050", numbers({{"Strut", "050301"}})},
        {"050400", "050",
         numbers({{"Pende", "050401"},
                  {"Concp", "050402"},
                  {"Conca", "050403"},
                  {"Conve", "050404"},
                  {"Compl", "050405"},
                  {"Artif", "050406"},
                  {"Canal", "050407"},
                  {"Eterv", "050408"}})},
        {"060100", nullptr, numbers({{"Val", "060101"}})},
        {"070100", nullptr, numbers({{"IFP", "070101"}})},
        {"080100", nullptr, {{"Notes", "080101", false, true}}},
    };
    build(bands, level.columns, level.bands, level.hidden);
    // Two placeholders, LakeID and then ShoreID, filled in the order of masterKeys below.
    level.sql = QStringLiteral("SELECT V.* FROM Survey V WHERE V.LakeID = ? AND V.ShoreID = ?");
    level.masterKeys = {QStringLiteral("LakeID"), QStringLiteral("ShoreID")};
    level.contextFields = {QStringLiteral("ShoreID"), QStringLiteral("ShoreName")};
    level.keyField = QStringLiteral("SurveyID");
    level.sort = {{QStringLiteral("Arbu"), Qt::AscendingOrder}};
    level.readFailureText =
        QStringLiteral("Unable To Open ") + ZtDataTableName(dtSurveyMaster) + QStringLiteral(" Table");
    return level;
}
