# The browser build, under Emscripten: the game, the live layer, the pixel
# renderer and the recorder compiled to WebAssembly, with the page script
# web/page.js, into ZORKA_WEB_OUT: index.html, zorka.js and zorka.wasm, the
# service worker, the manifest and its icon, each also precompressed.
# Nothing is fetched from elsewhere at build or run time (no Emscripten ports).
set(ZORKA_WEB_OUT ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page's files go")

include(${PROJECT_SOURCE_DIR}/cmake/web_font.cmake)
zorka_web_font(${CMAKE_BINARY_DIR}/web_font)
add_custom_target(zorka_web_font DEPENDS ${ZORKA_WEB_FONT})
add_dependencies(zorka_shared zorka_web_font)
target_include_directories(zorka_shared BEFORE PRIVATE ${CMAKE_BINARY_DIR}/web_font)
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/frontend/shared/font.cpp PROPERTIES OBJECT_DEPENDS ${ZORKA_WEB_FONT})

zorka_layer(zorka_web_device frontend/web)
target_link_libraries(zorka_web_device PUBLIC zorka_live zorka_shared)

# The recorder and the replay checker, as the native program has them.
set(web_app_sources recording/recording.cpp recording/recording_checkpoint.cpp recording/recording_file.cpp
                    recorder/recording_session.cpp replay/replay_check.cpp replay/replay_driver.cpp run/game_plan.cpp
                    files/file_io.cpp)
list(TRANSFORM web_app_sources PREPEND ${PROJECT_SOURCE_DIR}/src/app/)
file(GLOB web_main_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/web/*.cpp)

add_executable(zorka_web ${web_main_sources} ${web_app_sources})
target_include_directories(zorka_web PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(zorka_web PRIVATE zorka_web_device zorka_game zorka_headless zorka_live zorka_shared)
set(page_script ${PROJECT_SOURCE_DIR}/web/page.js)
target_link_options(zorka_web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  "SHELL:--pre-js ${page_script}")
set_target_properties(zorka_web PROPERTIES
  OUTPUT_NAME zorka SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${ZORKA_WEB_OUT} LINK_DEPENDS ${page_script})
set(page_files index.html sw.js manifest.webmanifest icon.svg)
list(TRANSFORM page_files PREPEND ${PROJECT_SOURCE_DIR}/web/)
add_custom_target(zorka_web_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORKA_WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${ZORKA_WEB_OUT}/
  VERBATIM)
# Each file also brotli- and gzip-compressed, for servers that send them so.
add_custom_target(zorka_web_compressed ALL
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/precompress_web.py ${ZORKA_WEB_OUT}
  VERBATIM)
add_dependencies(zorka_web_compressed zorka_web zorka_web_page)
