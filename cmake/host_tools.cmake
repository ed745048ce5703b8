# The browser build's generators run on the build host: the ROM font, brolik.fnt, the packed
# issue, the issue's text pages and the kit demo's picture are made by this same source tree built for the host (with the
# host's compiler, into host/ of the build folder), and the browser build calls those tools as
# imported executables under their own names.
include(ExternalProject)

set(BROLIK_HOST_CXX c++ CACHE STRING "The host's C++ compiler, for the build-time generators")
set(BROLIK_HOST_DIR ${CMAKE_BINARY_DIR}/host)
set(BROLIK_HOST_TOOLS make_rom_font make_font make_contents pack_issue issue_pages gfx_picture make_icon)
# The issue folder the host build packs and fills: brl1.dat ... brl8.dat and brolik.fnt.
set(BROLIK_HOST_ISSUE_DIR ${BROLIK_HOST_DIR}/issue)
set(BROLIK_HOST_ISSUE_FILES ${BROLIK_HOST_ISSUE_DIR}/brolik.fnt)
foreach(n RANGE 1 8)
  list(APPEND BROLIK_HOST_ISSUE_FILES ${BROLIK_HOST_ISSUE_DIR}/brl${n}.dat)
endforeach()

set(host_byproducts ${BROLIK_HOST_ISSUE_FILES})
foreach(tool ${BROLIK_HOST_TOOLS})
  list(APPEND host_byproducts ${BROLIK_HOST_DIR}/bin/${tool})
endforeach()

ExternalProject_Add(host_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${BROLIK_HOST_DIR}
  CMAKE_ARGS
    -DCMAKE_CXX_COMPILER=${BROLIK_HOST_CXX}
    # They run for a moment on small inputs: built as the dev build builds them (where their
    # warnings are errors), without optimisation.
    -DCMAKE_BUILD_TYPE=Debug
    -DBROLIK_TESTS=OFF
    -DBROLIK_CONSOLEFONTS_DIR=${BROLIK_CONSOLEFONTS_DIR}
    -DBROLIK_ISSUE=${BROLIK_ISSUE}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${BROLIK_HOST_TOOLS} issue_data issue_font
  INSTALL_COMMAND ""
  # The host build knows its own dependencies: let it look every time.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_byproducts})

foreach(tool ${BROLIK_HOST_TOOLS})
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${BROLIK_HOST_DIR}/bin/${tool})
endforeach()
