# What `cmake --install` (and `make install`) puts in place besides the binary:
# the manual page in section 6, the desktop entry of a terminal game (and,
# when the window is built, one that starts it in a window), the game's icon
# in the hicolor theme at the usual sizes (drawn at build time from the
# game's own font) and the player's documents. `uninstall` removes whatever the last install recorded.
install(FILES ${PROJECT_SOURCE_DIR}/man/zorka.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/data/zorka.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(ZORKA_HAVE_WINDOW)
  install(FILES ${PROJECT_SOURCE_DIR}/data/zorka-window.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
add_executable(zorka_write_icons ${PROJECT_SOURCE_DIR}/tools/icons/write_icons.cpp)
target_link_libraries(zorka_write_icons PRIVATE zorka_shared PNG::PNG)
set(icon_folder ${PROJECT_BINARY_DIR}/icons)
set(icon_files ${icon_folder}/hicolor/scalable/apps/zorka.svg)
# The sizes of shared::kIconSizes (frontend/shared/game_icon.hpp).
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND icon_files ${icon_folder}/hicolor/${size}x${size}/apps/zorka.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND zorka_write_icons ${icon_folder}
  DEPENDS zorka_write_icons
  COMMENT "Drawing the icons from the game's font"
  VERBATIM)
add_custom_target(zorka_icons ALL DEPENDS ${icon_files})
install(DIRECTORY ${icon_folder}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/PHILOSOPHY.md
              ${PROJECT_SOURCE_DIR}/docs/NOT-BUGS.md ${PROJECT_SOURCE_DIR}/docs/TRANSLATION.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing the files of the last install"
  VERBATIM)
