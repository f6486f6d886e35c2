# The programs the tests named below are in.
quorvex_test_target(QV_T_tst_CustomFiles model tst_CustomFiles)
quorvex_test_target(QV_T_tst_Utilities model tst_Utilities)

# Fixtures of the model tests: pictures carried as resources (one that is not
# a JPEG), a small resource library, and the INI and set-data files.
set(fixtures ${QV_AREA_SOURCE_DIR}/fixtures)
set(fixture_out ${QV_AREA_BINARY_DIR}/fixtures)

if(TARGET ${QV_T_tst_Utilities})
  quorvex_add_resource_library(qv_model_fixture_library
    OUTPUT ${fixture_out}/library/QuorvexResources.dll
    FILES ${fixtures}/MD_M05_JPEG.jpg)
  quorvex_test_needs(${QV_T_tst_Utilities} qv_model_fixture_library)
  target_compile_definitions(${QV_T_tst_Utilities} PRIVATE
    QV_MODEL_FIXTURE_DIR="${fixtures}"
    QV_MODEL_LIBRARY_DIR="${fixture_out}/library")
  set_source_files_properties(${fixtures}/MODEL_M01_JPEG.jpg PROPERTIES QT_RESOURCE_ALIAS MODEL_M01_JPEG)
  set_source_files_properties(${fixtures}/BROKEN_M01_JPEG.jpg PROPERTIES QT_RESOURCE_ALIAS BROKEN_M01_JPEG)
  qt_add_resources(${QV_T_tst_Utilities} qv_model_fixture_jpeg PREFIX "/jpeg"
    FILES ${fixtures}/MODEL_M01_JPEG.jpg ${fixtures}/BROKEN_M01_JPEG.jpg)
endif()

if(TARGET ${QV_T_tst_CustomFiles})
  target_compile_definitions(${QV_T_tst_CustomFiles} PRIVATE QV_MODEL_FIXTURE_DIR="${fixtures}")
endif()
