# cmake --install BUILD --prefix PREFIX: the game as PREFIX/bin/qorv, its data tree (with the HTML
# manual the Help menu opens) as PREFIX/share/qorv, where the installed program looks for it, and the
# desktop entry with the icons at the places the desktop looks.
include(GNUInstallDirs)

install(TARGETS qorv_game RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop's icons are made inside the data tree by the content build; they go to the icon theme,
# not to the game's own folder.
install(DIRECTORY ${QORV_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/qorv
    PATTERN "icons" EXCLUDE
    PATTERN "*.part" EXCLUDE
    PATTERN ".made" EXCLUDE)
install(DIRECTORY ${QORV_DATA_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The entry starts the program by its installed path, which is known only when installing (--prefix).
install(CODE "
    set(QORV_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/qorv\")
    configure_file(\"${PROJECT_SOURCE_DIR}/cmake/qorv.desktop.in\" \"${CMAKE_BINARY_DIR}/install/qorv.desktop\" @ONLY)
")
install(FILES ${CMAKE_BINARY_DIR}/install/qorv.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
