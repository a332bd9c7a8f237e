# The web build's libraries: the static archives of the prefix that scripts/web/deps.sh builds and
# prints, linked by path (emcc would turn -lSDL2 and the like into its own ports, which download).
set(ESCAPE_WEB_DEPS "" CACHE PATH "Prefix of the web build's libraries (the last line scripts/web/deps.sh prints)")
set(ESCAPE_WEB_LIBS SDL2_mixer SDL2_ttf SDL2_image SDL2 freetype sqlite3 zstd png16 z)  # users before what they use
set(ESCAPE_WEB_ARCHIVES)
foreach(name IN LISTS ESCAPE_WEB_LIBS)
  set(archive ${ESCAPE_WEB_DEPS}/lib/lib${name}.a)
  if(NOT EXISTS ${archive})
    message(FATAL_ERROR "The web build needs ${archive}: set ESCAPE_WEB_DEPS to the prefix scripts/web/deps.sh prints")
  endif()
  list(APPEND ESCAPE_WEB_ARCHIVES ${archive})
endforeach()

# nlohmann-json is headers only: the prefix's copy, else Debian's without the rest of the host's
# include folder.
set(ESCAPE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${ESCAPE_WEB_INCLUDE})
if(NOT EXISTS ${ESCAPE_WEB_DEPS}/include/nlohmann AND NOT EXISTS ${ESCAPE_WEB_INCLUDE}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${ESCAPE_WEB_INCLUDE}/nlohmann SYMBOLIC)
endif()

# The mixer's own stb_vorbis header (its code is in the mixer's archive), for the game's tunes.
if(NOT EXISTS ${ESCAPE_WEB_DEPS}/include/stb/stb_vorbis.h)
  message(FATAL_ERROR "The web build needs ${ESCAPE_WEB_DEPS}/include/stb/stb_vorbis.h: a prefix from an older scripts/web/deps.sh")
endif()

add_library(escape_deps INTERFACE)
target_include_directories(escape_deps SYSTEM INTERFACE ${ESCAPE_WEB_DEPS}/include ${ESCAPE_WEB_DEPS}/include/SDL2
                           ${ESCAPE_WEB_DEPS}/include/freetype2 ${ESCAPE_WEB_DEPS}/include/stb ${ESCAPE_WEB_INCLUDE})
target_link_libraries(escape_deps INTERFACE ${ESCAPE_WEB_ARCHIVES})

# The game's errors are exceptions in a few places (JSON, the file system): at compile and link.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
