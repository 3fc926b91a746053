# Shared build rules of the project's own targets.

set(ILB_WARNINGS -Wall -Wextra -Wpedantic -Werror)

# ilb_target_defaults(<target>): warnings as errors and the source root on the include path.
function(ilb_target_defaults target)
  target_compile_options(${target} PRIVATE ${ILB_WARNINGS})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# ilb_platform_layer(<name> SOURCES ... LIBS ...): static library platform_<name>.
function(ilb_platform_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(platform_${name} STATIC ${ARG_SOURCES})
  ilb_target_defaults(platform_${name})
  target_link_libraries(platform_${name} PUBLIC ${ARG_LIBS})
endfunction()

# ilb_gtest(<name> SOURCES ... LIBS ... [GUI]): a GoogleTest executable labelled "logic"
# (or "gui" when it needs widgets), run with a temporary runtime folder and the offscreen platform.
function(ilb_gtest name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  ilb_target_defaults(${name})
  set(label logic)
  set(main ilb_gtest_main)
  if(ARG_GUI)
    set(label gui)
    set(main ilb_gtest_gui_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ilb_test_support ${main} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# ilb_qttest(<name> SOURCES ... LIBS ...): a Qt Test executable driving real widgets offscreen.
function(ilb_qttest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  ilb_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ilb_test_support Qt6::Test Qt6::Widgets)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS gui
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# ilb_benchmark(<name> SOURCES ... LIBS ...): a Google Benchmark program of side-by-side
# comparisons (bench/support), also run briefly by CTest; its comparison lines go to
# bench-report/<name>.txt in the build folder, which ./test prints at the end.
function(ilb_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  ilb_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} bench_support)
  add_test(NAME ${name} COMMAND ${name})
  # Serial, so that side-by-side timings are not skewed by tests running beside them.
  set_tests_properties(${name} PROPERTIES LABELS bench RUN_SERIAL TRUE
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ILB_BENCH_REPORT_DIR=${CMAKE_BINARY_DIR}/bench-report")
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  add_dependencies(benchmarks ${name})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/JobControl.cmake)
