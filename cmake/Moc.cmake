# How AUTOMOC runs moc. Included once every package is found.

# moc reads each header that a header includes, wherever its include path
# finds one, for the macros it defines. Our classes use no macro of Qt's
# beyond those moc knows by itself (Q_OBJECT, Q_SIGNALS, Q_SLOTS, Q_EMIT), so
# Qt's headers and the C and C++ libraries' tell it nothing: a window's
# header brings some 240 of them, and moc took six times as long reading
# them, for the same output (all but one #include of Qt's own that the code
# it writes needs no more than the class's header gives it). So AUTOMOC runs
# moc through a wrapper that passes on our own include folders alone, those
# inside the source and build trees; quorvex_moc_own_headers() at the end of
# the top CMakeLists.txt sets it on every target that runs moc.
get_target_property(QV_MOC Qt6::moc LOCATION)
set(QV_MOC_WRAPPER ${CMAKE_BINARY_DIR}/qv-moc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/moc.sh.in ${QV_MOC_WRAPPER} @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
function(quorvex_moc_own_headers)
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc)
        set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${QV_MOC_WRAPPER})
      endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
  endwhile()
endfunction()

# A target's moc step waits by default for every target it links to be
# built, in case one of them writes a header that the target's classes
# include. None of ours does, and so a test's moc and compile need not wait
# for the windows' library to be compiled and linked: they run beside it.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# AUTOMOC runs as many moc processes at once as the machine has processors,
# also where this build may use fewer: pinned to two of eight, it would run
# eight at once beside the build's other jobs. There it gets one per
# processor it may use (CMake 3.25 takes any number but AUTO as one, which
# still leaves the other processors to the build's other jobs).
execute_process(COMMAND nproc OUTPUT_VARIABLE QV_PROCESSORS OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
execute_process(COMMAND nproc --all OUTPUT_VARIABLE QV_MACHINE_PROCESSORS OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(QV_PROCESSORS MATCHES "^[0-9]+$" AND QV_MACHINE_PROCESSORS MATCHES "^[0-9]+$"
   AND QV_PROCESSORS LESS QV_MACHINE_PROCESSORS)
  set(CMAKE_AUTOGEN_PARALLEL ${QV_PROCESSORS})
endif()
