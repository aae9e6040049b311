# Reference data windows: lookup tables and the indicator dictionary.
target_sources(quorvel_ui PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TZtMemo.cpp ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TZtMemo.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/ZtRefData.cpp ${CMAKE_CURRENT_SOURCE_DIR}/refdata/ZtRefData.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/ZtLookupMembers.cpp ${CMAKE_CURRENT_SOURCE_DIR}/refdata/ZtLookupMembers.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmALookupEditBase.cpp ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmALookupEditBase.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmALookupGridBase.cpp ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmALookupGridBase.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeDataSourceEditForm.h ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeDataSourceGridForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeCountryEditForm.h ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeCountryGridForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeRegionEditForm.h ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeRegionGridForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeProvinceEditForm.h ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeProvinceGridForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeOriginEditForm.h ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeOriginGridForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeTipologyEditForm.h ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeTipologyGridForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeLocationEditForm.h ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeLocationGridForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeGeoSubstrateEditForm.h ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeGeoSubstrateGridForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeTermedCircEditForm.h ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeTermedCircGridForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeTrophicClassEditForm.h ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeTrophicClassGridForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/ZtDictionaryLists.cpp ${CMAKE_CURRENT_SOURCE_DIR}/refdata/ZtDictionaryLists.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmADictionaryEditBase.cpp ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmADictionaryEditBase.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmSetupDataGroupEditForm.cpp ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmSetupDataGroupEditForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmSetupDataGroupGridForm.cpp ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmSetupDataGroupGridForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmSetupDataIndicatorEditForm.cpp ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmSetupDataIndicatorEditForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmSetupDataIndicatorGridForm.cpp ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmSetupDataIndicatorGridForm.h
)
