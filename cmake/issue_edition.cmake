# The issue a build folder is made for: its sources (BROLIK_ISSUE), held to for the folder's life,
# and its number and date, read from the number and date lines of its contents.txt (issue 7's, 7
# and 2000-01, where it has none). The viewer shows neither; the issue's web pages, its package
# and its manual pages are named after them. tools/issue_contents.cpp reads the same two lines
# with the same rules, for the tools.
#
#   BROLIK_ISSUE_NUMBER    7
#   BROLIK_ISSUE_DATE      2000-01
#   BROLIK_ISSUE_NAME      Brolik 7
#   BROLIK_ISSUE_MONTH     styczeń 2000   (as the Polish pages name it)
#   BROLIK_ISSUE_MONTH_EN  January 2000   (the package's English description)
#   BROLIK_PACKAGE_NAME    brolik7        (the Debian package, its doc folder, the site's cache)

# One build folder, one issue: configured again for other sources it would silently replace the
# first issue's site and package with the second's. The folder keeps its issue, and another issue
# is built in a folder of its own (cmake --preset web -B build/web-brolik8 ...; docs/authoring.md).
get_filename_component(brolik_issue_here "${BROLIK_ISSUE}" REALPATH)
if(DEFINED BROLIK_BUILT_ISSUE AND NOT BROLIK_BUILT_ISSUE STREQUAL brolik_issue_here)
  # The cache keeps the folder's own issue, so that configuring it again as before still works.
  set(BROLIK_ISSUE ${BROLIK_BUILT_ISSUE} CACHE PATH "${BROLIK_ISSUE_HELP}" FORCE)
  message(FATAL_ERROR "${CMAKE_BINARY_DIR} is the build of the issue in ${BROLIK_BUILT_ISSUE}: building "
    "${brolik_issue_here} here would replace that issue's site and package. Give the new issue a build "
    "folder of its own (cmake --preset web -B build/web-NAME -DBROLIK_ISSUE=...), or remove "
    "${CMAKE_BINARY_DIR}/CMakeCache.txt to make this one the new issue's.")
endif()
set(BROLIK_BUILT_ISSUE ${brolik_issue_here} CACHE INTERNAL "The issue sources this build folder is made for")

# (CMakeLists.txt has refused sources without a contents.txt before this file is read.)
set(BROLIK_ISSUE_NUMBER 7)
set(BROLIK_ISSUE_DATE 2000-01)
file(STRINGS ${BROLIK_ISSUE}/contents.txt brolik_edition_lines REGEX "^(number|date)( |$)" ENCODING UTF-8)
foreach(line IN LISTS brolik_edition_lines)
  string(REGEX REPLACE " +$" "" line "${line}")
  if(line MATCHES "^number +([1-9][0-9]?[0-9]?)$")
    set(BROLIK_ISSUE_NUMBER ${CMAKE_MATCH_1})
  elseif(line MATCHES "^date +([0-9][0-9][0-9][0-9]-(0[1-9]|1[0-2]))$")
    set(BROLIK_ISSUE_DATE ${CMAKE_MATCH_1})
  elseif(line MATCHES "^number")
    message(FATAL_ERROR "${BROLIK_ISSUE}/contents.txt: '${line}': the issue's number is a whole number from 1 "
      "to 999 (number 8)")
  else()
    message(FATAL_ERROR "${BROLIK_ISSUE}/contents.txt: '${line}': the date is the year and month the issue came "
      "out (date 2000-02)")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BROLIK_ISSUE}/contents.txt)

set(brolik_months_pl styczeń luty marzec kwiecień maj czerwiec lipiec sierpień wrzesień październik listopad grudzień)
set(brolik_months_en January February March April May June July August September October November December)
string(SUBSTRING ${BROLIK_ISSUE_DATE} 0 4 brolik_year)
string(SUBSTRING ${BROLIK_ISSUE_DATE} 5 2 brolik_month)
math(EXPR brolik_month "${brolik_month} - 1")
list(GET brolik_months_pl ${brolik_month} brolik_month_pl)
list(GET brolik_months_en ${brolik_month} brolik_month_en)
set(BROLIK_ISSUE_NAME "Brolik ${BROLIK_ISSUE_NUMBER}")
set(BROLIK_ISSUE_MONTH "${brolik_month_pl} ${brolik_year}")
set(BROLIK_ISSUE_MONTH_EN "${brolik_month_en} ${brolik_year}")
set(BROLIK_PACKAGE_NAME brolik${BROLIK_ISSUE_NUMBER})

# Writes the file IN as OUT at build time with issue 7's words made this issue's
# (cmake/issue_words.cmake); OUT depends on IN and on the script.
function(brolik_issue_words in out)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${in} -DOUT=${out} -DNUMBER=${BROLIK_ISSUE_NUMBER} -DDATE=${BROLIK_ISSUE_DATE}
            -DMONTH=${BROLIK_ISSUE_MONTH} -DMONTH_EN=${BROLIK_ISSUE_MONTH_EN} -DPACKAGE=${BROLIK_PACKAGE_NAME}
            -P ${CMAKE_SOURCE_DIR}/cmake/issue_words.cmake
    DEPENDS ${in} ${CMAKE_SOURCE_DIR}/cmake/issue_words.cmake
    VERBATIM)
endfunction()
