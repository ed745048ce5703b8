# The ROM font and the code page 852 letters come from the system's console fonts.
set(BROLIK_CONSOLEFONTS_DIR /usr/share/consolefonts CACHE PATH "Folder of the console fonts (Debian: console-data)")
set(BROLIK_ROM_FONT ${BROLIK_CONSOLEFONTS_DIR}/default8x16.psf.gz)
set(BROLIK_LATIN2_FONT ${BROLIK_CONSOLEFONTS_DIR}/iso02.f16.psf.gz)
# The font the Linux console has until a user sets another (kbd's setfont default, the kernel's
# code page 437 repertoire): what the terminal host may send under TERM=linux.
set(BROLIK_LINUX_CONSOLE_FONT ${BROLIK_CONSOLEFONTS_DIR}/default8x16.psf.gz)
foreach(font ${BROLIK_ROM_FONT} ${BROLIK_LATIN2_FONT} ${BROLIK_LINUX_CONSOLE_FONT})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Console font ${font} is missing: install the Debian package console-data "
                        "(apt-get install console-data), or set BROLIK_CONSOLEFONTS_DIR.")
  endif()
endforeach()
# Only the tools that read the fonts need zlib, and the browser build runs the host's tools.
if(NOT EMSCRIPTEN)
  find_package(ZLIB REQUIRED)
endif()
