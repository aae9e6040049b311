#pragma once

#include "ui/forms/TFrmAABase.h"

#include <QPointer>
#include <span>

enum TZtLookupKind
{
    lkSingle,    // code and one description
    lkBilingual, // code, English and Italian description
    lkSource     // a data source: one free text, known by its record id
};

// What tells one lookup table's windows from another's. Texts are UI text codes.
struct TZtLookupMember
{
    TZtLookupKind kind;
    TFormUnit editUnit;
    TFormUnit gridUnit;
    int dataTableNo;
    const char *table;
    const char *lakeField; // the Lake field that holds the code (data sources: none)
    const char *menuItem;  // the main-menu item that opens the list
    const char *title;
    const char *plural;
    const char *listCaption;
    const char *newCaption;
    const char *editCaption; // %S: the code (data sources: the record id)
    const char *code;        // label, hint and column of the code (data sources: the id column)
    // Single: label, hint and column of the description. Bilingual: the English label. Data
    // sources: label and hint of the text.
    const char *description;
    const char *english; // bilingual: English hint and column; data sources: the text's column
    const char *italianLabel;
    const char *italian; // Italian hint and column
    QPointer<TFrmAABase> (*launchEdit)(int accessMode, const QString &key, int recordId,
                                       TZtOpenerCallback callback, int value);
    QPointer<TFrmAABase> (*launchGrid)(TZtOpenerCallback callback);
};

extern const TZtLookupMember ZtLookupDataSource;
extern const TZtLookupMember ZtLookupCountry;
extern const TZtLookupMember ZtLookupRegion;
extern const TZtLookupMember ZtLookupProvince;
extern const TZtLookupMember ZtLookupOrigin;
extern const TZtLookupMember ZtLookupTipology;
extern const TZtLookupMember ZtLookupLocation;
extern const TZtLookupMember ZtLookupGeoSubstrate;
extern const TZtLookupMember ZtLookupTermedCirc;
extern const TZtLookupMember ZtLookupTrophicClass;

// The ten members, in the order of the Data menu.
std::span<const TZtLookupMember *const> ZtLookupMembers();
