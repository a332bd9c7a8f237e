# cmake -DSITE=DIR -DWORKER=web/sw.js -P WebServiceWorker.cmake
# Writes SITE/sw.js from WORKER with the site's files and a version: a digest of those files.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
# The compressed copies are the same files as the host sends them (cmake/WebCompressed.cmake).
list(FILTER files EXCLUDE REGEX "\\.(gz|br)$")
list(SORT files)
set(digests "")
set(list "")
foreach(f IN LISTS files)
  file(SHA256 ${SITE}/${f} d)
  string(APPEND digests "${f} ${d}\n")
  string(APPEND list "  './${f}',\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 ESCAPE_SITE_VERSION)
set(ESCAPE_SITE_FILES "${list}")
configure_file(${WORKER} ${SITE}/sw.js @ONLY)
