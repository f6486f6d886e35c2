# The programs the tests named below are in.
quorvex_test_target(QV_T_tst_mainform_collection mainwin tst_mainform_collection)
quorvex_test_target(QV_T_tst_registrytransfer mainwin tst_registrytransfer)
quorvex_test_target(QV_T_tst_smallscreen mainwin tst_smallscreen)

# A stand-in registry editor that records its arguments; it lives apart from
# build/bin so that it never shadows the real editor.
add_executable(regedit_stub ${QV_AREA_SOURCE_DIR}/fixtures/regedit_stub.cpp)
set_target_properties(regedit_stub PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/fixtures)
if(TARGET ${QV_T_tst_registrytransfer})
  add_dependencies(${QV_T_tst_registrytransfer} regedit_stub)
endif()

# The media viewer opens only beside a resource library: the collection
# tests' small one.
if(TARGET ${QV_T_tst_mainform_collection} AND TARGET qv_media_fixture_library)
  add_dependencies(${QV_T_tst_mainform_collection} qv_media_fixture_library)
  target_compile_definitions(${QV_T_tst_mainform_collection} PRIVATE
    QV_MEDIA_LIBRARY="${CMAKE_BINARY_DIR}/tests/collection/medialib/QuorvexResources.dll")
endif()

# The windows on a laptop's small screen: the offscreen platform given a
# 1024-by-600 screen with window frames, and the media viewer's library.
if(TARGET ${QV_T_tst_smallscreen})
  set_property(TEST mainwin_tst_smallscreen APPEND PROPERTY ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/support/smallscreen.json")
  if(TARGET qv_media_fixture_library)
    add_dependencies(${QV_T_tst_smallscreen} qv_media_fixture_library)
  endif()
  target_compile_definitions(${QV_T_tst_smallscreen} PRIVATE
    QV_MEDIA_LIBRARY="${CMAKE_BINARY_DIR}/tests/collection/medialib/QuorvexResources.dll")
endif()

# Where the windows open, once more on the laptop's small screen with
# window frames (the first run is on the desktop screen every test has).
quorvex_test_target(QV_T_tst_windowplaces mainwin tst_windowplaces)
if(QV_T_tst_windowplaces)
  quorvex_add_ctest(mainwin_tst_windowplaces_laptop ${QV_T_tst_windowplaces} tst_windowplaces)
  set_property(TEST mainwin_tst_windowplaces_laptop APPEND PROPERTY ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/support/smallscreen.json")
  if(TARGET qv_media_fixture_library)
    add_dependencies(${QV_T_tst_windowplaces} qv_media_fixture_library)
  endif()
  target_compile_definitions(${QV_T_tst_windowplaces} PRIVATE
    QV_MEDIA_LIBRARY="${CMAKE_BINARY_DIR}/tests/collection/medialib/QuorvexResources.dll")
endif()
