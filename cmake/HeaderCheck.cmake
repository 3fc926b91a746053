# The header check: every header of every header set (ilb_header_set) compiled on its own, in a
# translation unit that includes it alone, with the usage requirements of its target, so that a
# header that does not include what it uses (ours, Qt's or the standard library's) fails to
# compile. CMake's VERIFY_INTERFACE_HEADER_SETS does the same, but with the tree's optimisation and
# debug information, of no use to a unit that emits next to no code, and each unit reads all of Qt
# that its header needs.
#
# Most of a unit's time is the first header it reads: a header's first line is commonly an
# include of ours whose first line is another, and so on down to Qt's or the standard library's
# (<QString> for most). Nothing of the header comes before that one, so a unit that is given it
# precompiled reads exactly what it would read without, in the same order. The headers of one
# target that start with the same header share it precompiled, built with their flags: one reading
# instead of one per header. A header that starts otherwise (a declaration, a condition, a block
# comment) is compiled as it stands. Which header comes first is read when CMake configures the
# tree, so every header read is a dependency of the configuration: an edit of one configures the
# tree again before anything is compiled, and no unit is ever given a header it does not start
# with. The logic-only tree, which has no header check, is spared that. With GCC, whose
# precompiled headers cost about as much to load as the headers to read, every unit stands alone.

# ilb_header_check(): the target "header-check", which compiles each header of the project's
# targets on its own (<target>_header_check and <target>_header_check_<n>, one for each first
# header that its headers share).
function(ilb_header_check)
  add_custom_target(header-check)
  ilb_directory_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    _ilb_header_set_files(${target} headers)
    if(headers)
      _ilb_header_check_of(${target} "${headers}")
    endif()
  endforeach()
endfunction()

# _ilb_header_check_of(<target> <headers>): the units of <headers>, grouped by the first header
# they read, and the object libraries that compile them.
function(_ilb_header_check_of target headers)
  set(firsts)
  set(alone)
  foreach(header IN LISTS headers)
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE name)
    set(unit ${CMAKE_BINARY_DIR}/header-check/${target}/${name}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include <${name}>\n")
    set(first "")
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      _ilb_first_read(${header} first)
    endif()
    string(MD5 key "${first}")
    list(APPEND firsts ${key})
    set(first_${key} "${first}")
    list(APPEND units_${key} ${unit})
  endforeach()
  list(REMOVE_DUPLICATES firsts)
  set(count 0)
  foreach(key IN LISTS firsts)
    list(LENGTH units_${key} shared)
    if(NOT first_${key} OR shared EQUAL 1)
      list(APPEND alone ${units_${key}})
      continue()
    endif()
    math(EXPR count "${count} + 1")
    _ilb_header_check_target(${target} ${target}_header_check_${count} "${units_${key}}")
    target_precompile_headers(${target}_header_check_${count} PRIVATE "${first_${key}}")
  endforeach()
  if(alone)
    _ilb_header_check_target(${target} ${target}_header_check "${alone}")
    set_target_properties(${target}_header_check PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# _ilb_header_check_target(<target> <check> <units>): the object library <check> that compiles
# <units> with the usage requirements of <target>, without optimisation or debug information.
function(_ilb_header_check_target target check units)
  add_library(${check} OBJECT EXCLUDE_FROM_ALL ${units})
  target_link_libraries(${check} PRIVATE ${target})
  target_compile_options(${check} PRIVATE -O0 -g0)
  set_target_properties(${check} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  add_dependencies(header-check ${check})
endfunction()

# _ilb_first_read(<header> <out>): the first header that compiling <header> reads, following
# first includes of ours: "<name>" for one of Qt or the standard library, the absolute path of one
# of ours that starts otherwise; empty when <header> itself starts otherwise. Only blank lines,
# line comments and "#pragma once" may come before an include.
function(_ilb_first_read header out)
  set(first "")
  set(current ${header})
  foreach(depth RANGE 16)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${current})
    file(READ ${current} text LIMIT 4096)
    string(REGEX MATCH "^([ \t\r\n]|//[^\n]*\n|#pragma once[^\n]*\n)*#[ \t]*include[ \t]*([<\"])([^>\"]+)"
      found "${text}")
    if(NOT found)
      break()
    endif()
    set(name ${CMAKE_MATCH_3})
    if(CMAKE_MATCH_2 STREQUAL "<")
      set(first "<${name}>")
      break()
    endif()
    # A quoted include is looked for beside the header, then from the source root.
    cmake_path(GET current PARENT_PATH dir)
    set(next "")
    foreach(candidate ${dir}/${name} ${CMAKE_SOURCE_DIR}/${name})
      if(EXISTS ${candidate})
        cmake_path(NORMAL_PATH candidate OUTPUT_VARIABLE next)
        break()
      endif()
    endforeach()
    if(NOT next)
      break()
    endif()
    set(first ${next})
    set(current ${next})
  endforeach()
  set(${out} "${first}" PARENT_SCOPE)
endfunction()

# _ilb_header_set_files(<target> <out>): the files of the target's public header sets, absolute.
function(_ilb_header_set_files target out)
  set(files)
  set(sets)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "UTILITY")
    get_target_property(sets ${target} INTERFACE_HEADER_SETS)
    get_target_property(dir ${target} SOURCE_DIR)
  endif()
  if(NOT sets)
    set(sets)
  endif()
  foreach(set IN LISTS sets)
    set(property HEADER_SET_${set})
    if(set STREQUAL "HEADERS")
      set(property HEADER_SET)
    endif()
    get_target_property(more ${target} ${property})
    foreach(file IN LISTS more)
      cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${dir} NORMALIZE)
      list(APPEND files ${file})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()
