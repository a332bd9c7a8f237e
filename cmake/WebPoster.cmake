# The picture a first visit shows until the game draws: the game's own first title frame, drawn
# headless by this native build at the game's 1080 x 1920 (scripts/web/poster.play) with the fonts
# cut for the site, a fresh save, in each language, then stored small as WebP:
# ${CMAKE_BINARY_DIR}/web-poster/poster-LANG.webp. Included by the native build after the fonts;
# web.sh builds the target web_poster and hands the folder on.
find_program(ESCAPE_CWEBP cwebp)
if(NOT ESCAPE_CWEBP)
  message(STATUS "No cwebp (Debian's webp): the web build's title picture cannot be made here")
  return()
endif()
set(WEB_POSTER ${CMAKE_BINARY_DIR}/web-poster)
set(WEB_POSTER_SCRIPT ${CMAKE_SOURCE_DIR}/scripts/web/poster.play)
file(GLOB_RECURSE WEB_POSTER_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set(WEB_POSTERS)
foreach(lang ja en)
  set(dir ${WEB_POSTER}/${lang})
  add_custom_command(OUTPUT ${WEB_POSTER}/poster-${lang}.webp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy ESCAPE_CACHE_DIR=${dir}/cache
            $<TARGET_FILE:escape> --headless --size 1080x1920 --lang ${lang} --fonts ${FONTS_OUT}
            --script ${WEB_POSTER_SCRIPT} --prefs ${dir}/prefs.sqlite --shots ${dir}
    # Lossy, at full size and a quality where the swap to the game's frame does not show: about 70 kB.
    COMMAND ${ESCAPE_CWEBP} -quiet -q 60 -m 6 -sharp_yuv -metadata none ${dir}/title.png -o ${WEB_POSTER}/poster-${lang}.webp
    DEPENDS escape ${CUT_FONTS} ${WEB_POSTER_SCRIPT} ${WEB_POSTER_CONTENT}
    COMMENT "Drawing the first title frame (${lang}) for the web page"
    VERBATIM)
  list(APPEND WEB_POSTERS ${WEB_POSTER}/poster-${lang}.webp)
endforeach()
add_custom_target(web_poster DEPENDS ${WEB_POSTERS})
