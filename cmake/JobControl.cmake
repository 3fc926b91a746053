# ilb_job_control(<target> SOURCES ... LIBS ... [OUTPUT_DIRECTORY dir]): a job control as a Qt
# plug-in (a MODULE library), in build/bin/plugins unless told otherwise. It exports only Qt's
# plug-in entry points (a test checks): its own code is hidden and so is the code of the static
# libraries it links, so that each plug-in keeps its own module state (controls-common's General).
function(ilb_job_control target)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/plugins)
  endif()
  add_library(${target} MODULE ${ARG_SOURCES})
  ilb_target_defaults(${target})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  add_test(NAME ${target}_exports
    COMMAND ${CMAKE_COMMAND} -DPLUGIN=$<TARGET_FILE:${target}> -P ${CMAKE_SOURCE_DIR}/cmake/CheckPluginExports.cmake)
  set_tests_properties(${target}_exports PROPERTIES LABELS logic)
endfunction()
