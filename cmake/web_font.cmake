# The browser build's font table: the 16-dot font with only the full-width
# glyphs the game can print, made at build time by tools/gen_web_font.py
# from the text tables and the game's other literals. Sets ZORKA_WEB_FONT to
# the generated file, OUT_DIR/frontend/shared/font_16dot.inc: put OUT_DIR
# first on the include path of font.cpp to build it with the subset.
function(zorka_web_font out_dir)
  file(GLOB game_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/core/*.cpp ${PROJECT_SOURCE_DIR}/src/dungeon/*.cpp
       ${PROJECT_SOURCE_DIR}/src/battle/*.cpp ${PROJECT_SOURCE_DIR}/src/screens/*.cpp
       ${PROJECT_SOURCE_DIR}/src/platform/*.cpp)
  set(full ${PROJECT_SOURCE_DIR}/src/frontend/shared/font_16dot.inc)
  set(encode ${PROJECT_SOURCE_DIR}/src/text/sjis_encode.inc)
  set(tool ${PROJECT_SOURCE_DIR}/tools/gen_web_font.py)
  set(out ${out_dir}/frontend/shared/font_16dot.inc)
  add_custom_command(
    OUTPUT ${out}
    COMMAND python3 ${tool} ${full} ${encode} ${out} ${game_sources}
    DEPENDS ${tool} ${full} ${encode} ${game_sources}
    COMMENT "The browser's font: the glyphs the game can print"
    VERBATIM)
  set(ZORKA_WEB_FONT ${out} PARENT_SCOPE)
endfunction()
