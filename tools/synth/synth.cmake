# The sound synthesiser and the clips it makes from every recipe under content/Sounds.
# Include from the top level after ESCAPE_CONTENT_OUT is set. Defines:
#   synth_core  library (recipes, rendering, WAV) for the tool, its tests and its benchmark;
#               anything linking it gets SYNTH_RECIPE_DIR, the absolute recipe folder
#   synth       the command-line tool
#   sounds      builds ${ESCAPE_CONTENT_OUT}/Sounds/<path>.ogg for each content/Sounds/<path>.json
include_guard(GLOBAL)

find_package(nlohmann_json 3 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)

set(SYNTH_DIR ${CMAKE_CURRENT_LIST_DIR})
cmake_path(SET SYNTH_RECIPE_DIR NORMALIZE "${SYNTH_DIR}/../../content/Sounds")
if(NOT DEFINED ESCAPE_CONTENT_OUT)
  set(ESCAPE_CONTENT_OUT ${CMAKE_BINARY_DIR}/content)
endif()
if(DEFINED ESCAPE_WARNINGS)
  set(SYNTH_WARNINGS ${ESCAPE_WARNINGS})
else()
  set(SYNTH_WARNINGS -Wall -Wextra -Wpedantic)
endif()

add_library(synth_core STATIC
  ${SYNTH_DIR}/Recipe.cpp
  ${SYNTH_DIR}/Ogg.cpp
  ${SYNTH_DIR}/Render.cpp
  ${SYNTH_DIR}/Wav.cpp)
target_include_directories(synth_core PUBLIC ${SYNTH_DIR})
target_compile_features(synth_core PUBLIC cxx_std_20)
# Optimised even in Debug builds: unoptimised, making the clips takes several times longer.
target_compile_options(synth_core PRIVATE ${SYNTH_WARNINGS} $<$<CONFIG:Debug>:-O2>)
target_compile_definitions(synth_core PUBLIC SYNTH_RECIPE_DIR="${SYNTH_RECIPE_DIR}")
target_link_libraries(synth_core PUBLIC nlohmann_json::nlohmann_json PRIVATE PkgConfig::VORBISENC)

add_executable(synth ${SYNTH_DIR}/main.cpp)
target_compile_options(synth PRIVATE ${SYNTH_WARNINGS})
target_link_libraries(synth PRIVATE synth_core)

# One command per clip, depending on its recipe and on the tool, so an edit remakes only that clip
# and a change to the synthesiser remakes them all.
file(GLOB_RECURSE SYNTH_RECIPES CONFIGURE_DEPENDS ${SYNTH_RECIPE_DIR}/*.json)
set(SYNTH_CLIPS)
foreach(recipe IN LISTS SYNTH_RECIPES)
  file(RELATIVE_PATH rel ${SYNTH_RECIPE_DIR} ${recipe})
  string(REGEX REPLACE "\\.json$" ".ogg" rel ${rel})
  set(clip ${ESCAPE_CONTENT_OUT}/Sounds/${rel})
  add_custom_command(OUTPUT ${clip}
    COMMAND $<TARGET_FILE:synth> ${recipe} ${clip}
    DEPENDS synth ${recipe}
    COMMENT "Synthesising Sounds/${rel}"
    VERBATIM)
  list(APPEND SYNTH_CLIPS ${clip})
endforeach()
add_custom_target(sounds ALL DEPENDS ${SYNTH_CLIPS})
# Clips of a build tree from before they were Ogg would be shipped with the content: gone.
file(GLOB_RECURSE SYNTH_STALE_WAV ${ESCAPE_CONTENT_OUT}/Sounds/*.wav)
if(SYNTH_STALE_WAV)
  file(REMOVE ${SYNTH_STALE_WAV})
endif()
