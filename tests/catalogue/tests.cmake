# The programs the tests named below are in.
quorvex_test_target(QV_T_tst_media catalogue tst_media)

# The media test reads every picture from the resource library the build makes.
quorvex_test_needs(${QV_T_tst_media} quorvex_resource_library)
