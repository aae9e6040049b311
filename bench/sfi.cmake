# Batch SFI recalculation against one set-based UPDATE on the same data.
add_executable(bench_sfi EXCLUDE_FROM_ALL bench_sfi.cpp)
target_link_libraries(bench_sfi PRIVATE quorvel_ui)
add_dependencies(benchmarks bench_sfi)
