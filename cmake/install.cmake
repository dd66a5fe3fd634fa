# What `cmake --install` (and `make install`) puts in place besides the binary:
# the manual page in section 6, the desktop entry of a terminal game (and,
# when the window is built, one that starts it in a window) and the player's
# documents. `uninstall` removes whatever the last install recorded.
install(FILES ${PROJECT_SOURCE_DIR}/man/zorka.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/data/zorka.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(ZORKA_HAVE_WINDOW)
  install(FILES ${PROJECT_SOURCE_DIR}/data/zorka-window.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/PHILOSOPHY.md
              ${PROJECT_SOURCE_DIR}/docs/NOT-BUGS.md ${PROJECT_SOURCE_DIR}/docs/TRANSLATION.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing the files of the last install"
  VERBATIM)
