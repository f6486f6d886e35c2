# The set-up script's wait for another package manager, run against a lock
# of the test's own.
add_test(NAME scripts_tst_aptwait
         COMMAND bash ${QV_AREA_SOURCE_DIR}/tst_aptwait.sh ${CMAKE_SOURCE_DIR}/scripts/setup.sh)
set_tests_properties(scripts_tst_aptwait PROPERTIES TIMEOUT 120)
