# The game's fonts cut to the characters it shows, into ${ESCAPE_CONTENT_OUT}/Fonts (Body.otf,
# Heading.otf, Fallback.ttf, fonts.json, licences): the web build ships them, and the engine draws
# with them when given --fonts. Include from the top level after escape_game and ESCAPE_CONTENT_OUT.
include_guard(GLOBAL)

add_library(game_glyphs_lib STATIC ${CMAKE_CURRENT_LIST_DIR}/GameText.cpp)
target_include_directories(game_glyphs_lib PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(game_glyphs_lib PRIVATE ${ESCAPE_WARNINGS})
target_link_libraries(game_glyphs_lib PUBLIC escape_game)
add_executable(game_glyphs ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_compile_options(game_glyphs PRIVATE ${ESCAPE_WARNINGS})
target_link_libraries(game_glyphs PRIVATE game_glyphs_lib -Wl,--whole-archive escape_game -Wl,--no-whole-archive escape_engine)

# Debian's Python, which has fontTools (python3-fonttools), before any other on the path.
find_program(ESCAPE_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ESCAPE_FONT_PYTHON)
  find_program(ESCAPE_FONT_PYTHON python3 REQUIRED)
endif()

file(GLOB_RECURSE GLYPH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
     ${CMAKE_SOURCE_DIR}/content/*.json)
set(GLYPH_TEXT ${CMAKE_BINARY_DIR}/fonts/characters.txt)
add_custom_command(OUTPUT ${GLYPH_TEXT}
  COMMAND game_glyphs ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/content ${GLYPH_TEXT}
  DEPENDS game_glyphs ${GLYPH_SOURCES}
  COMMENT "Gathering the characters of the game's texts"
  VERBATIM)
set(FONTS_OUT ${ESCAPE_CONTENT_OUT}/Fonts)
set(CUT_FONTS ${FONTS_OUT}/Body.otf ${FONTS_OUT}/Heading.otf ${FONTS_OUT}/Fallback.ttf ${FONTS_OUT}/fonts.json)
add_custom_command(OUTPUT ${CUT_FONTS}
  COMMAND ${ESCAPE_FONT_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/cut_fonts.py ${GLYPH_TEXT} ${FONTS_OUT}
  DEPENDS ${GLYPH_TEXT} ${CMAKE_CURRENT_LIST_DIR}/cut_fonts.py
  COMMENT "Cutting the fonts to the game's characters"
  VERBATIM)
add_custom_target(fonts ALL DEPENDS ${CUT_FONTS})
