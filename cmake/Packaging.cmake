# Installation and the Debian packages (cmake --build build --target package), in build/:
#   ravik_<version>_amd64.deb             the window and ravik-cli in /usr/bin, the desktop entry
#                                         and the icon, their manual pages and the bash completion
#                                         of ravik-cli. Depends on ravik-dataserver, whose program
#                                         the window and ravik-cli start themselves as the bundled
#                                         data server.
#   ravik-dataserver_<version>_amd64.deb  the data server on its own (no Qt, nothing of the
#                                         window): ravik-dataserver in /usr/bin with its manual
#                                         page, its seed data in /usr/share/ravik/data, and the
#                                         system service: the systemd unit (not enabled), its
#                                         options in /etc/default, its system user and its
#                                         database folder /var/lib/ravik-dataserver.
# Depends is computed from the programs' shared libraries by dpkg-shlibdeps. The maintainer is the
# setting RAVIK_MAINTAINER; the manual pages are made by help2man from the programs' --help.
include(GNUInstallDirs)

set(ravik_default_maintainer "Ravik <ravik@example.org>")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(ravik_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(RAVIK_MAINTAINER "${ravik_default_maintainer}" CACHE STRING
    "Maintainer of the Debian packages, \"Name <address>\" (default: DEBFULLNAME and DEBEMAIL, else a placeholder)")
# The date of this version's changelog entry, also the date of its manual pages.
set(RAVIK_RELEASE_DATE "Mon, 14 Dec 2026 00:00:00 +0000")
set(RAVIK_RELEASE_EPOCH 1797206400)

# Where Debian 12 keeps system units and bash completions, from their pkg-config files.
pkg_get_variable(RAVIK_SYSTEMD_UNIT_DIR systemd systemdsystemunitdir)
if(NOT RAVIK_SYSTEMD_UNIT_DIR)
  set(RAVIK_SYSTEMD_UNIT_DIR /lib/systemd/system)
endif()
pkg_get_variable(RAVIK_BASH_COMPLETION_DIR bash-completion completionsdir)
if(NOT RAVIK_BASH_COMPLETION_DIR)
  set(RAVIK_BASH_COMPLETION_DIR /usr/share/bash-completion/completions)
endif()

set(ravik_pkg ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${ravik_pkg})

# --- The programs and their data (package ravik; the data server and its seed data: package
# ravik-dataserver)
set(ravik_programs ravik-cli ravik-dataserver)
if(TARGET ravik)
  list(PREPEND ravik_programs ravik)
endif()
set(ravik_component_ravik ravik)
set(ravik_component_ravik-cli ravik)
set(ravik_component_ravik-dataserver dataserver)
foreach(program IN LISTS ravik_programs)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${ravik_component_${program}})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/server/data/areas.csv ${PROJECT_SOURCE_DIR}/server/data/statistics.csv
              ${PROJECT_SOURCE_DIR}/server/data/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/ravik/data COMPONENT dataserver)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ravik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT ravik)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ravik.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT ravik)

# The bash completion of ravik-cli, with the county codes of the seed data for --area.
file(STRINGS ${PROJECT_SOURCE_DIR}/server/data/areas.csv ravik_area_rows)
set(RAVIK_COUNTY_CODES "")
foreach(row IN LISTS ravik_area_rows)
  if(row MATCHES "^([0-9]+);")
    list(APPEND RAVIK_COUNTY_CODES ${CMAKE_MATCH_1})
  endif()
endforeach()
list(REMOVE_DUPLICATES RAVIK_COUNTY_CODES)
list(SORT RAVIK_COUNTY_CODES COMPARE NATURAL)
list(JOIN RAVIK_COUNTY_CODES " " RAVIK_COUNTY_CODES)
configure_file(${PROJECT_SOURCE_DIR}/packaging/ravik-cli.bash-completion.in ${ravik_pkg}/ravik-cli @ONLY)
install(FILES ${ravik_pkg}/ravik-cli DESTINATION ${RAVIK_BASH_COMPLETION_DIR} COMPONENT ravik)

# --- The manual pages: help2man runs each program's --help and --version, in a Swedish locale
# made in the build folder (so that its section names and the "Användning:" synopsis are Swedish),
# dated with this version's release, compressed as Debian wants them.
find_program(RAVIK_HELP2MAN help2man)
find_program(RAVIK_LOCALEDEF localedef)
find_program(RAVIK_GZIP gzip)
set(ravik_man_summary_ravik "beslutsstöd för älgförvaltning")
set(ravik_man_summary_ravik-cli "Ravik:s modell, jakter, områden och skattningar på kommandoraden")
set(ravik_man_summary_ravik-dataserver "Ravik:s dataserver för områdenas statistik och kalibreringar")
# A sanitizer build makes no package and no pages: help2man preloads a library of its own into the
# program it runs, and the address sanitizer refuses to start after another preloaded library.
if(RAVIK_SANITIZE)
  message(STATUS "Sanitizer build: no manual pages")
elseif(RAVIK_HELP2MAN AND RAVIK_LOCALEDEF AND RAVIK_GZIP)
  set(ravik_locale ${ravik_pkg}/locale)
  add_custom_command(OUTPUT ${ravik_locale}/sv_SE.UTF-8/LC_CTYPE
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ravik_locale}
    COMMAND ${RAVIK_LOCALEDEF} -i sv_SE -f UTF-8 ${ravik_locale}/sv_SE.UTF-8
    COMMENT "Making a Swedish locale for help2man"
    VERBATIM)
  set(ravik_man_pages "")
  foreach(program IN LISTS ravik_programs)
    set(page ${ravik_pkg}/man/${program}.1)
    set(extra "")
    set(extra_depends "")
    if(program STREQUAL "ravik-cli")
      # Every command's own --help as a section of the page.
      set(extra --include ${ravik_pkg}/man/ravik-cli-commands.h2m)
      set(extra_depends ${ravik_pkg}/man/ravik-cli-commands.h2m)
      add_custom_command(OUTPUT ${ravik_pkg}/man/ravik-cli-commands.h2m
        COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:ravik-cli> -DOUT=${ravik_pkg}/man/ravik-cli-commands.h2m
                -P ${PROJECT_SOURCE_DIR}/cmake/CliCommandsManual.cmake
        DEPENDS ravik-cli ${PROJECT_SOURCE_DIR}/cmake/CliCommandsManual.cmake
        VERBATIM)
    endif()
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ravik_pkg}/man
      COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${ravik_locale} SOURCE_DATE_EPOCH=${RAVIK_RELEASE_EPOCH}
              ${RAVIK_HELP2MAN} --no-info --locale=sv_SE.UTF-8 --name=${ravik_man_summary_${program}}
              ${extra} --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${RAVIK_GZIP} -9nf ${page}
      DEPENDS ${program} ${ravik_locale}/sv_SE.UTF-8/LC_CTYPE ${extra_depends}
      COMMENT "Making the manual page of ${program}"
      VERBATIM)
    list(APPEND ravik_man_pages ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${ravik_component_${program}})
  endforeach()
  add_custom_target(ravik_man_pages ALL DEPENDS ${ravik_man_pages})
else()
  message(WARNING "help2man, localedef or gzip is missing: the package gets no manual pages")
endif()

# --- The documentation every Debian package carries: its copyright file and its changelog.
set(ravik_doc_files "")
foreach(RAVIK_PACKAGE_NAME ravik ravik-dataserver)
  set(doc ${ravik_pkg}/doc/${RAVIK_PACKAGE_NAME})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${doc}/copyright @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${doc}/changelog @ONLY)
  add_custom_command(OUTPUT ${doc}/changelog.gz
    COMMAND ${RAVIK_GZIP} -9nkf ${doc}/changelog
    DEPENDS ${doc}/changelog
    VERBATIM)
  list(APPEND ravik_doc_files ${doc}/changelog.gz)
endforeach()
add_custom_target(ravik_package_docs ALL DEPENDS ${ravik_doc_files})
install(FILES ${ravik_pkg}/doc/ravik/copyright ${ravik_pkg}/doc/ravik/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ravik COMPONENT ravik)
install(FILES ${ravik_pkg}/doc/ravik-dataserver/copyright ${ravik_pkg}/doc/ravik-dataserver/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ravik-dataserver COMPONENT dataserver)

# --- The data server as a service (package ravik-dataserver)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/dataserver/ravik-dataserver.service
        DESTINATION ${RAVIK_SYSTEMD_UNIT_DIR} COMPONENT dataserver)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/dataserver/ravik-dataserver.default
        DESTINATION /etc/default RENAME ravik-dataserver COMPONENT dataserver)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ravik dataserver)
set(CPACK_PACKAGE_NAME ravik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ravik")
set(CPACK_PACKAGE_CONTACT "${RAVIK_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

# Descriptions: a synopsis under 80 characters, extended lines within 80 columns.
set(CPACK_DEBIAN_RAVIK_PACKAGE_NAME ravik)
set(CPACK_DEBIAN_RAVIK_DESCRIPTION
    "Beslutsstöd för älgförvaltning: älgstammen, skattning och jaktsäsonger
Ravik modellerar en älgstam efter kön och ålder, skattar ett
förvaltningsområdes stam från dess avskjutning och jägarnas
observationer, och simulerar jaktsäsonger djur för djur.
.
Paketet innehåller programmet ravik och kommandoradsprogrammet
ravik-cli; de startar dataservern ravik-dataserver (paketet
ravik-dataserver) själva när ingen svarar.")
# The Swedish texts of the toolkit's own dialogs; the fonts the window is drawn with (DejaVu Sans,
# and DejaVu Sans Condensed for the page tabs and the tables), the fonts of
# scripts/debian-packages.txt, which .ci/run checks against this line.
set(CPACK_DEBIAN_RAVIK_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_RAVIK_PACKAGE_SHLIBDEPS ON)
# The window and ravik-cli start the data server of the same version as their bundled server.
string(APPEND CPACK_DEBIAN_RAVIK_PACKAGE_DEPENDS ", ravik-dataserver (= ${PROJECT_VERSION})")

set(CPACK_DEBIAN_DATASERVER_PACKAGE_NAME ravik-dataserver)
set(CPACK_DEBIAN_DATASERVER_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_DATASERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_DATASERVER_DESCRIPTION
    "Ravik:s dataserver, med systemtjänst
Dataservern ravik-dataserver svarar Ravik-programmen med
förvaltningsområdenas statistik och inventeringar och sparar och prövar
de kalibreringar de laddar upp; paketet installeras utan skrivbordet.
Den kan köras som en systemd-tjänst med en egen systemanvändare,
databasen i /var/lib/ravik-dataserver och startdatan från
/usr/share/ravik/data, för en länsstyrelse eller en nationell server.
.
Tjänsten startas inte när paketet installeras: aktivera den med
systemctl enable --now ravik-dataserver. Alternativen finns i
/etc/default/ravik-dataserver.")
set(CPACK_DEBIAN_DATASERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_DATASERVER_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DATASERVER_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/dataserver/conffiles ${PROJECT_SOURCE_DIR}/packaging/dataserver/postinst
    ${PROJECT_SOURCE_DIR}/packaging/dataserver/prerm ${PROJECT_SOURCE_DIR}/packaging/dataserver/postrm)
set(CPACK_DEBIAN_DATASERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
