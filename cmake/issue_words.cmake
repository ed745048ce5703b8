# Writes IN as OUT with issue 7's words made another issue's: the manual pages, the desktop entry
# and the viewer's web page are written for issue 7 (and read as they are in the tree), and each
# issue's build gives them its own number, date and package. For issue 7 OUT is IN, byte for byte.
#
#   cmake -DIN=FILE -DOUT=FILE -DNUMBER=8 -DDATE=2000-02 -DMONTH="luty 2000"
#         -DMONTH_EN="February 2000" -DPACKAGE=brolik8 -P issue_words.cmake
foreach(v IN ITEMS IN OUT NUMBER DATE MONTH MONTH_EN PACKAGE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "issue_words.cmake: -D${v}=... is missing")
  endif()
endforeach()

file(READ ${IN} text)
# Issue 7's words, and what each is in this issue.
set(words
  "Brolik 7" "Brolik ${NUMBER}"
  "issue 7" "issue ${NUMBER}"
  "Issue 7" "Issue ${NUMBER}"
  "January 2000" "${MONTH_EN}"
  "styczeń 2000" "${MONTH}"
  "\"2000-01\"" "\"${DATE}\""
  "/usr/share/doc/brolik7/" "/usr/share/doc/${PACKAGE}/")
if(NOT NUMBER STREQUAL "7")
  # The Polish ordinal of issue 7 ("the seventh issue"), for any number.
  list(APPEND words "Siódmy numer" "Numer ${NUMBER}")
endif()
while(words)
  list(POP_FRONT words from to)
  string(REPLACE "${from}" "${to}" text "${text}")
endwhile()
file(WRITE ${OUT} "${text}")
