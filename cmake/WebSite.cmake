# The site: the page (web/index.html with web/escape.js inside the module's script), the module,
# and the content with the fonts in one package loaded before the game starts.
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

# The fonts the desktop finds through fontconfig (engine/render/FontLookupWeb.cpp names them).
set(ESCAPE_WEB_FONTS)
foreach(font mplus/Mplus2-Medium.otf mplus/Mplus2-Bold.otf ipafont-gothic/ipag.ttf)
  set(file /usr/share/fonts/opentype/${font})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "The web build ships ${file} (Debian's fonts-mplus and fonts-ipafont-gothic)")
  endif()
  list(APPEND ESCAPE_WEB_FONTS ${file})
endforeach()

# The package: content/ as the desktop has it beside its binary (views, scenes, pictures, the
# clips), and the fonts.
set(pkg ${CMAKE_BINARY_DIR}/package)
file(GLOB_RECURSE ESCAPE_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set(ESCAPE_CLIP_FILES)
if(ESCAPE_WEB_CLIPS)
  file(GLOB_RECURSE ESCAPE_CLIP_FILES CONFIGURE_DEPENDS ${ESCAPE_WEB_CLIPS}/*.ogg)
endif()
if(NOT ESCAPE_CLIP_FILES)
  message(FATAL_ERROR "No clips in ESCAPE_WEB_CLIPS (${ESCAPE_WEB_CLIPS}): web.sh makes them with tools/synth")
endif()
add_custom_command(OUTPUT ${ESCAPE_SITE}/index.data ${ESCAPE_SITE}/content.js
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${pkg}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content ${pkg}/content
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ESCAPE_WEB_CLIPS} ${pkg}/content/Sounds
  COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${ESCAPE_WEB_FONTS} ${pkg}/fonts/
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ESCAPE_SITE}
  COMMAND ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager ${ESCAPE_SITE}/index.data
          --preload ${pkg}/content@/content ${pkg}/fonts@/fonts --js-output=${ESCAPE_SITE}/content.js
  DEPENDS ${ESCAPE_CONTENT_FILES} ${ESCAPE_CLIP_FILES} ${ESCAPE_WEB_FONTS}
  COMMENT "Packing the content and the fonts for the site"
  VERBATIM)
add_custom_target(site_content ALL DEPENDS ${ESCAPE_SITE}/index.data ${ESCAPE_SITE}/content.js)
add_dependencies(escape site_content)
