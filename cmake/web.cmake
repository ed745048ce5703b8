# The browser build's compiler and linker settings (emscripten).
#
# The machine's break and stop signals are C++ exceptions, so exceptions are on (JavaScript-based:
# the WebAssembly ones do not go with ASYNCIFY in this emscripten). ASYNCIFY lets the program's
# blocking waits hand control back to the browser and resume where they were.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The site folder, made anew at every build (hosts/web/page/) from the parts the build makes in
# site_parts/: the programs' .js and .wasm, the pages, the issue's files and text pages.
set(BROLIK_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(BROLIK_SITE_PARTS_DIR ${CMAKE_BINARY_DIR}/site_parts)
file(MAKE_DIRECTORY ${BROLIK_SITE_PARTS_DIR})

# emscripten's optimiser, run at the link under node, finds Debian's acorn only through NODE_PATH:
# the one the configuring saw (the web preset sets it) is kept and given to every link, so that a
# build folder of its own (-B build/web-NAME, built with cmake --build) links as the preset's does.
set(BROLIK_NODE_PATH "$ENV{NODE_PATH}" CACHE PATH "NODE_PATH for emscripten's optimiser at the link")
if(BROLIK_NODE_PATH)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${BROLIK_NODE_PATH})
endif()

# The functions the page (hosts/web/page/page.js) calls, and the runtime parts it uses.
set(BROLIK_WEB_EXPORTS _main _malloc _brolik_key _brolik_focus_lost _brolik_audio_open _brolik_audio_fill)
set(BROLIK_WEB_RUNTIME ccall FS addRunDependency removeRunDependency)

function(brolik_web_executable target)
  list(JOIN BROLIK_WEB_EXPORTS "," exports)
  list(JOIN BROLIK_WEB_RUNTIME "," runtime)
  target_link_options(${target} PRIVATE
    -sASYNCIFY
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH
    -sFORCE_FILESYSTEM
    -sEXPORTED_FUNCTIONS=${exports}
    -sEXPORTED_RUNTIME_METHODS=${runtime})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BROLIK_SITE_PARTS_DIR})
endfunction()
