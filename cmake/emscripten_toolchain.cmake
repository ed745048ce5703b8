# The browser build's toolchain (the web preset): emscripten's own toolchain file, found where
# emcc is installed, or under EMSCRIPTEN_ROOT when that is set.
if(DEFINED ENV{EMSCRIPTEN_ROOT})
  set(brolik_emscripten_root $ENV{EMSCRIPTEN_ROOT})
else()
  find_program(brolik_emcc emcc)
  if(NOT brolik_emcc)
    message(FATAL_ERROR "emcc not found: install emscripten (apt-get install emscripten), or set EMSCRIPTEN_ROOT")
  endif()
  # Debian's /usr/bin/emcc links to the emscripten folder's own launcher.
  file(REAL_PATH ${brolik_emcc} brolik_emcc)
  get_filename_component(brolik_emscripten_root ${brolik_emcc} DIRECTORY)
endif()
set(brolik_emscripten_toolchain ${brolik_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${brolik_emscripten_toolchain})
  message(FATAL_ERROR "${brolik_emscripten_toolchain} is missing: is ${brolik_emscripten_root} emscripten's folder?")
endif()
include(${brolik_emscripten_toolchain})
