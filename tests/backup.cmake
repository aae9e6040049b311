# Database backup; the test also drives SQLite directly as a second process.
quorvel_test(tst_backup quorvel_core)
target_link_libraries(tst_backup PRIVATE SQLite::SQLite3)
