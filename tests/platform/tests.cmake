# The programs the tests named below are in.
quorvex_test_target(QV_T_tst_process platform tst_process)
quorvex_test_target(QV_T_tst_resources platform tst_resources)

# Fixtures of the platform tests: a program to start, a string table, a
# picture and a document carried as resources, and a small resource library.
set(fixtures ${QV_AREA_SOURCE_DIR}/fixtures)
set(fixture_out ${QV_AREA_BINARY_DIR}/fixtures)

add_executable(qv_fixture_child ${QV_AREA_SOURCE_DIR}/fixtures/child.cpp)
set_target_properties(qv_fixture_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${fixture_out})

quorvex_add_resource_library(qv_fixture_resource_library
  OUTPUT ${fixture_out}/library/QuorvexResources.dll
  FILES ${fixtures}/MD_M07_JPEG.jpg)

if(TARGET ${QV_T_tst_process})
  quorvex_test_needs(${QV_T_tst_process} qv_fixture_child)
  target_compile_definitions(${QV_T_tst_process} PRIVATE
    QV_FIXTURE_CHILD="$<TARGET_FILE:qv_fixture_child>")
endif()

if(TARGET ${QV_T_tst_resources})
  quorvex_test_needs(${QV_T_tst_resources} qv_fixture_resource_library)
  target_compile_definitions(${QV_T_tst_resources} PRIVATE
    QV_FIXTURE_DIR="${fixtures}"
    QV_FIXTURE_LIBRARY_DIR="${fixture_out}/library"
    QV_SHIPPED_LIBRARY="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/QuorvexResources.dll")
  # The damaged libraries include the shipped one cut short.
  quorvex_test_needs(${QV_T_tst_resources} quorvex_resource_library)
  qt_add_resources(${QV_T_tst_resources} qv_fixture_data PREFIX "/" BASE ${fixtures}
    FILES ${fixtures}/strings/fixture_strings.json ${fixtures}/strings/fixture_damaged.json
          ${fixtures}/strings/fixture_damaged.strtab ${fixtures}/html/FIXTURE_HTML)
  set_source_files_properties(${fixtures}/TEST_M01_JPEG.jpg PROPERTIES QT_RESOURCE_ALIAS TEST_M01_JPEG)
  qt_add_resources(${QV_T_tst_resources} qv_fixture_jpeg PREFIX "/jpeg"
    FILES ${fixtures}/TEST_M01_JPEG.jpg)
endif()
