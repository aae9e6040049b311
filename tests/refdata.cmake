# Reference data windows: lookup tables and the indicator dictionary.
quorvel_test(tst_refdata_lookups quorvel_ui)
quorvel_test(tst_refdata_dictionary quorvel_ui)
