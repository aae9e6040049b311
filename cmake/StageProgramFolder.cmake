# Lays out the program folder and creates Data/LakeData.db when it is missing.
# An existing database is never touched.
foreach(dir Data Diagrams Docs Exports_Results Exports_Templates MapShots Reports_Results Reports_Templates Help)
    file(MAKE_DIRECTORY "${PROGRAM_DIR}/${dir}")
endforeach()

set(db "${PROGRAM_DIR}/Data/LakeData.db")
if(NOT EXISTS "${db}")
    execute_process(COMMAND "${MKDB}" "${db}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "Could not create the fresh database ${db}")
    endif()
    message(STATUS "Created fresh database ${db}")
endif()
