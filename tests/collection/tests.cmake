# The media viewer's pictures come from a resource library beside the
# program: a small one of the test's own.
if(TARGET collection_tst_mediabox)
  quorvex_add_resource_library(qv_media_fixture_library
    OUTPUT ${QV_AREA_BINARY_DIR}/medialib/QuorvexResources.dll
    FILES ${CMAKE_SOURCE_DIR}/tests/model/fixtures/MD_M05_JPEG.jpg)
  add_dependencies(collection_tst_mediabox qv_media_fixture_library)
  target_compile_definitions(collection_tst_mediabox PRIVATE
    QV_MEDIA_LIBRARY_DIR="${QV_AREA_BINARY_DIR}/medialib")
endif()

# The media viewer on the carried media reads the resource library the build
# makes beside the programs.
if(TARGET collection_tst_mediabox_catalogue)
  add_dependencies(collection_tst_mediabox_catalogue quorvex_resource_library)
endif()
