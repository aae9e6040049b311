# SFI: the tree, the batch run, the result panel and the two windows.
quorvel_test(tst_sfi_tree quorvel_core)
quorvel_test(tst_sfi_batch quorvel_core)
quorvel_test(tst_sfi_panel quorvel_ui)
quorvel_test(tst_sfi_windows quorvel_ui)
