#pragma once

#include "core/forms/TZtGridModel.h"

// The grid editor repository: how a grid column shows its values. Numbers take the item's
// decimals and thousands separator in the interface language, dates the session's date order,
// check boxes a check mark.
enum class TZtGridItem {
    Text,
    CheckBox,        // "Y" checked, "N" unchecked
    CheckBoxBoolean, // a boolean field
    Number999K4,     // 4 decimals, thousands separator
    Number99K,       // 0 decimals
    Number999M,      // 0 decimals
    Number9K2,       // 2 decimals
    Number9K1,       // 1 decimal
    Number999I,      // shown without decimals or separator
    Number999K1,     // 1 decimal
    Date,
};

// The text a value shows in a column of the item.
QString ZtGridItemText(TZtGridItem item, const QVariant &value);
// Gives the column the item's display and alignment (numbers right, check boxes centred); a
// number column compares and sorts as a number.
void ZtSetGridItem(TZtGridColumn &column, TZtGridItem item);

// The item a stored field shows with in the grids (its edit window's format): survey fractions
// with two decimals, three-state values with one, whole values without, dates in the date order.
TZtGridItem ZtFieldGridItem(const QString &field);

// SQL for a coordinate bound's signed value in degrees (South and West below zero; null when the
// bound is missing), which grids sort its text by; `alias` names the table, `stem` the bound
// ("LatitudeNorth": its Deg, Min, Sec and Suf fields).
QString ZtCoordValueSql(const QString &alias, const QString &stem);
