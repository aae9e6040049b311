# Backup of a generated database of about 1 GB, against the system's gzip on the same copy.
add_executable(bench_backup EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/bench_backup.cpp)
target_link_libraries(bench_backup PRIVATE quorvel_core)
add_dependencies(benchmarks bench_backup)
