# The header check: every header of every header set (ilb_header_set) compiled on its own, in a
# translation unit that includes it alone, with the usage requirements of its target and no
# precompiled header, so that a header that does not include what it uses (ours, Qt's or the
# standard library's) fails to compile. CMake's VERIFY_INTERFACE_HEADER_SETS does the same, but
# with the tree's optimisation and debug information, of no use to a unit that emits next to no
# code.

# ilb_header_check(): the target "header-check", which compiles each header of the project's
# targets on its own (<target>_header_check, one per target with headers).
function(ilb_header_check)
  add_custom_target(header-check)
  ilb_directory_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    _ilb_header_set_files(${target} headers)
    if(NOT headers)
      continue()
    endif()
    set(units)
    foreach(header IN LISTS headers)
      cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE name)
      set(unit ${CMAKE_BINARY_DIR}/header-check/${target}/${name}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include <${name}>\n")
      list(APPEND units ${unit})
    endforeach()
    _ilb_header_check_target(${target} ${target}_header_check "${units}")
    set_target_properties(${target}_header_check PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
  endforeach()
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
