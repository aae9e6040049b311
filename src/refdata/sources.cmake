# Reference data windows: lookup tables and the indicator dictionary.
target_sources(quorvel_ui PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmALookupEditBase.cpp ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmALookupEditBase.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeCountryEditForm.cpp ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeCountryEditForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeCountryGridForm.cpp ${CMAKE_CURRENT_SOURCE_DIR}/refdata/TFrmLakeCountryGridForm.h
)
