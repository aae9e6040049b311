/*
 * Holds the built-in code tables as constant arrays of code and text rows and answers lookups on
 * them by table enumerator. tableRows is the single map from enumerator to rows, and each lookup
 * reaches the rows through it, mostly after the enumerator has been checked so that an invalid one
 * throws EZtError. Code-to-text lookups go through a hash of upper-cased codes built on first use,
 * while position lookups scan rows in order. For bilingual tables, effectiveColumn switches column
 * 1 to the Italian column when the session language is not "1".
 */
#include "core/localization/ZtCode.h"

#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"

#include <QHash>
#include <array>

// These rows and their counts are defined outside this file, so tableRows pairs each array with
// its count instead of deducing the size.
extern const TZtCodeRow kZtCodeDataField[];
extern const std::size_t kZtCodeDataFieldCount;
extern const TZtCodeRow kZtCodeUiLocalizer[];
extern const std::size_t kZtCodeUiLocalizerCount;

namespace {

// Each row is {code, English text, Italian text}. Codes are compared upper-cased, so they must
// stay distinct after upper-casing, or ZtCodeToDesc shows only the last of the clashing rows.
const TZtCodeRow kDataTable[] = {
    {"1", "Lake", "Lago"},
    {"2", "Shore", "Fascia perilacuale"},
    {"3", "Survey", "Rilevazione"},
};

const TZtCodeRow kDataSection[] = {
    {"010", "Lake General", "Lago - dati generali"},
    {"020", "Shore Zone", "Fascia perilacuale"},
    {"030", "Survey Identification", "Identificativo della rilevazione"},
    {"040", "Survey Ecological", "Dati ecologici"},
    {"050", "Survey Structural", "Dati strutturali"},
    {"060", "Survey Expert", "Giudizio personale  "},
    {"070", "Survey Notes", "Note di rilevazione"},
    {"080", "Survey IFP Result", "Indice di Funzionalità Perilacuale (IFP)"},
};

// Group rows carry no second text, which is why ZtCodeIsBilingual excludes the group tables;
// asking for column 2 of them gives an empty string through rowText.
const TZtCodeRow kDataGroupAll[] = {
    {"010100", "Lake Identification", nullptr},
    {"010200", "Lake Topographical", nullptr},
    {"010300", "Lake Morphological", nullptr},
    {"010400", "Lake Climatic", nullptr},
    {"010500", "Lake Others", nullptr},
    {"010600", "Lake Notes", nullptr},
    {"010700", "Lake Documents", nullptr},
    {"020100", "Shorezone Identification", nullptr},
    {"020200", "Shorezone Topographical", nullptr},
    {"020300", "Shorezone Notes", nullptr},
    {"030100", "Survey Identification", nullptr},
    {"040100", "Survey Ecological Type of Lakeshore Vegetation", nullptr},
    {"040200", "Survey Ecological Characteristics", nullptr},
    {"040300", "Survey Ecological Width of Functional Formations", nullptr},
    {"040400", "Survey Ecological Continuity of Functional Formations", nullptr},
    {"040500", "Survey Ecological Formation Interruption", nullptr},
    {"040600", "Survey Ecological Typology", nullptr},
    {"050100", "Survey Structural Land Use", nullptr},
    {"050200", "Survey Structural Infrastructures", nullptr},
    {"050300", "Survey Structural Turistic Artificial", nullptr},
    {"050400", "Survey Structural Others", nullptr},
    {"060100", "Survey Expert Evaluation", nullptr},
    {"070100", "Survey IFP Result", nullptr},
    {"080100", "Survey Parameter Notes", nullptr},
    {"090100", "Survey Photographs", nullptr},
};

const TZtCodeRow kDataGroupLake[] = {
    {"010100", "Lake Identification", nullptr}, {"010200", "Lake Topographical", nullptr},
    {"010300", "Lake Morphological", nullptr},  {"010400", "Lake Climatic", nullptr},
    {"010500", "Lake Others", nullptr},         {"010600", "Lake Notes", nullptr},
    {"010700", "Lake Documents", nullptr},
};

const TZtCodeRow kDataGroupShore[] = {
    {"020100", "Shorezone Identification", nullptr},
    {"020200", "Shorezone Topographical", nullptr},
    {"020300", "Shorezone Notes", nullptr},
};

// These are the same codes as the survey rows of the all-groups table, but some English texts
// differ (040400 ends in "Formation" here and "Formations" there), so a code's text depends on
// which table is asked.
const TZtCodeRow kDataGroupSurvey[] = {
    {"030100", "Survey Identification", nullptr},
    {"040100", "Survey Ecological Type of Lakeshore Vegetation", nullptr},
    {"040200", "Survey Ecological Characteristics", nullptr},
    {"040300", "Survey Ecological Width of Functional Formations", nullptr},
    {"040400", "Survey Ecological Continuity of Functional Formation", nullptr},
    {"040500", "Survey Ecological Interruptions of Functional Formation", nullptr},
    {"040600", "Survey Ecological Typology of Interruptions", nullptr},
    {"050100", "Survey Structural Land Use", nullptr},
    {"050200", "Survey Structural Infrastructures", nullptr},
    {"050300", "Survey Structural Turistic Artificial", nullptr},
    {"050400", "Survey Structural Other Parameters", nullptr},
    {"060100", "Survey Expert Evaluation", nullptr},
    {"070100", "Survey Shoreline Functioning Index (SFI) Result", nullptr},
    {"080100", "Survey Parameter Notes", nullptr},
    {"090100", "Survey Photographs", nullptr},
};

const TZtCodeRow kDateOrder[] = {
    {"M", "Month.Day.Year", "Mese.Giorno.Anno"},
    {"D", "Day.Month.Year", "Giorno.Mese.Anno"},
    {"Y", "Year.Month.Day", "Anno.Mese.Giorno"},
};

const TZtCodeRow kGeocodeAll[] = {
    {"1", "North", "Nord"},
    {"2", "South", "Sud"},
    {"3", "East", "Est"},
    {"4", "West", "Ovest"},
};

// The latitude and longitude tables keep the codes of the all-directions table, so positions and
// codes diverge: in the longitude table code "3" is tag 1 and code "4" is tag 2.
const TZtCodeRow kGeocodeLatitude[] = {
    {"1", "North", "Nord"},
    {"2", "South", "Sud"},
};

const TZtCodeRow kGeocodeLongitude[] = {
    {"3", "East", "Est"},
    {"4", "West", "Ovest"},
};

const TZtCodeRow kInterfaceLanguage[] = {
    {"1", "English", "Inglese"},
    {"2", "Italian", "Italiano"},
};

const TZtCodeRow kInterfaceStyle[] = {
    {"1", "Flat", "Lineare"},
    {"2", "Ultra-Flat", "Ultra-lineare"},
    {"3", "Standard", "Standard"},
    {"4", "XP Theme", "Windows XP"},
};

const TZtCodeRow kMenuStyle[] = {
    {"1", "Flat Blue", "Blu 2D"}, {"2", "Flat Olive", "Verde 2D"},     {"3", "Flat Silver", "Argento 2D"},
    {"4", "3D Luna", "Luna 3D"},  {"5", "3D Obsidian", "Obsidian 3D"}, {"6", "3D Silver", "Argento 3D"},
    {"7", "Style XP", "Win XP"},  {"8", "Style Vista", "Win Vista"},   {"9", "Style Whidbey", "Whidbey"},
};

const TZtCodeRow kSplitterStyle[] = {
    {"1", "Simple", "Semplice"},
    {"2", "Style 1", "Stile 1"},
    {"3", "Style 2", "Stile 2"},
    {"4", "XP Style", "Stile XP"},
};

// Codes are the names of the validation-message enumeration, in its order.
const TZtCodeRow kValMessages[] = {
    {"vmNone", "None", "Nessuno"},
    {"vmRequiredField", "Is A Required Field", "è un campo richiesto"},
    {"vmRequiredWarning", "Should Be Entered", "deve essere inserito"},
    {"vmRequiresSelection", "Requires A Selection", "richiede una selezione"},
    {"vmRequiredRelated", "Is Required When Related Fields Are Full",
     "è richiesto quando i campi correlati sono valorizzati"},
    {"vmRecordNotFound", "Entered Not Found", "non trovato"},
    {"vmFieldIncomplete", "Is Incomplete", "è incompleto"},
    {"vmAlphaNumUnderOnly", "May Contain A-Z, 0-9 Or Underscores ONLY",
     "può contenere SOLO lettere [A-Z], numeri [0-9] o trattini [_]"},
    {"vmAlphaNumWithOther", "May Contain A-Z, 0-9, Space, Period, Dash Or Underscore ONLY",
     "può contenere SOLO lettere [A-Z], numeri [0-9], spazio [ ], punto [.] o trattini [-_] "},
    {"vmAlphaNumMustStart", "Must Start With A Letter Or Number",
     "deve iniziare con una lettera o un numero"},
    {"vmNoSpaces", "May Not Contain Spaces", "non può contenere spazi"},
    {"vmMustExceedZero", "Must Be Greater Than Zero", "dev'essere maggiore di zero"},
    {"vmNoNegative", "May Not Be Negative", "non può essere negativo"},
    {"vmExceedsMax", "Exceeds Maximum Allowed Value", "eccede il valore massimo consentito"},
    {"vmNegWarning", "Should Not Be Negative", "non dovrebbe essere negativo"},
    {"vmAlreadyExists", "Already Exists - MUST Be Unique", "esiste già - DEVE essere unico"},
    {"vmNoFillChars", "May Not Be Filled With The Same Repeated Character",
     "non può essere riempito con lo stesso carattere ripetuto"},
    {"vmGeoRangeLatitude", "Must Be Between -90 And +90", "deve essere tra -90 e +90"},
    {"vmGeoRangeLongitude", "Must Be Between -180 And +180", "deve essere tra -180 e +180"},
    {"vmGeoRangeMinutes", "Must Be Between 0 And 59", "deve essere tra 0 e 59"},
    {"vmGeoRangeSeconds", "Must Be Between 0 And 59", "deve essere tra 0 e 59"},
    {"vmSurveyFormNumberExists", "Already Exists - MUST Be Unique When Combined With \"Survey Form Number\"",
     "esiste già - DEVE essere un valore unico in combinazione con \"Numero scheda di rilevazione\""},
    {"vmPercentFormat9d99", "Numeric Format Not Valid - Exceeds Maximum Digits/Precision Of \"9.99\"",
     "formato numerico non valido - eccede in posizioni decimali [9,99]"},
    {"vmPercentMaxRange", "May Not Exceed 1.00", "Non può superare 1,00"},
    {"vmPercentIncrement05", "Percent May Not Be In Increments Smaller Than .05",
     "La percentuale non può essere inserita con incrementi inferiori a 0,05 [5%]"},
    {"vmIntRange0Thru3", "Must Be Between 0 And 3", "deve essere tra 0 e 3"},
    {"vmIntRange0Thru5", "Must Be Between 0 And 5", "deve essere tra 0 e 5"},
    {"vm2State", "Allowed Values Are 1 (Yes) And 0 (No)", "i valori consentiti sono 1 (Sì) e 0 (No)"},
    {"vm3State", "Allowed Values Are 0 (Absent), 0.5 (Discontinuous) And 1 (Continuous)",
     "i valori consentiti sono 0 [assente]; 0,5 [discontinuo]; 1 [continuo]"},
    {"vm3StateTipol", "Allowed Values Are 0 (Uncultivated), 0.5 (Sparse Urban) And 1 (Urbanized)",
     "i valori consentiti sono 0 [incolto]; 0.5 [urbanizzazione rada]; 1 [area urbanizzata]"},
    {"vmFontSizeRange", "Must Be Between 6 And 22", "deve essere tra 6 e 22"},
    {"vmUniqueWithinGrid", "Already Exists - MUST Be Unique Within Related \"Grid Form Name\"",
     "esiste già - DEVE essere unico nella tabella"},
    {"vmGmapsUnableToSave", "Unable to save Google Map", "Impossibile salvare la cartina di Google Maps"},
    {"vmSumNotToBeGreaterThan1", "The sum of all the field in this section must not be grater than 1",
     "La somma dei campi di questa sezione non deve eccedere 1"},
};

const TZtCodeRow kValWarnMode[] = {
    {"1", "Show Warnings First", "Mostra prima avvisi"},
    {"2", "Required Immediate", "Richiesta immediata"},
};

const TZtCodeRow kYesNoInd[] = {
    {"Y", "Yes", "Sì"},
    {"N", "No", "No"},
};

template <std::size_t N> std::span<const TZtCodeRow> rows(const TZtCodeRow (&a)[N])
{
    return {a, N};
}

// The switch has no default, so a value outside the enumeration falls through to the empty span
// after it.
std::span<const TZtCodeRow> tableRows(TZtCode table)
{
    switch (table) {
    case ZtCode_DATA_TABLE:
        return rows(kDataTable);
    case ZtCode_DATA_SECTION:
        return rows(kDataSection);
    case ZtCode_DATA_GROUP_ALL:
        return rows(kDataGroupAll);
    case ZtCode_DATA_GROUP_LAKE:
        return rows(kDataGroupLake);
    case ZtCode_DATA_GROUP_SHORE:
        return rows(kDataGroupShore);
    case ZtCode_DATA_GROUP_SURVEY:
        return rows(kDataGroupSurvey);
    case ZtCode_DATA_FIELD:
        return {kZtCodeDataField, kZtCodeDataFieldCount};
    case ZtCode_DATE_ORDER:
        return rows(kDateOrder);
    case ZtCode_GEOCODE_ALL:
        return rows(kGeocodeAll);
    case ZtCode_GEOCODE_LATITUDE:
        return rows(kGeocodeLatitude);
    case ZtCode_GEOCODE_LONGITUDE:
        return rows(kGeocodeLongitude);
    case ZtCode_INTERFACE_LANGUAGE:
        return rows(kInterfaceLanguage);
    case ZtCode_INTERFACE_STYLE:
        return rows(kInterfaceStyle);
    case ZtCode_MENU_STYLE:
        return rows(kMenuStyle);
    case ZtCode_SPLITTER_STYLE:
        return rows(kSplitterStyle);
    case ZtCode_UI_LOCALIZER:
        return {kZtCodeUiLocalizer, kZtCodeUiLocalizerCount};
    case ZtCode_VAL_MESSAGES:
        return rows(kValMessages);
    case ZtCode_VAL_WARN_MODE:
        return rows(kValWarnMode);
    case ZtCode_YES_NO_IND:
        return rows(kYesNoInd);
    }
    return {};
}

// ZtCodeName indexes this array by enumerator, so the entries must follow the enumeration order,
// one per table.
const char *const kTableNames[ZtCodeTableCount] = {
    "ZtCode_DATA_TABLE",       "ZtCode_DATA_SECTION",      "ZtCode_DATA_GROUP_ALL",
    "ZtCode_DATA_GROUP_LAKE",  "ZtCode_DATA_GROUP_SHORE",  "ZtCode_DATA_GROUP_SURVEY",
    "ZtCode_DATA_FIELD",       "ZtCode_DATE_ORDER",        "ZtCode_GEOCODE_ALL",
    "ZtCode_GEOCODE_LATITUDE", "ZtCode_GEOCODE_LONGITUDE", "ZtCode_INTERFACE_LANGUAGE",
    "ZtCode_INTERFACE_STYLE",  "ZtCode_MENU_STYLE",        "ZtCode_SPLITTER_STYLE",
    "ZtCode_UI_LOCALIZER",     "ZtCode_VAL_MESSAGES",      "ZtCode_VAL_WARN_MODE",
    "ZtCode_YES_NO_IND",
};

// The message names the table, or gives its number when the value has no name, and the calling
// routine, e.g. ZtCode "42" Not In "ZtCodeRows".
[[noreturn]] void failNotIn(TZtCode table, const char *routine)
{
    throw EZtError(
        QStringLiteral("ZtCode \"%1\" Not In \"%2\"").arg(ZtCodeName(table), QString::fromLatin1(routine)));
}

// Column 2 selects the second text and any other column the first; a null text, as in the group
// tables, gives an empty QString.
QString rowText(const TZtCodeRow &row, int column)
{
    const char *text = column == 2 ? row.text2 : row.text1;
    return text ? QString::fromUtf8(text) : QString();
}

// Upper-cased code -> position of its last row; built once per table. Equivalent to visiting
// every row with the last match winning.
const QHash<QString, int> &codeIndex(TZtCode table)
{
    // This is a function-local static, so the first call indexes every table at once and later
    // calls reuse it. indexes[table] is not range-checked, so callers must validate first, as
    // ZtCodeToDesc does through ZtCodeRows.
    static const std::array<QHash<QString, int>, ZtCodeTableCount> indexes = [] {
        std::array<QHash<QString, int>, ZtCodeTableCount> all;
        for (int t = 0; t < ZtCodeTableCount; ++t) {
            const auto r = tableRows(static_cast<TZtCode>(t));
            for (std::size_t i = 0; i < r.size(); ++i)
                all[t].insert(QString::fromUtf8(r[i].code).toUpper(), int(i));
        }
        return all;
    }();
    return indexes[table];
}

// Only column 1 of a bilingual table is redirected. Example: ZtCode_YES_NO_IND, column 1, language
// "2" gives column 2 ("Sì"); language "1" keeps column 1 ("Yes"); ZtCode_DATA_GROUP_ALL always
// keeps column 1.
int effectiveColumn(TZtCode table, int column)
{
    if (column == 1 && ZtCodeIsBilingual(table) && ZtCurrentUser().Language != QLatin1String("1"))
        return 2;
    return column;
}

} // namespace

bool ZtCodeIsValid(TZtCode table)
{
    return int(table) >= 0 && int(table) < ZtCodeTableCount;
}

QString ZtCodeName(TZtCode table)
{
    return ZtCodeIsValid(table) ? QString::fromLatin1(kTableNames[table]) : QString::number(int(table));
}

// The group and data-field tables are excluded because their second column is null or a
// description. Any other valid table counts as bilingual, and a value outside the enumeration does
// not.
bool ZtCodeIsBilingual(TZtCode table)
{
    switch (table) {
    case ZtCode_DATA_GROUP_ALL:
    case ZtCode_DATA_GROUP_LAKE:
    case ZtCode_DATA_GROUP_SHORE:
    case ZtCode_DATA_GROUP_SURVEY:
    case ZtCode_DATA_FIELD:
        return false;
    default:
        return ZtCodeIsValid(table);
    }
}

// The public lookups pass their own name as routine, so the exception says which one got the
// invalid enumerator.
std::span<const TZtCodeRow> ZtCodeRows(TZtCode table, const char *routine)
{
    if (!ZtCodeIsValid(table))
        failNotIn(table, routine);
    return tableRows(table);
}

// Starts from the default text and replaces it only when the upper-cased code is in the index.
// Example: ZtCode_DATE_ORDER with "d" finds row "D" and returns "Day.Month.Year" for language "1",
// "Giorno.Mese.Anno" otherwise; "Q" returns "Unknown" by default.
QString ZtCodeToDesc(TZtCode table, const QString &code, int column, int defaultKind)
{
    const auto r = ZtCodeRows(table, "ZtCodeToDesc");
    // Any defaultKind other than zdUnknown or zdInvalid, zdEmpty included, gives an empty default.
    // A found code whose text is null also gives empty, so callers cannot tell the two cases
    // apart.
    QString result = defaultKind == zdUnknown   ? QStringLiteral("Unknown")
                     : defaultKind == zdInvalid ? QStringLiteral("Invalid")
                                                : QString();
    const auto &index = codeIndex(table);
    const auto it = index.constFind(code.toUpper());
    if (it != index.constEnd())
        result = rowText(r[*it], effectiveColumn(table, column));
    return result;
}

// Tags are 1-based: tag 1 is the first row; 0, negative values and tags past the last row give an
// empty string.
QString ZtTagToCode(TZtCode table, int position)
{
    const auto r = ZtCodeRows(table, "ZtTagToCode");
    if (position < 1 || position > int(r.size()))
        return QString();
    return QString::fromUtf8(r[position - 1].code);
}

// Scans in row order and stops at the first match, whereas ZtCodeToDesc takes the last row of a
// repeated code; with distinct codes the two agree.
int ZtCodeToTag(TZtCode table, const QString &code)
{
    const auto r = ZtCodeRows(table, "ZtCodeToTag");
    const QString wanted = code.toUpper();
    for (std::size_t i = 0; i < r.size(); ++i)
        if (QString::fromUtf8(r[i].code).toUpper() == wanted)
            return int(i) + 1;
    return -1;
}

// Index 0 becomes tag 1, the first code; index -1 becomes tag 0 and so gives an empty string.
QString ZtIndexToCode(TZtCode table, int index)
{
    return ZtTagToCode(table, index + 1);
}

// A missing code gives -1 from ZtCodeToTag and therefore -2 here; only results of 0 or more are
// positions.
int ZtCodeToIndex(TZtCode table, const QString &code)
{
    return ZtCodeToTag(table, code) - 1;
}

// An invalid table throws, naming the list-loading routine. The "code - text" form is accepted
// only for tables up to ZtCode_DATA_FIELD in enumeration order, so that check depends on those
// tables staying first.
QStringList ZtCodeListItems(TZtCode table, int column, bool descriptionOnly)
{
    if (!ZtCodeIsValid(table))
        failNotIn(table, descriptionOnly ? "ZtCodeLoadCbx" : "ZtCodeLoadCbx-WithDesc");
    // The "code - text" form exists for the dictionary tables only.
    if (!descriptionOnly && int(table) > int(ZtCode_DATA_FIELD))
        failNotIn(table, "ZtCodeLoadCbx-WithDesc");
    // For a bilingual table, column 1 lists Italian texts unless the language is "1". For example,
    // ZtCode_DATA_SECTION with codes gives "010 - Lake General" or "010 - Lago - dati generali".
    const int col = effectiveColumn(table, column);
    QStringList items;
    for (const TZtCodeRow &row : tableRows(table)) {
        const QString text = rowText(row, col);
        items << (descriptionOnly ? text : QString::fromUtf8(row.code) + QStringLiteral(" - ") + text);
    }
    return items;
}

// Fills three parallel lists with one entry per matching data-field row, so the same position
// refers to the same field in each list.
void ZtLoadDataFieldLists(const QString &groupCode, QStringList &names, QStringList &descriptions,
                          QStringList &codes)
{
    // The lists are cleared before the length check, so a group code that is not six characters
    // long leaves all three lists empty.
    names.clear();
    descriptions.clear();
    codes.clear();
    if (groupCode.size() != 6)
        return;
    // Only the first four characters are used: group "040100" selects every data-field code that
    // starts with "0401".
    const QString prefix = groupCode.left(4);
    for (const TZtCodeRow &row : tableRows(ZtCode_DATA_FIELD)) {
        const QString code = QString::fromUtf8(row.code);
        if (!code.startsWith(prefix))
            continue;
        // Both columns are read directly, with no language switch, because the data-field table is
        // not bilingual.
        names << code + QStringLiteral(" - ") + QString::fromUtf8(row.text1);
        descriptions << QString::fromUtf8(row.text2);
        codes << code;
    }
}
