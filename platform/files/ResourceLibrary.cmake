# The resource library "QuorvexResources.dll" is a binary Qt resource bundle,
# uncompressed: data only, read by the program's own checked reader
# (platform/files/ResourceBundle.h), which refuses compressed files.
# Every picture is stored under jpeg/<NAME>, NAME being its file name without
# the last extension ("MD_M07_JPEG.jpg" gives MD_M07_JPEG).
#
#   quorvex_add_resource_library(<target> FILES <jpeg>... [OUTPUT <file>])
#   quorvex_add_resource_library(<target> QRC <list> DEPENDS <file>... [OUTPUT <file>])
#
# OUTPUT defaults to QuorvexResources.dll in the program folder; the target's
# property QV_OUTPUT names it. The second
# form bundles a resource list that a build step writes (pictures drawn at
# build time); DEPENDS names what makes it.
function(quorvex_add_resource_library target)
  cmake_parse_arguments(ARG "" "OUTPUT;QRC" "FILES;DEPENDS" ${ARGN})
  if(NOT ARG_OUTPUT)
    set(ARG_OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/QuorvexResources.dll)
  endif()
  get_filename_component(outdir ${ARG_OUTPUT} DIRECTORY)
  if(ARG_QRC)
    add_custom_command(OUTPUT ${ARG_OUTPUT}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
      COMMAND Qt6::rcc --binary --no-compress -o ${ARG_OUTPUT} ${ARG_QRC}
      DEPENDS ${ARG_QRC} ${ARG_DEPENDS}
      COMMENT "Building resource library ${ARG_OUTPUT}"
      VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
    set_target_properties(${target} PROPERTIES QV_OUTPUT ${ARG_OUTPUT})
    return()
  endif()
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${target}.qrc)
  set(content "<RCC>\n  <qresource prefix=\"/jpeg\">\n")
  set(inputs "")
  foreach(f ${ARG_FILES})
    get_filename_component(path ${f} ABSOLUTE)
    get_filename_component(name ${f} NAME_WLE)
    string(APPEND content "    <file alias=\"${name}\">${path}</file>\n")
    list(APPEND inputs ${path})
  endforeach()
  string(APPEND content "  </qresource>\n</RCC>\n")
  # Rewritten only when the list changes, so an unchanged list builds nothing.
  file(WRITE ${qrc}.new "${content}")
  configure_file(${qrc}.new ${qrc} COPYONLY)
  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND Qt6::rcc --binary --no-compress -o ${ARG_OUTPUT} ${qrc}
    DEPENDS ${qrc} ${inputs}
    COMMENT "Building resource library ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
  set_target_properties(${target} PROPERTIES QV_OUTPUT ${ARG_OUTPUT})
endfunction()
