# Writes a .gz (gzip -9) and a .br (brotli, its best quality) beside each file of SITE that
# compresses (to nine tenths of its size or less), for servers that send them as they are when a
# browser asks for them (tools/serve_site.py, nginx's gzip_static and brotli_static, and the like);
# a file that does not compress gets neither, and a .gz or .br left beside it is removed.
#
#   cmake -DSITE=build/web/site -DGZIP=/usr/bin/gzip -DBROTLI=/usr/bin/brotli -P compress_site.cmake
if(NOT SITE OR NOT GZIP OR NOT BROTLI)
  message(FATAL_ERROR "usage: cmake -DSITE=FOLDER -DGZIP=gzip -DBROTLI=brotli -P compress_site.cmake")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false ${SITE}/*)
list(FILTER files EXCLUDE REGEX "\\.(gz|br)$")
foreach(f ${files})
  file(SIZE ${f} size)
  # -n: no name or time in the header, so the same file always gives the same bytes.
  execute_process(COMMAND ${GZIP} -9 -n -c ${f} OUTPUT_FILE ${f}.gz RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${f}")
  endif()
  # --no-copy-stat: the copy's time is when it was made (a server sends a copy no older than its
  # file), not its file's time cut to the second.
  execute_process(COMMAND ${BROTLI} --best --force --no-copy-stat --output=${f}.br ${f} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "brotli failed on ${f}")
  endif()
  file(SIZE ${f}.gz gz_size)
  math(EXPR most "${size} * 9 / 10")
  if(gz_size GREATER most)
    file(REMOVE ${f}.gz ${f}.br)
  endif()
endforeach()
