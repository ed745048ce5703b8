# Writes the site's service worker, SITE/sw.js, from TEMPLATE: the list of every file under SITE
# (but sw.js, SHA256SUMS and the compressed copies) with its SHA-256, and a cache name made from
# them all after CACHE_PREFIX, the issue's package name (brolik7 when not given): the worker clears
# the caches of earlier builds of its own issue's site, not another issue's; and the same list as
# sha256sum writes it, SITE/SHA256SUMS, which the page checks the files it runs against (and a
# person a copy of the site, with sha256sum -c).
#
#   cmake -DSITE=build/web/site -DTEMPLATE=hosts/web/page/sw.js.in [-DCACHE_PREFIX=brolik7] -P service_worker.cmake
if(NOT SITE OR NOT TEMPLATE)
  message(FATAL_ERROR "usage: cmake -DSITE=FOLDER -DTEMPLATE=sw.js.in [-DCACHE_PREFIX=NAME] -P service_worker.cmake")
endif()
if(NOT CACHE_PREFIX)
  set(CACHE_PREFIX brolik7)
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js SHA256SUMS)
# The compressed copies are the server's to send in their files' stead: the browser keeps the files.
list(FILTER files EXCLUDE REGEX "\\.(gz|br)$")
list(SORT files)
set(all "")
set(sums "")
set(rows)
foreach(f ${files})
  file(SHA256 ${SITE}/${f} hash)
  string(APPEND all "${f} ${hash}\n")
  string(APPEND sums "${hash}  ${f}\n")
  list(APPEND rows "  ['${f}', '${hash}']")
endforeach()
string(SHA256 site_hash "${all}")
string(SUBSTRING ${site_hash} 0 16 site_hash)
set(CACHE_NAME "${CACHE_PREFIX}-${site_hash}")
list(JOIN rows ",\n" FILE_LIST)
set(FILE_LIST "[\n${FILE_LIST},\n]")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
file(WRITE ${SITE}/SHA256SUMS "${sums}")
