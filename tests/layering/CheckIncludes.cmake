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
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(POP_FRONT parts folder)
  list(JOIN parts "|" banned)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^#include \"(${banned})")
    foreach(l ${lines})
      string(APPEND faults "${f}: ${l}\n")
    endforeach()
  endforeach()
endforeach()
# mainwin/ from anywhere else.
file(GLOB_RECURSE files ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
foreach(f ${files})
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
  if(rel MATCHES "^(mainwin/|tests/mainwin/|bench/bench_(mainlist|startup)\\.cpp$|build)")
    continue()
  endif()
  file(STRINGS ${f} lines REGEX "^#include \"mainwin/")
  foreach(l ${lines})
    string(APPEND faults "${f}: ${l}\n")
  endforeach()
endforeach()
# The platform's core includes none of its widgets half.
foreach(core AtomicFile EightBitText IniFile Process RegFile Registry Resources SystemInfo)
  foreach(f ${SOURCE_DIR}/platform/${core}.h ${SOURCE_DIR}/platform/${core}.cpp)
    if(EXISTS ${f})
      file(STRINGS ${f} lines REGEX "^#include \"platform/(Dialogs|QvApplication|SingleInstance|THtmlLite|TListView)\\.h")
      foreach(l ${lines})
        string(APPEND faults "${f}: ${l}\n")
      endforeach()
    endif()
  endforeach()
endforeach()
# The checks of the player's files stand under the catalogue store, which
# runs them during a load: they load the carried sets themselves.
foreach(f ${SOURCE_DIR}/catalogue/PlayerFiles.h ${SOURCE_DIR}/catalogue/PlayerFiles.cpp)
  if(EXISTS ${f})
    file(STRINGS ${f} lines REGEX "^#include \"catalogue/CatalogueStore\\.h")
    foreach(l ${lines})
      string(APPEND faults "${f}: ${l}\n")
    endforeach()
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "includes that run up a floor:\n${faults}")
endif()
