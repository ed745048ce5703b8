# Makes the site folder SITE anew from the parts the build made in PARTS: the files FILES names
# and the folder text/, nothing else; then its service worker (service_worker.cmake, with TEMPLATE
# and CACHE_PREFIX). What an earlier build left in SITE, of this issue or another, goes first, so
# the site and its worker's list are this build's only.
#
#   cmake -DPARTS=build/web/site_parts -DSITE=build/web/site -DFILES="index.html;page.js;..."
#         -DTEMPLATE=hosts/web/page/sw.js.in -DCACHE_PREFIX=brolik7 -P make_site.cmake
if(NOT PARTS OR NOT SITE OR NOT FILES)
  message(FATAL_ERROR "usage: cmake -DPARTS=FOLDER -DSITE=FOLDER -DFILES=LIST -DTEMPLATE=sw.js.in -P make_site.cmake")
endif()
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
foreach(f IN LISTS FILES)
  file(COPY_FILE ${PARTS}/${f} ${SITE}/${f})
endforeach()
file(COPY ${PARTS}/text DESTINATION ${SITE})
include(${CMAKE_CURRENT_LIST_DIR}/service_worker.cmake)
