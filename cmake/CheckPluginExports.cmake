# cmake -DPLUGIN=<file> -P CheckPluginExports.cmake: fails when the plug-in exports anything
# besides Qt's plug-in entry points (and the linker's own markers).
execute_process(COMMAND nm -D --defined-only ${PLUGIN} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${PLUGIN}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-f]+ [A-Za-z] " "" name "${line}")
  if(name AND NOT name MATCHES "^(qt_plugin_instance|qt_plugin_query_metadata.*|_edata|_end|__bss_start)$")
    message(SEND_ERROR "${PLUGIN} exports ${name}")
  endif()
endforeach()
