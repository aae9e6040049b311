/*
 * Defines the ten lookup-table descriptions as constant aggregates, in the field order of
 * TZtLookupMember, and lists them in Data menu order. The data source entry has no Lake field, and
 * its text column code takes the English slot. Single tables leave the last three text codes null.
 * Bilingual tables fill all ten. Each entry ends with its own edit and list launchers.
 */
#include "ui/refdata/ZtLookupMembers.h"

#include "core/data/ZtDataAccess.h"
#include "ui/refdata/TFrmLakeCountryEditForm.h"
#include "ui/refdata/TFrmLakeCountryGridForm.h"
#include "ui/refdata/TFrmLakeDataSourceEditForm.h"
#include "ui/refdata/TFrmLakeDataSourceGridForm.h"
#include "ui/refdata/TFrmLakeGeoSubstrateEditForm.h"
#include "ui/refdata/TFrmLakeGeoSubstrateGridForm.h"
#include "ui/refdata/TFrmLakeLocationEditForm.h"
#include "ui/refdata/TFrmLakeLocationGridForm.h"
#include "ui/refdata/TFrmLakeOriginEditForm.h"
#include "ui/refdata/TFrmLakeOriginGridForm.h"
#include "ui/refdata/TFrmLakeProvinceEditForm.h"
#include "ui/refdata/TFrmLakeProvinceGridForm.h"
#include "ui/refdata/TFrmLakeRegionEditForm.h"
#include "ui/refdata/TFrmLakeRegionGridForm.h"
#include "ui/refdata/TFrmLakeTermedCircEditForm.h"
#include "ui/refdata/TFrmLakeTermedCircGridForm.h"
#include "ui/refdata/TFrmLakeTipologyEditForm.h"
#include "ui/refdata/TFrmLakeTipologyGridForm.h"
#include "ui/refdata/TFrmLakeTrophicClassEditForm.h"
#include "ui/refdata/TFrmLakeTrophicClassGridForm.h"

// clang-format off
// kind, edit and list units, data-table number; table, lake field, menu item;
// title, plural, list / new / edit captions; code, description, English, Italian label, Italian;
// launchers.
const TZtLookupMember ZtLookupDataSource = {
    lkSource, fuLakeDataSourceEditForm, fuLakeDataSourceGridForm, dtLakeDataSource,
    "DataSource", nullptr, "ItmLakeSources",
    "0200", "0201", "0202", "0205", "0206", "0203", "0207", "0204", nullptr, nullptr,
    &TFrmLakeDataSourceEditForm::Launch, &TFrmLakeDataSourceGridForm::Launch};
// After title and plural come the list, new and edit captions, then the code and description
// codes. The English, Italian label and Italian codes are null for single tables.
const TZtLookupMember ZtLookupCountry = {
    lkSingle, fuLakeCountryEditForm, fuLakeCountryGridForm, dtLakeCountry,
    "LakeCountry", "Country", "ItmLakeIdenCountry",
    "0210", "0211", "0214", "0215", "0216", "0212", "0213", nullptr, nullptr, nullptr,
    &TFrmLakeCountryEditForm::Launch, &TFrmLakeCountryGridForm::Launch};
// Same single layout as Country. The lake field "Region" is the Lake column that holds this
// table's code.
const TZtLookupMember ZtLookupRegion = {
    lkSingle, fuLakeRegionEditForm, fuLakeRegionGridForm, dtLakeRegion,
    "LakeRegion", "Region", "ItmLakeIdenRegion",
    "0220", "0221", "0224", "0225", "0226", "0222", "0223", nullptr, nullptr, nullptr,
    &TFrmLakeRegionEditForm::Launch, &TFrmLakeRegionGridForm::Launch};
// Also single, and the last of the three identification tables.
const TZtLookupMember ZtLookupProvince = {
    lkSingle, fuLakeProvinceEditForm, fuLakeProvinceGridForm, dtLakeProvince,
    "LakeProvince", "Province", "ItmLakeIdenProvince",
    "0230", "0231", "0234", "0235", "0236", "0232", "0233", nullptr, nullptr, nullptr,
    &TFrmLakeProvinceEditForm::Launch, &TFrmLakeProvinceGridForm::Launch};
// Bilingual: the description code is the English label, followed by the English, Italian label and
// Italian codes.
const TZtLookupMember ZtLookupOrigin = {
    lkBilingual, fuLakeOriginEditForm, fuLakeOriginGridForm, dtLakeOrigin,
    "LakeOrigin", "Origin", "ItmLakeTopoOrigin",
    "0240", "0241", "0247", "0248", "0249", "0242", "0243", "0244", "0245", "0246",
    &TFrmLakeOriginEditForm::Launch, &TFrmLakeOriginGridForm::Launch};
// "Tipology" is spelled as the table, the lake field and the form units spell it, so it must stay
// unchanged.
const TZtLookupMember ZtLookupTipology = {
    lkBilingual, fuLakeTipologyEditForm, fuLakeTipologyGridForm, dtLakeTipology,
    "LakeTipology", "Tipology", "ItmLakeTopoTipology",
    "0250", "0251", "0257", "0258", "0259", "0252", "0253", "0254", "0255", "0256",
    &TFrmLakeTipologyEditForm::Launch, &TFrmLakeTipologyGridForm::Launch};
// The lake field "Location" is the table name without "Lake", but this does not hold for every
// member, so the field is given explicitly.
const TZtLookupMember ZtLookupLocation = {
    lkBilingual, fuLakeLocationEditForm, fuLakeLocationGridForm, dtLakeLocation,
    "LakeLocation", "Location", "ItmLakeTopoLocation",
    "0260", "0261", "0267", "0268", "0269", "0262", "0263", "0264", "0265", "0266",
    &TFrmLakeLocationEditForm::Launch, &TFrmLakeLocationGridForm::Launch};
// The lake field "Substrate" differs from the table name's ending "GeoSubstrate".
const TZtLookupMember ZtLookupGeoSubstrate = {
    lkBilingual, fuLakeGeoSubstrateEditForm, fuLakeGeoSubstrateGridForm, dtLakeGeoSubstrate,
    "LakeGeoSubstrate", "Substrate", "ItmLakeClimGeoSubstrate",
    "0270", "0271", "0277", "0278", "0279", "0272", "0273", "0274", "0275", "0276",
    &TFrmLakeGeoSubstrateEditForm::Launch, &TFrmLakeGeoSubstrateGridForm::Launch};
// Here too the lake field, "TermedCirculation", cannot be derived from the table name
// "LakeTermedCirc".
const TZtLookupMember ZtLookupTermedCirc = {
    lkBilingual, fuLakeTermedCircEditForm, fuLakeTermedCircGridForm, dtLakeTermedCirc,
    "LakeTermedCirc", "TermedCirculation", "ItmLakeOtherTermedCirc",
    "0280", "0281", "0287", "0288", "0289", "0282", "0283", "0284", "0285", "0286",
    &TFrmLakeTermedCircEditForm::Launch, &TFrmLakeTermedCircGridForm::Launch};
// The last member. Its menu item belongs to the same menu branch as TermedCirc's.
const TZtLookupMember ZtLookupTrophicClass = {
    lkBilingual, fuLakeTrophicClassEditForm, fuLakeTrophicClassGridForm, dtLakeTrophicClass,
    "LakeTrophicClass", "TrophicClass", "ItmLakeOtherTrophicClass",
    "0290", "0291", "0297", "0298", "0299", "0292", "0293", "0294", "0295", "0296",
    &TFrmLakeTrophicClassEditForm::Launch, &TFrmLakeTrophicClassGridForm::Launch};
// clang-format on

std::span<const TZtLookupMember *const> ZtLookupMembers()
{
    // The array is built once on the first call and holds pointers to the globals above.
    static const TZtLookupMember *const members[] = {
        &ZtLookupDataSource, &ZtLookupCountry,     &ZtLookupRegion,   &ZtLookupProvince,
        &ZtLookupOrigin,     &ZtLookupTipology,    &ZtLookupLocation, &ZtLookupGeoSubstrate,
        &ZtLookupTermedCirc, &ZtLookupTrophicClass};
    // The span covers all ten entries and stays valid for the whole run.
    return members;
}
