#pragma once

#include "core/localization/ZtCodeRow.h"

#include <QString>
#include <QStringList>
#include <span>

// The built-in code tables, in their fixed order.
enum TZtCode
{
    ZtCode_DATA_TABLE,
    ZtCode_DATA_SECTION,
    ZtCode_DATA_GROUP_ALL,
    ZtCode_DATA_GROUP_LAKE,
    ZtCode_DATA_GROUP_SHORE,
    ZtCode_DATA_GROUP_SURVEY,
    ZtCode_DATA_FIELD,
    ZtCode_DATE_ORDER,
    ZtCode_GEOCODE_ALL,
    ZtCode_GEOCODE_LATITUDE,
    ZtCode_GEOCODE_LONGITUDE,
    ZtCode_INTERFACE_LANGUAGE,
    ZtCode_INTERFACE_STYLE,
    ZtCode_MENU_STYLE,
    ZtCode_SPLITTER_STYLE,
    ZtCode_UI_LOCALIZER,
    ZtCode_VAL_MESSAGES,
    ZtCode_VAL_WARN_MODE,
    ZtCode_YES_NO_IND
};
constexpr int ZtCodeTableCount = ZtCode_YES_NO_IND + 1;

// Default kinds of ZtCodeToDesc: what a code that no row has gives.
enum TZtCodeDefault
{
    zdUnknown = 0, // "Unknown"
    zdInvalid = 1, // "Invalid"
    zdEmpty = 2    // empty text
};

// "ZtCode_UI_LOCALIZER", or the number for a value outside the enumeration.
QString ZtCodeName(TZtCode table);
bool ZtCodeIsValid(TZtCode table);
// Third column is Italian (every table except the group tables and the data-field table).
bool ZtCodeIsBilingual(TZtCode table);
// The rows of a table in table order; a value outside the enumeration fails naming `routine`.
std::span<const TZtCodeRow> ZtCodeRows(TZtCode table, const char *routine = "ZtCodeRows");

// Text of a code (compared in upper case; with repeated codes the last row wins). Column 1 of a
// bilingual table gives the Italian text unless the session language is "1".
QString ZtCodeToDesc(TZtCode table, const QString &code, int column = 1, int defaultKind = zdUnknown);
// 1-based position to code and back; "" / -1 when out of range or not found.
QString ZtTagToCode(TZtCode table, int position);
int ZtCodeToTag(TZtCode table, const QString &code);
// The same with 0-based positions, for drop-down lists.
QString ZtIndexToCode(TZtCode table, int index);
int ZtCodeToIndex(TZtCode table, const QString &code);
// Items of a drop-down list filled from a table: the text, or code + " - " + text.
QStringList ZtCodeListItems(TZtCode table, int column, bool descriptionOnly);
// The data-field rows of one six-character group code: "code - field name", description, code.
void ZtLoadDataFieldLists(const QString &groupCode, QStringList &names, QStringList &descriptions,
                          QStringList &codes);
