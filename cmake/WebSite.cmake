# The site: the page (web/index.html with web/escape.js inside the module's script), the module,
# the content in two packages, the manifest, the icons and the service worker.
set(ESCAPE_SITE ${CMAKE_BINARY_DIR}/site)
set(ESCAPE_WEB_CLIPS "" CACHE PATH "Folder of the synthesised clips (Sounds/…ogg), made by a native build of tools/synth")

# Settings whose values the shell would mangle go through a file.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set_target_properties(escape PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${ESCAPE_SITE})
target_link_options(escape PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sENVIRONMENT=web -sMINIFY_HTML=0
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json
  -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=ccall,FS_createPath,FS_createDataFile,FS_createPreloadedFile,addRunDependency,removeRunDependency
  --shell-file ${CMAKE_SOURCE_DIR}/web/index.html --pre-js ${CMAKE_SOURCE_DIR}/web/escape.js)
set_property(TARGET escape APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/escape.js)

# The fonts cut to the game's texts (tools/glyphs, made by a native build) and the icons
# (cmake/WebIcons.cmake, likewise).
set(ESCAPE_WEB_FONTS "" CACHE PATH "Folder of the cut fonts (Fonts/ with fonts.json), made by a native build's target fonts")
set(ESCAPE_WEB_ICONS "" CACHE PATH "Folder of the icons (icon-SIZE.png), made by a native build's target web_icons")
set(ESCAPE_WEB_POSTER "" CACHE PATH "Folder of the first visit's title pictures (poster-LANG.webp), made by a native build's target web_poster")
foreach(need ESCAPE_WEB_FONTS/fonts.json ESCAPE_WEB_ICONS/icon-512.png ESCAPE_WEB_POSTER/poster-ja.webp ESCAPE_WEB_POSTER/poster-en.webp)
  string(REPLACE "/" ";" parts ${need})
  list(GET parts 0 var)
  list(GET parts 1 file)
  if(NOT EXISTS "${${var}}/${file}")
    message(FATAL_ERROR "No ${file} in ${var} (${${var}}): web.sh makes it with a native build")
  endif()
endforeach()
file(GLOB ESCAPE_WEB_FONT_FILES CONFIGURE_DEPENDS ${ESCAPE_WEB_FONTS}/*)

# Three packages: what the title needs (its views and pictures, the start-up's, the fonts) before
# the game starts; then, fetched once the first title frame is shown (web/escape.js), the scenes
# after the title with the views and pictures only they show (scenes.data), and the clips
# (sounds.data, three quarters of the bytes). The page reads the later packages' lists of files
# from scenes.json and sounds.json. A scene file is the last thing the game looks for before it
# changes to that scene (game/framework/LayoutController.cpp), so every scene but the start-up's
# and the title's goes later; picture folders (the game reads a folder whole) and views go later
# only when named here, so anything new is in the first package until it is.
set(pkg ${CMAKE_BINARY_DIR}/package)
set(ESCAPE_FIRST_SCENES Boot TitleScene)
set(ESCAPE_LATER_CONTENT Images/Story_Texture Images/Item_Texture Images/Room_Texture1 Images/Room_Texture2
    Images/Room_Texture3 Images/Room_Texture4 Images/GameOver_Texture Images/LAYOUT.md
    Prefabs/Room1 Prefabs/Room2 Prefabs/Room3 Prefabs/Room4 Prefabs/Room5 Prefabs/Room6 Prefabs/Room7 Prefabs/Room8)
file(GLOB ESCAPE_SCENE_FILES RELATIVE ${CMAKE_SOURCE_DIR}/content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/Scenes/*.json)
foreach(first IN LISTS ESCAPE_FIRST_SCENES)
  list(REMOVE_ITEM ESCAPE_SCENE_FILES Scenes/${first}.json)
endforeach()
list(APPEND ESCAPE_LATER_CONTENT ${ESCAPE_SCENE_FILES})
set(later_moves)
foreach(item IN LISTS ESCAPE_LATER_CONTENT)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/content/${item})
    message(FATAL_ERROR "cmake/WebSite.cmake names content/${item} for the later package, which is not there")
  endif()
  get_filename_component(parent ${item} DIRECTORY)
  list(APPEND later_moves COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg}/later/${parent}
       COMMAND ${CMAKE_COMMAND} -E rename ${pkg}/first/${item} ${pkg}/later/${item})
endforeach()

file(GLOB_RECURSE ESCAPE_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set(ESCAPE_CLIP_FILES)
if(ESCAPE_WEB_CLIPS)
  file(GLOB_RECURSE ESCAPE_CLIP_FILES CONFIGURE_DEPENDS ${ESCAPE_WEB_CLIPS}/*.ogg)
endif()
if(NOT ESCAPE_CLIP_FILES)
  message(FATAL_ERROR "No clips in ESCAPE_WEB_CLIPS (${ESCAPE_WEB_CLIPS}): web.sh makes them with tools/synth")
endif()
# The clips alone: the folder may also hold the synthesiser's recipes (the native content).
set(clip_copies)
foreach(clip IN LISTS ESCAPE_CLIP_FILES)
  file(RELATIVE_PATH rel ${ESCAPE_WEB_CLIPS} ${clip})
  get_filename_component(parent ${rel} DIRECTORY)
  list(APPEND clip_copies COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg}/Sounds/${parent}
       COMMAND ${CMAKE_COMMAND} -E copy ${clip} ${pkg}/Sounds/${rel})
endforeach()
set(packager ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager)
set(ESCAPE_PACKAGES ${ESCAPE_SITE}/index.data ${ESCAPE_SITE}/content.js ${ESCAPE_SITE}/scenes.data ${ESCAPE_SITE}/scenes.json
    ${ESCAPE_SITE}/sounds.data ${ESCAPE_SITE}/sounds.json)
add_custom_command(OUTPUT ${ESCAPE_PACKAGES}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${pkg}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content ${pkg}/first
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${pkg}/first/Sounds
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ESCAPE_WEB_FONTS} ${pkg}/first/Fonts
  ${later_moves}
  ${clip_copies}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ESCAPE_SITE}
  COMMAND ${packager} ${ESCAPE_SITE}/index.data --preload ${pkg}/first@/content --js-output=${ESCAPE_SITE}/content.js --no-node
  COMMAND ${packager} ${ESCAPE_SITE}/scenes.data --preload ${pkg}/later@/content
          --js-output=${pkg}/scenes.js --separate-metadata --no-node
  COMMAND ${CMAKE_COMMAND} -E copy ${pkg}/scenes.js.metadata ${ESCAPE_SITE}/scenes.json
  COMMAND ${packager} ${ESCAPE_SITE}/sounds.data --preload ${pkg}/Sounds@/content/Sounds
          --js-output=${pkg}/sounds.js --separate-metadata --no-node
  COMMAND ${CMAKE_COMMAND} -E copy ${pkg}/sounds.js.metadata ${ESCAPE_SITE}/sounds.json
  DEPENDS ${ESCAPE_CONTENT_FILES} ${ESCAPE_CLIP_FILES} ${ESCAPE_WEB_FONT_FILES} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Packing the content, the fonts and the clips for the site"
  VERBATIM)
add_custom_target(site_content ALL DEPENDS ${ESCAPE_PACKAGES})
add_dependencies(escape site_content)

# Installable and offline: the manifest, the icons, and the service worker that keeps the site.
# The worker names its cache after a digest of every other file, so any change to the site is a
# new version (cmake/WebServiceWorker.cmake, run after each link).
# The first visit's title pictures (cmake/WebPoster.cmake) go in the site's top folder.
file(GLOB ESCAPE_WEB_ICON_FILES CONFIGURE_DEPENDS ${ESCAPE_WEB_ICONS}/icon-*.png)
add_custom_target(site_install ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ESCAPE_SITE}/icons
  COMMAND ${CMAKE_COMMAND} -E copy ${ESCAPE_WEB_ICON_FILES} ${ESCAPE_SITE}/icons/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${ESCAPE_SITE}/
  COMMAND ${CMAKE_COMMAND} -E copy ${ESCAPE_WEB_POSTER}/poster-ja.webp ${ESCAPE_WEB_POSTER}/poster-en.webp ${ESCAPE_SITE}/
  VERBATIM)
add_dependencies(escape site_install)
# Run on every build, after everything else is in the site; then the compressed copies.
add_custom_target(site_worker ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${ESCAPE_SITE} -DWORKER=${CMAKE_SOURCE_DIR}/web/sw.js
          -P ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  COMMAND ${CMAKE_COMMAND} -DSITE=${ESCAPE_SITE} -P ${CMAKE_SOURCE_DIR}/cmake/WebCompressed.cmake
  VERBATIM)
add_dependencies(site_worker escape site_content site_install)
