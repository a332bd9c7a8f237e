# The installed web game's icons, drawn from the title's cat with the game's own picture loader
# (svgpreview) at the sizes phones ask for: ${CMAKE_BINARY_DIR}/web-icons/icon-SIZE.png.
# Included by the native build; web.sh builds the target web_icons and hands the folder on.
set(WEB_ICONS ${CMAKE_BINARY_DIR}/web-icons)
set(WEB_ICON_SVG ${WEB_ICONS}/icon.svg)
add_custom_command(OUTPUT ${WEB_ICON_SVG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_ICONS}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/web/icon_svg.py
          ${CMAKE_SOURCE_DIR}/content/Images/Screen_Texture/TitleCat.svg ${WEB_ICON_SVG}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web/icon_svg.py ${CMAKE_SOURCE_DIR}/content/Images/Screen_Texture/TitleCat.svg
  VERBATIM)
set(WEB_ICON_PNGS)
foreach(size 180 192 512)
  add_custom_command(OUTPUT ${WEB_ICONS}/icon-${size}.png
    COMMAND svgpreview ${WEB_ICON_SVG} ${WEB_ICONS}/icon-${size}.png ${size} ${size}
    DEPENDS svgpreview ${WEB_ICON_SVG}
    VERBATIM)
  list(APPEND WEB_ICON_PNGS ${WEB_ICONS}/icon-${size}.png)
endforeach()
add_custom_target(web_icons DEPENDS ${WEB_ICON_PNGS})
