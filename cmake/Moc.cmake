# How AUTOMOC runs moc. Included once every package is found.

# moc reads each header that a header includes, wherever its include path
# finds one, for the macros it defines. CMake hands it the compiler's own
# folders besides ours and Qt's: moc then reads through the C and C++
# libraries' headers, which define nothing a class declaration of ours needs,
# and takes twice as long for the same output. CMake takes those folders from
# the list of the compiler's implicit ones, which otherwise only keeps them
# off the compile lines; the compiler searches them by itself all the same.
# So the list is emptied, after taking such a folder out of every found
# package's include folders (SQLite's and OpenGL's headers lie in
# /usr/include), so that none is named on a compile line either: the compile
# lines stay as they were.
get_directory_property(QV_IMPORTED IMPORTED_TARGETS)
foreach(target ${QV_IMPORTED})
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)
    list(REMOVE_ITEM dirs ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dirs}")
  endif()
endforeach()
set(CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES "")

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
