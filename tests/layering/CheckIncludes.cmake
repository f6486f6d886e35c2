# The floors of the source tree, lowest first: platform, model, catalogue,
# ui, the windows (collection, squads, custom), the main window. No file
# includes a floor above its own; only the main window's own tests and
# benchmark reach into mainwin/.
set(rules
  "platform|model/|catalogue/|ui/|mainwin/|collection/|squads/|custom/"
  "model|catalogue/|ui/|mainwin/|collection/|squads/|custom/"
  "catalogue|ui/|mainwin/|collection/|squads/|custom/"
  "ui|mainwin/|collection/|squads/|custom/"
  "collection|mainwin/"
  "squads|mainwin/"
  "custom|mainwin/")
set(faults "")
# Adds to `faults` every line of the files given that includes a path
# `pattern` matches.
function(check_includes pattern)
  foreach(f ${ARGN})
    if(EXISTS ${f})
      file(STRINGS ${f} lines REGEX "^#include \"(${pattern})")
      foreach(l ${lines})
        string(APPEND faults "${f}: ${l}\n")
      endforeach()
    endif()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(POP_FRONT parts folder)
  list(JOIN parts "|" banned)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  check_includes("${banned}" ${files})
endforeach()
# mainwin/ from anywhere else.
file(GLOB_RECURSE files ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(outside)
foreach(f ${files})
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
  if(NOT rel MATCHES "^(mainwin/|tests/mainwin/|bench/bench_(mainlist|startup|customfile)\\.cpp$|build)")
    list(APPEND outside ${f})
  endif()
endforeach()
check_includes("mainwin/" ${outside})
# The platform's core includes none of its widgets half. Each half is a
# list of folders; every folder of platform/ is in one of them, and nothing
# stands in platform/ itself but its CMakeLists.txt.
if(NOT PLATFORM_CORE OR NOT PLATFORM_WIDGETS)
  message(FATAL_ERROR "the folders of the platform's halves were not given")
endif()
string(REPLACE "," ";" core "${PLATFORM_CORE}")
string(REPLACE "," ";" widgets "${PLATFORM_WIDGETS}")
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/platform ${SOURCE_DIR}/platform/*)
foreach(entry ${entries})
  if(IS_DIRECTORY ${SOURCE_DIR}/platform/${entry})
    list(FIND core ${entry} in_core)
    list(FIND widgets ${entry} in_widgets)
    if(in_core EQUAL -1 AND in_widgets EQUAL -1)
      string(APPEND faults "platform/${entry}/: a folder in neither half of the platform\n")
    endif()
  elseif(NOT entry STREQUAL "CMakeLists.txt")
    string(APPEND faults "platform/${entry}: a file outside the platform's folders\n")
  endif()
endforeach()
list(JOIN widgets "|" widgets_pattern)
foreach(folder ${core})
  file(GLOB_RECURSE files ${SOURCE_DIR}/platform/${folder}/*.h ${SOURCE_DIR}/platform/${folder}/*.cpp)
  check_includes("platform/(${widgets_pattern})/" ${files})
endforeach()
# The checks of the player's files stand under the catalogue store, which
# runs them during a load: they load the carried sets themselves.
check_includes("catalogue/CatalogueStore\\.h"
               ${SOURCE_DIR}/catalogue/PlayerFiles.h ${SOURCE_DIR}/catalogue/PlayerFiles.cpp)
if(faults)
  message(FATAL_ERROR "includes that run up a floor:\n${faults}")
endif()
