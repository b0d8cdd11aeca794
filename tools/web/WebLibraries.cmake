# The browser build's libraries, cross-built by tools/web/libs.sh into TOYPHONE_WEB_LIBS, under
# the same target names as the desktop's packages so the engine's own lists stay as they are.
if(NOT TOYPHONE_WEB_LIBS OR NOT EXISTS "${TOYPHONE_WEB_LIBS}/.complete")
  message(FATAL_ERROR "TOYPHONE_WEB_LIBS must name a folder built by tools/web/libs.sh")
endif()
set(_web "${TOYPHONE_WEB_LIBS}")
function(toyphone_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${L_LIBS}"
                                           INTERFACE_COMPILE_OPTIONS "${L_OPTIONS}")
endfunction()
toyphone_web_library(PkgConfig::SDL2 INCLUDES "${_web}/include/SDL2" LIBS "${_web}/lib/libSDL2.a")
toyphone_web_library(PkgConfig::SDL2MIXER INCLUDES "${_web}/include/SDL2" LIBS "${_web}/lib/libSDL2_mixer.a")
toyphone_web_library(PkgConfig::FREETYPE INCLUDES "${_web}/include/freetype2" LIBS "${_web}/lib/libfreetype.a")
toyphone_web_library(PkgConfig::PNG INCLUDES "${_web}/include" LIBS "${_web}/lib/libpng16.a;${_web}/lib/libz.a")
# GL ES 2 is the browser's WebGL 1, part of the compiler's own libraries.
toyphone_web_library(PkgConfig::GLES)
toyphone_web_library(box2d::box2d INCLUDES "${_web}/include" LIBS "${_web}/lib/libbox2d.a")
toyphone_web_library(pugixml::pugixml INCLUDES "${_web}/include" LIBS "${_web}/lib/libpugixml.a")
