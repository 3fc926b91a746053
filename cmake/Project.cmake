# Shared build rules of the project's own targets.

# Warnings stop the build only where asked (./test and scripts/build-gcc ask): a compiler newer
# than ours may warn about new things, and a user's build should not fail for that.
option(WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
set(ILB_WARNINGS -Wall -Wextra -Wpedantic)
if(WARNINGS_AS_ERRORS)
  list(APPEND ILB_WARNINGS -Werror)
endif()
# GCC takes a type defined outside the unit's main file for one of a header that many units share,
# and warns when it holds a type of an anonymous namespace. In a unity unit every source is such a
# file, so each source's own fixtures and helpers would be taken for shared ones.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ILB_WARNINGS $<$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>:-Wno-subobject-linkage>)
endif()

# A program or library records only the shared libraries it calls into, so that start-up does
# not load (and relocate) what a dependency's link line merely named.
add_link_options(-Wl,--as-needed)

# ilb_target_defaults(<target>): the warnings and the source root on the include path;
# a library's headers become its header set.
function(ilb_target_defaults target)
  target_compile_options(${target} PRIVATE ${ILB_WARNINGS})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  get_target_property(type ${target} TYPE)
  if(type MATCHES "^(STATIC|SHARED)_LIBRARY$")
    ilb_header_set(${target})
  endif()
  if(type STREQUAL "SHARED_LIBRARY")
    # A library's calls to its own functions bind inside it at link time, so the loader looks up
    # only what crosses libraries; its data (the process-wide registries) stays one copy.
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  endif()
endfunction()

# ilb_header_set(<target>): the header beside each source ("X.h" of "X.cpp") and every header
# listed among the sources, as the target's public header set. The header check compiles each of
# them on its own (HeaderCheck.cmake), so every header includes what it uses; the layering
# check learns from the sets which target each header belongs to.
function(ilb_header_set target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(headers)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
    if(source MATCHES "\\.h$")
      list(APPEND headers ${source})
    elseif(source MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
      if(EXISTS ${header})
        list(APPEND headers ${header})
      endif()
    endif()
  endforeach()
  if(headers)
    target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS ${CMAKE_SOURCE_DIR} FILES ${headers})
  endif()
endfunction()

# ilb_platform_layer(<name> SOURCES ... LIBS ...): static library platform_<name>.
function(ilb_platform_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(platform_${name} STATIC ${ARG_SOURCES})
  ilb_target_defaults(platform_${name})
  target_link_libraries(platform_${name} PUBLIC ${ARG_LIBS})
endfunction()

# A deliverable with windows is two static libraries:
# ilb_core(<deliverable> SOURCES ... LIBS ...): <deliverable>_core, its documents, commands, item
# models and steps, on QtCore and QtGui at most, so that its tests also run in the logic-only build;
function(ilb_core name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(Qt6::Widgets IN_LIST ARG_LIBS)
    message(FATAL_ERROR "${name}_core: a core does not link Qt6::Widgets; windows go into ilb_windows")
  endif()
  add_library(${name}_core STATIC ${ARG_SOURCES})
  ilb_target_defaults(${name}_core)
  target_link_libraries(${name}_core PUBLIC ${ARG_LIBS} Qt6::Core)
endfunction()

# ilb_windows(<deliverable> SOURCES ... LIBS ...): <deliverable>_windows, its frm* classes over the
# core (not in the logic-only build).
function(ilb_windows name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(LOGIC_ONLY)
    return()
  endif()
  add_library(${name}_windows STATIC ${ARG_SOURCES})
  ilb_target_defaults(${name}_windows)
  target_link_libraries(${name}_windows PUBLIC ${name}_core ${ARG_LIBS} Qt6::Widgets)
endfunction()

# SANITIZED_LOGIC_TESTS: the list (logic-tests.txt) of another tree, usually build-check, that
# builds and runs those logic tests under the sanitizers; this tree then leaves them out, so that
# ./test compiles and runs each of them once.
set(SANITIZED_LOGIC_TESTS "" CACHE FILEPATH "logic-tests.txt of a tree that runs those tests")
if(SANITIZED_LOGIC_TESTS AND EXISTS ${SANITIZED_LOGIC_TESTS})
  file(STRINGS ${SANITIZED_LOGIC_TESTS} ILB_TESTS_RUN_ELSEWHERE)
endif()

# ilb_gtest(<name> SOURCES ... LIBS ... [GUI] [SERIAL]): a GoogleTest executable labelled "logic"
# (or "gui" when it needs widgets), run with a temporary runtime folder and the offscreen platform.
function(ilb_gtest name)
  cmake_parse_arguments(ARG "GUI;SERIAL" "" "SOURCES;LIBS" ${ARGN})
  set(elsewhere FALSE)
  if(NOT ARG_GUI)
    if(name IN_LIST ILB_TESTS_RUN_ELSEWHERE)
      set(elsewhere TRUE)
    endif()
    set_property(GLOBAL APPEND PROPERTY ILB_LOGIC_TESTS ${name})
  endif()
  if(elsewhere)
    # Still defined, for its folder's settings, but neither built by default nor run here.
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  else()
    add_executable(${name} ${ARG_SOURCES})
  endif()
  ilb_target_defaults(${name})
  set(lock "")
  if(ARG_SERIAL)
    # Its tests share a file beside the program, so they never run side by side.
    set(lock RESOURCE_LOCK ${name})
  endif()
  set(label logic)
  set(main ilb_gtest_main)
  if(ARG_GUI)
    set(label gui)
    set(main ilb_gtest_gui_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ilb_test_support ${main} GTest::gtest GTest::gmock)
  if(elsewhere)
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${lock})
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

# ilb_unity_apart(<source>...): sources of the calling folder that a unity build compiles on their
# own, because a file-local name of theirs is defined again by a neighbour batched with them.
function(ilb_unity_apart)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# ilb_write_logic_tests(): logic-tests.txt, the logic tests of this tree, one per line, for a
# tree configured with SANITIZED_LOGIC_TESTS.
function(ilb_write_logic_tests)
  get_property(tests GLOBAL PROPERTY ILB_LOGIC_TESTS)
  list(JOIN tests "\n" content)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/logic-tests.txt CONTENT "${content}\n")
endfunction()

# ilb_directory_targets(<directory> <out>): the targets defined in a directory and below it.
function(ilb_directory_targets directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    ilb_directory_targets(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# ilb_job_controls_target(): the target "job-controls", which builds every plug-in (MODULE
# library) of the source folders; ./run builds it with the designer, which loads them.
function(ilb_job_controls_target)
  set(plugins)
  foreach(folder IN LISTS ILB_SOURCE_FOLDERS)
    ilb_directory_targets(${CMAKE_SOURCE_DIR}/${folder} targets)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "MODULE_LIBRARY")
        list(APPEND plugins ${target})
      endif()
    endforeach()
  endforeach()
  add_custom_target(job-controls)
  if(plugins)
    add_dependencies(job-controls ${plugins})
  endif()
endfunction()

# ilb_automoc_where_needed(): AUTOMOC stays on only for the targets whose sources (or the headers
# beside them) declare Qt meta-objects; for every other target it would still scan the sources and
# run the compiler once for its predefined macros, and compile an empty moc file. A target whose
# meta-objects are all in its .cpp files (a test's, which includes its own .moc) still gets that
# empty file, compiled without the precompiled header, which would be all it reads.
function(ilb_automoc_where_needed)
  ilb_directory_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(needed FALSE)
    set(in_header FALSE)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
      set(files ${source})
      if(source MATCHES "\\.cpp$")
        string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
        list(APPEND files ${header})
      endif()
      foreach(file IN LISTS files)
        if(EXISTS ${file} AND file MATCHES "\\.(h|cpp)$")
          file(STRINGS ${file} meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA" LIMIT_COUNT 1)
          if(meta)
            set(needed TRUE)
            if(file MATCHES "\\.h$")
              set(in_header TRUE)
            endif()
          endif()
        endif()
      endforeach()
      if(in_header)
        break()
      endif()
    endforeach()
    if(NOT needed)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    elseif(NOT in_header)
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
