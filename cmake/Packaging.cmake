# Installation and the Debian package (cmake --build build --target package):
# ravik_<version>_amd64.deb with the three programs in /usr/bin, the data server's seed data in
# /usr/share/ravik/data, the desktop entry and the icon. Depends is computed from the programs'
# shared libraries by dpkg-shlibdeps.
include(GNUInstallDirs)

set(ravik_programs ravik-cli ravik-dataserver)
if(TARGET ravik)
  list(PREPEND ravik_programs ravik)
endif()
install(TARGETS ${ravik_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/server/data/areas.csv ${PROJECT_SOURCE_DIR}/server/data/statistics.csv
              ${PROJECT_SOURCE_DIR}/server/data/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/ravik/data)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ravik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ravik.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ravik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ravik")
set(CPACK_PACKAGE_CONTACT "Ravik <ravik@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Beslutsstöd för älgförvaltning: älgstammen, skattning och jaktsäsonger")
set(CPACK_PACKAGE_DESCRIPTION
    "Ravik modellerar en älgstam efter kön och ålder, skattar ett förvaltningsområdes stam från\n\
dess avskjutning och jägarnas observationer, och simulerar jaktsäsonger djur för djur.\n\
Paketet innehåller programmet ravik, kommandoradsprogrammet ravik-cli och dataservern\n\
ravik-dataserver med dess startdata.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Swedish texts of the toolkit's own dialogs; the fonts the window is drawn with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
