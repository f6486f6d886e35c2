# Builds one probe target and succeeds only when the build fails for want of
# the widget header: the library the probe stands on offers no Qt Widgets.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target ${TARGET}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "${TARGET}: a file including <QWidget> compiled against a rule library")
endif()
if(NOT "${out}${err}" MATCHES "QWidget")
  message(FATAL_ERROR "${TARGET}: the probe failed for another reason:\n${out}${err}")
endif()
