# The banded SVG rasteriser (engine/render/SvgBandRaster.c) is built from SDL2_image's own nanosvg
# headers, unpacked from Debian's source package by scripts/nanosvg-headers.sh, so that its pixels
# are the library's. C, in a library of its own (the engine's precompiled headers are C++).
if(NOT ESCAPE_NANOSVG_INCLUDE OR NOT EXISTS ${ESCAPE_NANOSVG_INCLUDE}/nanosvgrast.h)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/nanosvg-headers.sh
                  OUTPUT_VARIABLE nanosvg_out RESULT_VARIABLE nanosvg_rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT nanosvg_rc EQUAL 0)
    message(FATAL_ERROR "scripts/nanosvg-headers.sh failed: the banded SVG rasteriser needs SDL2_image's nanosvg headers")
  endif()
  string(REGEX REPLACE ".*\n" "" nanosvg_out "${nanosvg_out}")
  set(ESCAPE_NANOSVG_INCLUDE ${nanosvg_out} CACHE PATH "Folder with SDL2_image's nanosvg.h and nanosvgrast.h" FORCE)
endif()
add_library(escape_svg_bands STATIC engine/render/SvgBandRaster.c)
target_include_directories(escape_svg_bands PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(escape_svg_bands SYSTEM PRIVATE ${ESCAPE_NANOSVG_INCLUDE})
# The rasteriser's own helpers go unused here.
target_link_libraries(escape_svg_bands PRIVATE escape_deps)
target_compile_options(escape_svg_bands PRIVATE -Wall -Wextra -Wno-unused-function)
