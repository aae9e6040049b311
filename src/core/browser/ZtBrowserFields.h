#pragma once

#include <QString>
#include <utility>

// The shore name, then " - " and the description when there is one.
QString ZtShoreNameDesc(const QString &name, const QString &description);

// The lake's 22 data-source descriptions: the looked-up field and the lake's source key.
inline constexpr std::pair<const char *, const char *> kZtLakeSourceFields[] = {
    {"LkUpOriginSource", "Origin_SourceID"},
    {"LkUpTipologySource", "Tipology_SourceID"},
    {"LkUpLocationSource", "Location_SourceID"},
    {"LkUpLatLonSource", "LatLon_SourceID"},
    {"LkUpAltitudeSource", "Altitude_SourceID"},
    {"LkUpCatchmentAltitudeSource", "CatchmentAltitude_SourceID"},
    {"LkUpCatchmentAreaSource", "CatchmentArea_SourceID"},
    {"LkUpBanksSlopeSource", "BanksSlope_SourceID"},
    {"LkUpShorelineLengthSource", "ShorelineLength_SourceID"},
    {"LkUpAreaSource", "Area_SourceID"},
    {"LkUpVolumeSource", "Volume_SourceID"},
    {"LkUpDepthMaxSource", "DepthMax_SourceID"},
    {"LkUpDepthAvgSource", "DepthAvg_SourceID"},
    {"LkUpRetentionTimeSource", "RetentionTime_SourceID"},
    {"LkUpDischargeSource", "Discharge_SourceID"},
    {"LkUpVariationLevelSource", "VariationLevel_SourceID"},
    {"LkUpRainfallSource", "RainFall_SourceID"},
    {"LkUpTempMaxSource", "TempMax_SourceID"},
    {"LkUpSubstrateSource", "Substrate_SourceID"},
    {"LkUpTermedCirculationSource", "TermedCirculation_SourceID"},
    {"LkUpTransparencySource", "Transparency_SourceID"},
    {"LkUpTrophicClassSource", "TrophicClass_SourceID"},
};
