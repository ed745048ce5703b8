# What `cmake --install` puts where, and the Debian package CPack makes of it. The programs take
# names of their own under bin/ (the build tree keeps its short ones); the issue goes to
# share/brolik7, where the viewers find it relative to their own executable. Every issue's package
# installs the same programs and folders, so it is named for its issue (BROLIK_PACKAGE_NAME,
# brolik7 for issue 7: cmake/issue_edition.cmake) and takes the place of another issue's.
include(GNUInstallDirs)

# Whoever builds the package for others puts their own address here (the control file's
# Maintainer and the changelog's sign-off); the default is a placeholder lintian rejects.
set(BROLIK_PACKAGE_CONTACT "Brolik 7 port <brolik7@localhost>" CACHE STRING "The package's maintainer")

set(BROLIK_INSTALLED_PROGRAMS
  viewer brolik7
  viewer-sdl brolik7-sdl
  viewer-script brolik7-script
  screenshot brolik7-screenshot
  glipar glipar
  pack_issue brolik7-pack-issue
  dump_issue brolik7-dump-issue
  gfx_picture brolik7-gfx-picture
  kit-demo brolik7-kit-demo)
set(BROLIK_MAN_PAGES)
while(BROLIK_INSTALLED_PROGRAMS)
  list(POP_FRONT BROLIK_INSTALLED_PROGRAMS target name)
  if(NOT TARGET ${target})
    continue()
  endif()
  install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${name})
  # Renamed programs are not targets to the install: strip them as `--strip` and CPack strip those.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")
  endif()")
  # Manual pages go in compressed, as Debian has them, naming the issue of the build.
  set(page ${CMAKE_BINARY_DIR}/man/${name}.1.gz)
  brolik_issue_words(${CMAKE_SOURCE_DIR}/docs/man/${name}.1 ${CMAKE_BINARY_DIR}/man/${name}.1)
  add_custom_command(
    OUTPUT ${page}
    COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/man/${name}.1 > ${page}
    DEPENDS ${CMAKE_BINARY_DIR}/man/${name}.1
    COMMENT "Compressing the manual page of ${name}")
  list(APPEND BROLIK_MAN_PAGES ${page})
endwhile()
add_custom_target(man_pages ALL DEPENDS ${BROLIK_MAN_PAGES})
install(FILES ${BROLIK_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The kit demo's picture goes with the issue it runs over.
set(BROLIK_ISSUE_FILES ${BROLIK_ISSUE_DIR}/brolik.fnt ${BROLIK_ISSUE_DIR}/brolik7.gfx)
foreach(n RANGE 1 8)
  list(APPEND BROLIK_ISSUE_FILES ${BROLIK_ISSUE_DIR}/brl${n}.dat)
endforeach()
install(FILES ${BROLIK_ISSUE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/brolik7)
# And the palettes and pictures an issue's sources hold, which pack_issue put beside them.
install(DIRECTORY ${BROLIK_ISSUE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brolik7
  FILES_MATCHING PATTERN "*.pal" PATTERN "*.PAL" PATTERN "*.gfx" PATTERN "*.GFX")

install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${BROLIK_PACKAGE_NAME})
# The documents the README links to, beside it as in the tree, so that its links hold there too.
file(GLOB BROLIK_DOCS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md)
list(FILTER BROLIK_DOCS EXCLUDE REGEX "/README\\.md$")
install(FILES ${BROLIK_DOCS} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${BROLIK_PACKAGE_NAME}/docs)
# The sshd configuration that serving.md sets up and links to.
install(FILES ${CMAKE_SOURCE_DIR}/docs/serving/sshd_config DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${BROLIK_PACKAGE_NAME}/docs/serving)
# The issue sources' format, where the authors' guide (docs/authoring.md) links to it.
install(FILES issue/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${BROLIK_PACKAGE_NAME}/issue)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${BROLIK_PACKAGE_NAME} RENAME copyright)
# Each entry of the changelog is signed off by the package's maintainer, the one the control file
# names (BROLIK_PACKAGE_CONTACT, below), not by whoever wrote the entry in the repository.
file(READ ${CMAKE_SOURCE_DIR}/docs/changelog BROLIK_CHANGELOG_TEXT)
string(REGEX REPLACE "\n -- [^\n]*>  " "\n -- ${BROLIK_PACKAGE_CONTACT}  " BROLIK_CHANGELOG_TEXT
       "${BROLIK_CHANGELOG_TEXT}")
# Its entries are the package's, which is named for its issue.
string(REGEX REPLACE "^brolik7 \\(" "${BROLIK_PACKAGE_NAME} (" BROLIK_CHANGELOG_TEXT "${BROLIK_CHANGELOG_TEXT}")
string(REPLACE "\nbrolik7 (" "\n${BROLIK_PACKAGE_NAME} (" BROLIK_CHANGELOG_TEXT "${BROLIK_CHANGELOG_TEXT}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/changelog.signed CONTENT "${BROLIK_CHANGELOG_TEXT}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/changelog)
set(BROLIK_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${BROLIK_CHANGELOG}
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/changelog.signed > ${BROLIK_CHANGELOG}
  DEPENDS ${CMAKE_BINARY_DIR}/changelog.signed
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${BROLIK_CHANGELOG})
install(FILES ${BROLIK_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${BROLIK_PACKAGE_NAME})

if(TARGET viewer-sdl)
  set(BROLIK_DESKTOP_ENTRY ${CMAKE_BINARY_DIR}/brolik7-sdl.desktop)
  brolik_issue_words(${CMAKE_SOURCE_DIR}/docs/brolik7-sdl.desktop ${BROLIK_DESKTOP_ENTRY})
  add_custom_target(desktop_entry ALL DEPENDS ${BROLIK_DESKTOP_ENTRY})
  install(FILES ${BROLIK_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_BINARY_DIR}/brolik7.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${BROLIK_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the authors of the Brolik 7 port")
set(CPACK_PACKAGE_CONTACT "${BROLIK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "issue ${BROLIK_ISSUE_NUMBER} of the Polish disk magazine Brolik, with the game KWADRO")
set(CPACK_PACKAGE_DESCRIPTION
  "Issue ${BROLIK_ISSUE_NUMBER} (${BROLIK_ISSUE_MONTH_EN}) of Brolik, a Polish disk magazine for DOS PCs:\n\
its viewer, the built-in falling-blocks game KWADRO and the font installer\n\
glipar, as a native port running on a small emulated PC shown in the\n\
terminal (brolik7) or in a window with its sound (brolik7-sdl).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Each issue's package holds the same programs and folders: one issue's takes the place of
# another's (the virtual package every issue's provides, conflicts with and replaces).
set(CPACK_DEBIAN_PACKAGE_PROVIDES brolik-issue)
set(CPACK_DEBIAN_PACKAGE_CONFLICTS brolik-issue)
set(CPACK_DEBIAN_PACKAGE_REPLACES brolik-issue)
# The shared libraries' packages, as dpkg-shlibdeps finds them (SDL2's runtime, the C++ library).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
