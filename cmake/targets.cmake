# The project's libraries and executables: each one made by brolik_library or brolik_executable,
# which give it the warnings every target of ours builds with and the include roots its layer
# may use (cmake/layers.txt), and nothing else. A root holds one symbolic link, named as the
# folder or header is named from the tree's root, so `#include "kit/cells.h"` finds the header
# only where the kit's root is given. Each target's build also reads its includes (an include
# with ".." is refused), and the end of the configuration checks what every target links.
include_guard(GLOBAL)

file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/layers.txt brolik_layer_rows REGEX "^[a-z]")
set(BROLIK_LAYER_FOLDERS)
set(BROLIK_OUTSIDE_LIBRARIES)
foreach(row IN LISTS brolik_layer_rows)
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(POP_FRONT fields folder)
  if(folder STREQUAL "library")
    # A library from outside the tree, and the headers code uses it through.
    list(POP_FRONT fields library)
    list(APPEND BROLIK_OUTSIDE_LIBRARIES ${library})
    string(MAKE_C_IDENTIFIER "${library}" id)
    set(BROLIK_LIBRARY_HEADERS_${id} ${fields})
    continue()
  endif()
  set(forbidden ${fields})
  list(FILTER fields EXCLUDE REGEX "^!")
  list(FILTER forbidden INCLUDE REGEX "^!")
  list(TRANSFORM forbidden REPLACE "^!" "")
  list(APPEND BROLIK_LAYER_FOLDERS ${folder})
  set(BROLIK_LAYER_USES_${folder} ${fields})
  set(BROLIK_LAYER_FORBIDS_${folder} ${forbidden})
endforeach()
set(BROLIK_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)
set(BROLIK_CHECK_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)

# The include root that holds ENTRY (a folder or a header of the tree, or "." for all of it).
function(brolik_include_root entry out)
  if(entry STREQUAL ".")
    set(${out} ${CMAKE_SOURCE_DIR} PARENT_SCOPE)
    return()
  endif()
  string(MAKE_C_IDENTIFIER ${entry} id)
  set(root ${BROLIK_LAYER_ROOTS}/${id})
  if(NOT IS_SYMLINK ${root}/${entry})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${entry})
      message(FATAL_ERROR "cmake/layers.txt names ${entry}, which the tree does not have")
    endif()
    get_filename_component(parent ${root}/${entry} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${entry} ${root}/${entry} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The row of cmake/layers.txt that the source folder DIR falls under: the longest folder that is
# it or holds it.
function(brolik_layer_of dir out)
  file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${dir})
  set(best "")
  foreach(folder IN LISTS BROLIK_LAYER_FOLDERS)
    string(LENGTH "${folder}" length)
    string(LENGTH "${best}" best_length)
    if((here STREQUAL folder OR here MATCHES "^${folder}/") AND length GREATER best_length)
      set(best ${folder})
    endif()
  endforeach()
  if(best STREQUAL "")
    message(FATAL_ERROR "${here} has no row in cmake/layers.txt")
  endif()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# The include roots keep a target to its row, but the compiler can still be led past them: a
# quoted include is looked for beside the including file first (only the deprecated `-I-` turns
# that off, and it changes what the angle form finds too), ".." climbs from any include root or
# system folder back into the tree, and through a root's link into the folder the link names
# (`kit/../hosts/...`), and an absolute path needs no root at all. No search path can refuse
# those, so the build reads the includes themselves: a step before the target's sources compile
# follows them through the tree's files and fails on a "..", an absolute path or a macro
# (cmake/check_includes.cmake, run by cmake itself, so the build needs no other interpreter).
function(brolik_check_includes target)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -P ${BROLIK_CHECK_INCLUDES} -- ${stamp} ${stamp}.d
            ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}
            $<TARGET_PROPERTY:${target},SOURCES>
    DEPENDS ${BROLIK_CHECK_INCLUDES}
    DEPFILE ${stamp}.d
    COMMENT "Checking the includes of ${target}"
    COMMAND_EXPAND_LISTS VERBATIM)
  # A target of its own that the target's compiles wait for (and fail with): as a command of the
  # target itself it would wait for every library the target links, and the layers would build
  # one after the other.
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# Warnings, the include roots of the target's layer, and the check of its includes.
function(brolik_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion -Wcast-qual -Wformat=2 -Wundef -Wnon-virtual-dtor)
  if(BROLIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  brolik_layer_of(${CMAKE_CURRENT_SOURCE_DIR} layer)
  set_property(TARGET ${target} PROPERTY BROLIK_LAYER ${layer})
  foreach(entry IN LISTS BROLIK_LAYER_USES_${layer})
    brolik_include_root(${entry} root)
    target_include_directories(${target} PRIVATE ${root})
  endforeach()
  # Tests keep the narrowing warnings off: their literal tables trip over them.
  if(layer STREQUAL "tests")
    target_compile_options(${target} PRIVATE -Wno-conversion)
  endif()
  brolik_check_includes(${target})
endfunction()

# brolik_library(NAME SOURCES file... [LINKS target...] [PRIVATE_LINKS target...])
function(brolik_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS;PRIVATE_LINKS")
  add_library(${name} STATIC ${arg_SOURCES})
  target_link_libraries(${name} PUBLIC ${arg_LINKS} PRIVATE ${arg_PRIVATE_LINKS})
  brolik_target(${name})
endfunction()

# brolik_executable(NAME SOURCES file... [LINKS target...])
function(brolik_executable name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
  brolik_target(${name})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/layer_links.cmake)
