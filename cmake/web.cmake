# The browser build, under Emscripten: the game, the live layer, the pixel
# renderer and the recorder compiled to WebAssembly, with the page script
# web/page.js, into ZORKA_WEB_OUT: index.html, zorka.js and zorka.wasm.
# Nothing is fetched from elsewhere at build or run time (no Emscripten ports).
set(ZORKA_WEB_OUT ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page's files go")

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
add_custom_target(zorka_web_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORKA_WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/index.html ${ZORKA_WEB_OUT}/index.html
  VERBATIM)
