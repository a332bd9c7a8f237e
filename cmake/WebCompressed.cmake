# cmake -DSITE=DIR -P WebCompressed.cmake
# Beside each file of the site that compresses, FILE.gz (gzip -9) and FILE.br (Brotli 11), for a
# host (and the test and measure servers) to send as they are to a browser that takes them, so no
# host compresses on the fly at a lower level. Redone only for a file newer than its copies.
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli REQUIRED)
file(GLOB_RECURSE files ${SITE}/*.html ${SITE}/*.js ${SITE}/*.wasm ${SITE}/*.data ${SITE}/*.json ${SITE}/*.webmanifest)
foreach(f IN LISTS files)
  foreach(kind gz br)
    if(NOT EXISTS ${f}.${kind} OR ${f} IS_NEWER_THAN ${f}.${kind})
      if(kind STREQUAL gz)
        execute_process(COMMAND ${GZIP} -9 -n -k -f ${f} RESULT_VARIABLE rc)
      else()
        execute_process(COMMAND ${BROTLI} -q 11 -k -f ${f} -o ${f}.br RESULT_VARIABLE rc)
      endif()
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "compressing ${f} (${kind}) failed")
      endif()
    endif()
  endforeach()
endforeach()
# A compressed copy whose file is gone (renamed, left out) goes too.
file(GLOB_RECURSE copies ${SITE}/*.gz ${SITE}/*.br)
foreach(c IN LISTS copies)
  string(REGEX REPLACE "\\.(gz|br)$" "" plain ${c})
  if(NOT EXISTS ${plain})
    file(REMOVE ${c})
  endif()
endforeach()
