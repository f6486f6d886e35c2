# The programs the tests named below are in.
quorvex_test_target(QV_T_tst_mainform_collection mainwin tst_mainform_collection)
quorvex_test_target(QV_T_tst_registrytransfer mainwin tst_registrytransfer)
quorvex_test_target(QV_T_tst_smallscreen mainwin tst_smallscreen)

# A stand-in registry editor that records its arguments; it lives apart from
# build/bin so that it never shadows the real editor.
add_executable(regedit_stub ${QV_AREA_SOURCE_DIR}/fixtures/regedit_stub.cpp)
set_target_properties(regedit_stub PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/fixtures)
if(TARGET ${QV_T_tst_registrytransfer})
  quorvex_test_needs(${QV_T_tst_registrytransfer} regedit_stub)
endif()

# The media viewer opens only beside a resource library: the collection
# tests' small one.
if(TARGET ${QV_T_tst_mainform_collection} AND TARGET qv_media_fixture_library)
  quorvex_test_needs(${QV_T_tst_mainform_collection} qv_media_fixture_library)
  target_compile_definitions(${QV_T_tst_mainform_collection} PRIVATE
    QV_MEDIA_LIBRARY="${CMAKE_BINARY_DIR}/tests/collection/medialib/QuorvexResources.dll"
    QV_SHIPPED_LIBRARY="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/QuorvexResources.dll")
  # The damaged libraries include the shipped one cut short.
  quorvex_test_needs(${QV_T_tst_mainform_collection} quorvex_resource_library)
endif()

# The windows on a laptop's small screen: the offscreen platform given a
# 1024-by-600 screen with window frames. Where the windows open is tested
# there too, after its run on the desktop screen every test has. Both tests
# open the media viewer, which needs its library.
quorvex_test_target(QV_T_tst_windowplaces mainwin tst_windowplaces)
if(TARGET ${QV_T_tst_windowplaces})
  quorvex_add_ctest(mainwin_tst_windowplaces_laptop ${QV_T_tst_windowplaces} tst_windowplaces)
endif()
foreach(test tst_smallscreen tst_windowplaces_laptop)
  set(program ${QV_T_tst_smallscreen})
  if(test STREQUAL tst_windowplaces_laptop)
    set(program ${QV_T_tst_windowplaces})
  endif()
  if(NOT TARGET ${program})
    continue()
  endif()
  set_property(TEST mainwin_${test} APPEND PROPERTY ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/support/smallscreen.json")
  if(TARGET qv_media_fixture_library)
    quorvex_test_needs(${program} qv_media_fixture_library)
  endif()
  target_compile_definitions(${program} PRIVATE
    QV_MEDIA_LIBRARY="${CMAKE_BINARY_DIR}/tests/collection/medialib/QuorvexResources.dll")
endforeach()

# The minimise as the player meets it: the same test again on an X server
# with a window manager, where the desktop minimises the windows and brings
# them back: under openbox, which keeps a window with the owner it names,
# and under icewm, which takes no notice of the owner. Each skips, saying
# why, where its window manager is not installed.
quorvex_test_target(QV_T_tst_minimisedwindows mainwin tst_minimisedwindows)
if(TARGET ${QV_T_tst_minimisedwindows})
  foreach(wm openbox icewm)
    set(test mainwin_tst_minimisedwindows_x)
    if(NOT wm STREQUAL openbox)
      set(test ${test}_${wm})
    endif()
    quorvex_add_ctest(${test} sh ${CMAKE_SOURCE_DIR}/tests/support/on-x.sh --wm=${wm} 1024x600
      $<TARGET_FILE:${QV_T_tst_minimisedwindows}> tst_minimisedwindows)
    set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
  endforeach()
endif()
