# Database backup: compacted copy with SQLite, packed as gzip with zlib.
find_package(ZLIB REQUIRED)
target_sources(quorvel_core PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/core/ZtDatabaseBackup.cpp ${CMAKE_CURRENT_SOURCE_DIR}/core/ZtDatabaseBackup.h
    ${CMAKE_CURRENT_SOURCE_DIR}/core/ZtGzip.cpp ${CMAKE_CURRENT_SOURCE_DIR}/core/ZtGzip.h)
target_link_libraries(quorvel_core PRIVATE ZLIB::ZLIB)
