# The programs the tests named below are in.
quorvex_test_target(QV_T_tst_mediabox collection tst_mediabox)
quorvex_test_target(QV_T_tst_mediabox_catalogue collection tst_mediabox_catalogue)

# The media viewer's pictures come from a resource library beside the
# program: a small one of the test's own.
if(TARGET ${QV_T_tst_mediabox})
  quorvex_add_resource_library(qv_media_fixture_library
    OUTPUT ${QV_AREA_BINARY_DIR}/medialib/QuorvexResources.dll
    FILES ${CMAKE_SOURCE_DIR}/tests/model/fixtures/MD_M05_JPEG.jpg)
  quorvex_test_needs(${QV_T_tst_mediabox} qv_media_fixture_library)
  target_compile_definitions(${QV_T_tst_mediabox} PRIVATE
    QV_MEDIA_LIBRARY_DIR="${QV_AREA_BINARY_DIR}/medialib"
    QV_SHIPPED_LIBRARY="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/QuorvexResources.dll")
  # The damaged libraries include the shipped one cut short.
  quorvex_test_needs(${QV_T_tst_mediabox} quorvex_resource_library)
endif()

# The media viewer on the carried media reads the resource library the build
# makes beside the programs.
if(TARGET ${QV_T_tst_mediabox_catalogue})
  quorvex_test_needs(${QV_T_tst_mediabox_catalogue} quorvex_resource_library)
endif()
