-- Quorvel database layout (SQLite).
-- Every table ends with the four audit fields. Text sizes are enforced, so an over-long
-- value is refused on save; integer columns refuse values out of their range and fractions.
-- Named indexes are called <Table>_<IndexName>; the index 'PrimaryKey' of every table is its
-- primary key.

CREATE TABLE LakeCountry (
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    Code VARCHAR(2) CHECK (length(Code) <= 2),
    Description VARCHAR(60) CHECK (length(Description) <= 60),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);
CREATE INDEX LakeCountry_Code ON LakeCountry (Code);

CREATE TABLE LakeRegion (
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    Code VARCHAR(3) CHECK (length(Code) <= 3),
    Description VARCHAR(60) CHECK (length(Description) <= 60),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);
CREATE INDEX LakeRegion_Code ON LakeRegion (Code);

CREATE TABLE LakeProvince (
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    Code VARCHAR(2) CHECK (length(Code) <= 2),
    Description VARCHAR(60) CHECK (length(Description) <= 60),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);
CREATE INDEX LakeProvince_Code ON LakeProvince (Code);

CREATE TABLE LakeOrigin (
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    Code VARCHAR(2) CHECK (length(Code) <= 2),
    DescriptionENG VARCHAR(40) CHECK (length(DescriptionENG) <= 40),
    DescriptionITA VARCHAR(40) CHECK (length(DescriptionITA) <= 40),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);
CREATE INDEX LakeOrigin_Code ON LakeOrigin (Code);

CREATE TABLE LakeTipology (
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    Code VARCHAR(2) CHECK (length(Code) <= 2),
    DescriptionENG VARCHAR(40) CHECK (length(DescriptionENG) <= 40),
    DescriptionITA VARCHAR(40) CHECK (length(DescriptionITA) <= 40),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);
CREATE INDEX LakeTipology_Code ON LakeTipology (Code);

CREATE TABLE LakeLocation (
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    Code VARCHAR(2) CHECK (length(Code) <= 2),
    DescriptionENG VARCHAR(40) CHECK (length(DescriptionENG) <= 40),
    DescriptionITA VARCHAR(40) CHECK (length(DescriptionITA) <= 40),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);
CREATE INDEX LakeLocation_Code ON LakeLocation (Code);

CREATE TABLE LakeGeoSubstrate (
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    Code VARCHAR(2) CHECK (length(Code) <= 2),
    DescriptionENG VARCHAR(40) CHECK (length(DescriptionENG) <= 40),
    DescriptionITA VARCHAR(40) CHECK (length(DescriptionITA) <= 40),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);
CREATE INDEX LakeGeoSubstrate_Code ON LakeGeoSubstrate (Code);

CREATE TABLE LakeTermedCirc (
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    Code VARCHAR(2) CHECK (length(Code) <= 2),
    DescriptionENG VARCHAR(40) CHECK (length(DescriptionENG) <= 40),
    DescriptionITA VARCHAR(40) CHECK (length(DescriptionITA) <= 40),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);
CREATE INDEX LakeTermedCirc_Code ON LakeTermedCirc (Code);

CREATE TABLE LakeTrophicClass (
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    Code VARCHAR(2) CHECK (length(Code) <= 2),
    DescriptionENG VARCHAR(40) CHECK (length(DescriptionENG) <= 40),
    DescriptionITA VARCHAR(40) CHECK (length(DescriptionITA) <= 40),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);
CREATE INDEX LakeTrophicClass_Code ON LakeTrophicClass (Code);

CREATE TABLE DataSource (
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    Source VARCHAR(255) CHECK (length(Source) <= 255),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);

CREATE TABLE Lake (
    LakeID INTEGER PRIMARY KEY AUTOINCREMENT,
    ExtraID VARCHAR(255) CHECK (length(ExtraID) <= 255),
    Country VARCHAR(2) CHECK (length(Country) <= 2),
    Region VARCHAR(3) CHECK (length(Region) <= 3),
    Province VARCHAR(2) CHECK (length(Province) <= 2),
    LakeName VARCHAR(60) CHECK (length(LakeName) <= 60),
    Origin VARCHAR(2) CHECK (length(Origin) <= 2),
    Tipology VARCHAR(2) CHECK (length(Tipology) <= 2),
    Location VARCHAR(2) CHECK (length(Location) <= 2),
    LatitudeSouthDeg SMALLINT CHECK (LatitudeSouthDeg BETWEEN -32768 AND 32767 AND LatitudeSouthDeg = CAST(LatitudeSouthDeg AS INTEGER)),
    LatitudeSouthMin SMALLINT CHECK (LatitudeSouthMin BETWEEN -32768 AND 32767 AND LatitudeSouthMin = CAST(LatitudeSouthMin AS INTEGER)),
    LatitudeSouthSuf VARCHAR(1) CHECK (length(LatitudeSouthSuf) <= 1),
    LongitudeWestDeg SMALLINT CHECK (LongitudeWestDeg BETWEEN -32768 AND 32767 AND LongitudeWestDeg = CAST(LongitudeWestDeg AS INTEGER)),
    LongitudeWestMin SMALLINT CHECK (LongitudeWestMin BETWEEN -32768 AND 32767 AND LongitudeWestMin = CAST(LongitudeWestMin AS INTEGER)),
    LongitudeWestSuf VARCHAR(1) CHECK (length(LongitudeWestSuf) <= 1),
    LatitudeNorthDeg SMALLINT CHECK (LatitudeNorthDeg BETWEEN -32768 AND 32767 AND LatitudeNorthDeg = CAST(LatitudeNorthDeg AS INTEGER)),
    LatitudeNorthMin SMALLINT CHECK (LatitudeNorthMin BETWEEN -32768 AND 32767 AND LatitudeNorthMin = CAST(LatitudeNorthMin AS INTEGER)),
    LatitudeNorthSuf VARCHAR(1) CHECK (length(LatitudeNorthSuf) <= 1),
    LongitudeEastDeg SMALLINT CHECK (LongitudeEastDeg BETWEEN -32768 AND 32767 AND LongitudeEastDeg = CAST(LongitudeEastDeg AS INTEGER)),
    LongitudeEastMin SMALLINT CHECK (LongitudeEastMin BETWEEN -32768 AND 32767 AND LongitudeEastMin = CAST(LongitudeEastMin AS INTEGER)),
    LongitudeEastSuf VARCHAR(1) CHECK (length(LongitudeEastSuf) <= 1),
    Altitude SMALLINT CHECK (Altitude BETWEEN -32768 AND 32767 AND Altitude = CAST(Altitude AS INTEGER)),
    CatchmentAltitude SMALLINT CHECK (CatchmentAltitude BETWEEN -32768 AND 32767 AND CatchmentAltitude = CAST(CatchmentAltitude AS INTEGER)),
    CatchmentArea DOUBLE,
    BanksSlope DOUBLE,
    ShorelineLength DOUBLE,
    Area DOUBLE,
    Volume INTEGER CHECK (Volume BETWEEN -2147483648 AND 2147483647 AND Volume = CAST(Volume AS INTEGER)),
    DepthMax DOUBLE,
    DepthAvg DOUBLE,
    RetentionTime DOUBLE,
    Discharge VARCHAR(255) CHECK (length(Discharge) <= 255),
    CALARatio DOUBLE,
    VariationLevel VARCHAR(255) CHECK (length(VariationLevel) <= 255),
    RainFall DOUBLE,
    TempMaxJan DOUBLE,
    TempMaxJul DOUBLE,
    Substrate VARCHAR(2) CHECK (length(Substrate) <= 2),
    TermedCirculation VARCHAR(2) CHECK (length(TermedCirculation) <= 2),
    Transparency DOUBLE,
    TrophicClass VARCHAR(2) CHECK (length(TrophicClass) <= 2),
    Notes TEXT,
    Origin_SourceID SMALLINT CHECK (Origin_SourceID BETWEEN -32768 AND 32767 AND Origin_SourceID = CAST(Origin_SourceID AS INTEGER)),
    Tipology_SourceID SMALLINT CHECK (Tipology_SourceID BETWEEN -32768 AND 32767 AND Tipology_SourceID = CAST(Tipology_SourceID AS INTEGER)),
    Location_SourceID SMALLINT CHECK (Location_SourceID BETWEEN -32768 AND 32767 AND Location_SourceID = CAST(Location_SourceID AS INTEGER)),
    LatLon_SourceID SMALLINT CHECK (LatLon_SourceID BETWEEN -32768 AND 32767 AND LatLon_SourceID = CAST(LatLon_SourceID AS INTEGER)),
    Altitude_SourceID SMALLINT CHECK (Altitude_SourceID BETWEEN -32768 AND 32767 AND Altitude_SourceID = CAST(Altitude_SourceID AS INTEGER)),
    CatchmentAltitude_SourceID SMALLINT CHECK (CatchmentAltitude_SourceID BETWEEN -32768 AND 32767 AND CatchmentAltitude_SourceID = CAST(CatchmentAltitude_SourceID AS INTEGER)),
    CatchmentArea_SourceID SMALLINT CHECK (CatchmentArea_SourceID BETWEEN -32768 AND 32767 AND CatchmentArea_SourceID = CAST(CatchmentArea_SourceID AS INTEGER)),
    BanksSlope_SourceID SMALLINT CHECK (BanksSlope_SourceID BETWEEN -32768 AND 32767 AND BanksSlope_SourceID = CAST(BanksSlope_SourceID AS INTEGER)),
    ShorelineLength_SourceID SMALLINT CHECK (ShorelineLength_SourceID BETWEEN -32768 AND 32767 AND ShorelineLength_SourceID = CAST(ShorelineLength_SourceID AS INTEGER)),
    Area_SourceID SMALLINT CHECK (Area_SourceID BETWEEN -32768 AND 32767 AND Area_SourceID = CAST(Area_SourceID AS INTEGER)),
    Volume_SourceID SMALLINT CHECK (Volume_SourceID BETWEEN -32768 AND 32767 AND Volume_SourceID = CAST(Volume_SourceID AS INTEGER)),
    DepthMax_SourceID SMALLINT CHECK (DepthMax_SourceID BETWEEN -32768 AND 32767 AND DepthMax_SourceID = CAST(DepthMax_SourceID AS INTEGER)),
    DepthAvg_SourceID SMALLINT CHECK (DepthAvg_SourceID BETWEEN -32768 AND 32767 AND DepthAvg_SourceID = CAST(DepthAvg_SourceID AS INTEGER)),
    RetentionTime_SourceID SMALLINT CHECK (RetentionTime_SourceID BETWEEN -32768 AND 32767 AND RetentionTime_SourceID = CAST(RetentionTime_SourceID AS INTEGER)),
    Discharge_SourceID SMALLINT CHECK (Discharge_SourceID BETWEEN -32768 AND 32767 AND Discharge_SourceID = CAST(Discharge_SourceID AS INTEGER)),
    VariationLevel_SourceID SMALLINT CHECK (VariationLevel_SourceID BETWEEN -32768 AND 32767 AND VariationLevel_SourceID = CAST(VariationLevel_SourceID AS INTEGER)),
    RainFall_SourceID SMALLINT CHECK (RainFall_SourceID BETWEEN -32768 AND 32767 AND RainFall_SourceID = CAST(RainFall_SourceID AS INTEGER)),
    TempMax_SourceID DOUBLE,
    Substrate_SourceID SMALLINT CHECK (Substrate_SourceID BETWEEN -32768 AND 32767 AND Substrate_SourceID = CAST(Substrate_SourceID AS INTEGER)),
    TermedCirculation_SourceID SMALLINT CHECK (TermedCirculation_SourceID BETWEEN -32768 AND 32767 AND TermedCirculation_SourceID = CAST(TermedCirculation_SourceID AS INTEGER)),
    Transparency_SourceID SMALLINT CHECK (Transparency_SourceID BETWEEN -32768 AND 32767 AND Transparency_SourceID = CAST(Transparency_SourceID AS INTEGER)),
    TrophicClass_SourceID SMALLINT CHECK (TrophicClass_SourceID BETWEEN -32768 AND 32767 AND TrophicClass_SourceID = CAST(TrophicClass_SourceID AS INTEGER)),
    LatitudeSouthSec DOUBLE,
    LongitudeWestSec DOUBLE,
    LatitudeNorthSec DOUBLE,
    LongitudeEastSec DOUBLE,
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);

CREATE TABLE ShoreZone (
    ShoreID INTEGER PRIMARY KEY AUTOINCREMENT,
    LakeID INTEGER CHECK (LakeID BETWEEN -2147483648 AND 2147483647 AND LakeID = CAST(LakeID AS INTEGER)),
    ShoreName VARCHAR(25) CHECK (length(ShoreName) <= 25),
    Description VARCHAR(255) CHECK (length(Description) <= 255),
    IdentificationDate DATETIME,
    LatitudeSouthDeg SMALLINT CHECK (LatitudeSouthDeg BETWEEN -32768 AND 32767 AND LatitudeSouthDeg = CAST(LatitudeSouthDeg AS INTEGER)),
    LatitudeSouthMin SMALLINT CHECK (LatitudeSouthMin BETWEEN -32768 AND 32767 AND LatitudeSouthMin = CAST(LatitudeSouthMin AS INTEGER)),
    LatitudeSouthSuf VARCHAR(1) CHECK (length(LatitudeSouthSuf) <= 1),
    LongitudeWestDeg SMALLINT CHECK (LongitudeWestDeg BETWEEN -32768 AND 32767 AND LongitudeWestDeg = CAST(LongitudeWestDeg AS INTEGER)),
    LongitudeWestMin SMALLINT CHECK (LongitudeWestMin BETWEEN -32768 AND 32767 AND LongitudeWestMin = CAST(LongitudeWestMin AS INTEGER)),
    LongitudeWestSuf VARCHAR(1) CHECK (length(LongitudeWestSuf) <= 1),
    LatitudeNorthDeg SMALLINT CHECK (LatitudeNorthDeg BETWEEN -32768 AND 32767 AND LatitudeNorthDeg = CAST(LatitudeNorthDeg AS INTEGER)),
    LatitudeNorthMin SMALLINT CHECK (LatitudeNorthMin BETWEEN -32768 AND 32767 AND LatitudeNorthMin = CAST(LatitudeNorthMin AS INTEGER)),
    LatitudeNorthSuf VARCHAR(1) CHECK (length(LatitudeNorthSuf) <= 1),
    LongitudeEastDeg SMALLINT CHECK (LongitudeEastDeg BETWEEN -32768 AND 32767 AND LongitudeEastDeg = CAST(LongitudeEastDeg AS INTEGER)),
    LongitudeEastMin SMALLINT CHECK (LongitudeEastMin BETWEEN -32768 AND 32767 AND LongitudeEastMin = CAST(LongitudeEastMin AS INTEGER)),
    LongitudeEastSuf VARCHAR(1) CHECK (length(LongitudeEastSuf) <= 1),
    Notes TEXT,
    LatitudeSouthSec DOUBLE,
    LongitudeWestSec DOUBLE,
    LatitudeNorthSec DOUBLE,
    LongitudeEastSec DOUBLE,
    LatLon_SourceID SMALLINT CHECK (LatLon_SourceID BETWEEN -32768 AND 32767 AND LatLon_SourceID = CAST(LatLon_SourceID AS INTEGER)),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);
CREATE INDEX ShoreZone_LakeIDShoreID ON ShoreZone (LakeID, ShoreID);

CREATE TABLE Survey (
    SurveyID INTEGER PRIMARY KEY AUTOINCREMENT,
    ShoreID INTEGER CHECK (ShoreID BETWEEN -2147483648 AND 2147483647 AND ShoreID = CAST(ShoreID AS INTEGER)),
    LakeID INTEGER CHECK (LakeID BETWEEN -2147483648 AND 2147483647 AND LakeID = CAST(LakeID AS INTEGER)),
    FormNumber SMALLINT CHECK (FormNumber BETWEEN -32768 AND 32767 AND FormNumber = CAST(FormNumber AS INTEGER)),
    SurveyDate DATETIME,
    Surveyor VARCHAR(60) CHECK (length(Surveyor) <= 60),
    Arbo DOUBLE,
    Arbu DOUBLE,
    Cann DOUBLE,
    Erbe DOUBLE,
    Nudo DOUBLE,
    Igro DOUBLE,
    Nigr DOUBLE,
    Esot DOUBLE,
    Ampie UNSIGNED SMALLINT CHECK (Ampie BETWEEN 0 AND 65535 AND Ampie = CAST(Ampie AS INTEGER)),
    Co_va DOUBLE,
    Co_cb DOUBLE,
    Co_ca DOUBLE,
    Inter DOUBLE,
    Tipol DOUBLE,
    Usete UNSIGNED SMALLINT CHECK (Usete BETWEEN 0 AND 65535 AND Usete = CAST(Usete AS INTEGER)),
    Strad DOUBLE,
    Ferro DOUBLE,
    Parch DOUBLE,
    Strut DOUBLE,
    Pende UNSIGNED SMALLINT CHECK (Pende BETWEEN 0 AND 65535 AND Pende = CAST(Pende AS INTEGER)),
    Concp UNSIGNED SMALLINT CHECK (Concp BETWEEN 0 AND 65535 AND Concp = CAST(Concp AS INTEGER)),
    Conca DOUBLE,
    Conve DOUBLE,
    Compl DOUBLE,
    Artif DOUBLE,
    Canal DOUBLE,
    Eterv DOUBLE,
    Val UNSIGNED SMALLINT CHECK (Val BETWEEN 0 AND 65535 AND Val = CAST(Val AS INTEGER)),
    IFP UNSIGNED SMALLINT CHECK (IFP BETWEEN 0 AND 65535 AND IFP = CAST(IFP AS INTEGER)),
    IFP_leaf UNSIGNED SMALLINT CHECK (IFP_leaf BETWEEN 0 AND 65535 AND IFP_leaf = CAST(IFP_leaf AS INTEGER)),
    IFP_score DOUBLE,
    IFP_Pc1 DOUBLE,
    IFP_Pc2 DOUBLE,
    IFP_Pc3 DOUBLE,
    IFP_Pc4 DOUBLE,
    IFP_Pc5 DOUBLE,
    Notes TEXT,
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);
CREATE INDEX Survey_LakeIDShoreIDSurveyID ON Survey (LakeID, ShoreID, SurveyID);
-- The orders the survey lists are read in: by value within a shore zone, by date.
CREATE INDEX Survey_LakeIDShoreIDArbu ON Survey (LakeID, ShoreID, Arbu, SurveyID);
CREATE INDEX Survey_LakeIDShoreIDSurveyDate ON Survey (LakeID, ShoreID, SurveyDate, SurveyID);

CREATE TABLE Document (
    DocumentID INTEGER PRIMARY KEY AUTOINCREMENT,
    LakeID INTEGER CHECK (LakeID BETWEEN -2147483648 AND 2147483647 AND LakeID = CAST(LakeID AS INTEGER)),
    FilePath VARCHAR(255) CHECK (length(FilePath) <= 255),
    FileDescription VARCHAR(255) CHECK (length(FileDescription) <= 255),
    DefaultPhoto BOOLEAN CHECK (DefaultPhoto IN (0, 1)),
    DefaultMap BOOLEAN CHECK (DefaultMap IN (0, 1)),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);

CREATE TABLE Photo (
    PhotoID INTEGER PRIMARY KEY AUTOINCREMENT,
    SurveyID INTEGER CHECK (SurveyID BETWEEN -2147483648 AND 2147483647 AND SurveyID = CAST(SurveyID AS INTEGER)),
    FilePath VARCHAR(255) CHECK (length(FilePath) <= 255),
    ImgDescription VARCHAR(255) CHECK (length(ImgDescription) <= 255),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);

CREATE TABLE Users (
    RecordID INTEGER NOT NULL PRIMARY KEY,
    UserID VARCHAR(3) CHECK (length(UserID) <= 3),
    Password VARCHAR(120) CHECK (length(Password) <= 120),
    UserInitials VARCHAR(3) CHECK (length(UserInitials) <= 3),
    UserName VARCHAR(80) CHECK (length(UserName) <= 80),
    SysLanguage VARCHAR(1) CHECK (length(SysLanguage) <= 1),
    SysInterfaceStyle VARCHAR(1) CHECK (length(SysInterfaceStyle) <= 1),
    SysMenuStyle VARCHAR(1) CHECK (length(SysMenuStyle) <= 1),
    SysUseShadowsInd VARCHAR(255) CHECK (length(SysUseShadowsInd) <= 255),
    SysHighlightTabsInd VARCHAR(1) CHECK (length(SysHighlightTabsInd) <= 1),
    SysSplitterStyle VARCHAR(255) CHECK (length(SysSplitterStyle) <= 255),
    SysValWarnMode VARCHAR(1) CHECK (length(SysValWarnMode) <= 1),
    SysHeaderColor VARCHAR(30) CHECK (length(SysHeaderColor) <= 30),
    SysHeaderFontColor VARCHAR(30) CHECK (length(SysHeaderFontColor) <= 30),
    AllFormSettings TEXT,
    AllCommentsFontSize SMALLINT CHECK (AllCommentsFontSize BETWEEN -32768 AND 32767 AND AllCommentsFontSize = CAST(AllCommentsFontSize AS INTEGER)),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);

CREATE TABLE System (
    RecordID INTEGER NOT NULL PRIMARY KEY,
    DateOrder VARCHAR(1) CHECK (length(DateOrder) <= 1),
    LastUserID VARCHAR(20) CHECK (length(LastUserID) <= 20),
    LastInterfaceStyle VARCHAR(1) CHECK (length(LastInterfaceStyle) <= 1),
    LastUseShadowsInd VARCHAR(1) CHECK (length(LastUseShadowsInd) <= 1),
    MapTileSource VARCHAR(255) CHECK (length(MapTileSource) <= 255),
    MapLinkTemplate VARCHAR(255) CHECK (length(MapLinkTemplate) <= 255),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);

CREATE TABLE DataIndicatorGroup (
    DataTable VARCHAR(1) CHECK (length(DataTable) <= 1),
    DataGroup VARCHAR(6) CHECK (length(DataGroup) <= 6),
    LabelENG VARCHAR(60) CHECK (length(LabelENG) <= 60),
    LabelITA VARCHAR(60) CHECK (length(LabelITA) <= 60),
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    GridENG VARCHAR(60) CHECK (length(GridENG) <= 60),
    GridITA VARCHAR(60) CHECK (length(GridITA) <= 60),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);
CREATE INDEX DataIndicatorGroup_DataGroup ON DataIndicatorGroup (DataGroup);

CREATE TABLE DataIndicator (
    DataTable VARCHAR(1) CHECK (length(DataTable) <= 1),
    DataGroup VARCHAR(6) CHECK (length(DataGroup) <= 6),
    DataField VARCHAR(6) CHECK (length(DataField) <= 6),
    LabelENG VARCHAR(60) CHECK (length(LabelENG) <= 60),
    GridENG VARCHAR(60) CHECK (length(GridENG) <= 60),
    HintENG VARCHAR(120) CHECK (length(HintENG) <= 120),
    HelpENG TEXT,
    UnitENG VARCHAR(30) CHECK (length(UnitENG) <= 30),
    LabelITA VARCHAR(60) CHECK (length(LabelITA) <= 60),
    GridITA VARCHAR(60) CHECK (length(GridITA) <= 60),
    HintITA VARCHAR(120) CHECK (length(HintITA) <= 120),
    HelpITA TEXT,
    UnitITA VARCHAR(30) CHECK (length(UnitITA) <= 30),
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);
CREATE INDEX DataIndicator_DataField ON DataIndicator (DataField);

CREATE TABLE Users_Filters (
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    UsersRecordID INTEGER CHECK (UsersRecordID BETWEEN -2147483648 AND 2147483647 AND UsersRecordID = CAST(UsersRecordID AS INTEGER)),
    GridFormName VARCHAR(40) CHECK (length(GridFormName) <= 40),
    GridFilterName VARCHAR(60) CHECK (length(GridFilterName) <= 60),
    GridFilterData TEXT,
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);

CREATE TABLE Users_Layouts (
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    UsersRecordID INTEGER CHECK (UsersRecordID BETWEEN -2147483648 AND 2147483647 AND UsersRecordID = CAST(UsersRecordID AS INTEGER)),
    GridFormName VARCHAR(40) CHECK (length(GridFormName) <= 40),
    GridLayoutName VARCHAR(60) CHECK (length(GridLayoutName) <= 60),
    GridLayoutData TEXT,
    GridAutoWidthInd VARCHAR(1) CHECK (length(GridAutoWidthInd) <= 1),
    CreateID VARCHAR(3) CHECK (length(CreateID) <= 3),
    CreateDate DATETIME,
    ChangeID VARCHAR(3) CHECK (length(ChangeID) <= 3),
    ChangeDate DATETIME
);
