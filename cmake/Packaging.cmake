# Installation layout and the Debian package (cpack -G DEB in the build folder, or scripts/package.sh).
include(GNUInstallDirs)
set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(ZAVONTE_APP_ID org.zavonte.Zavonte)

install(TARGETS zavonte zavonte-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PACKAGING_DIR}/${ZAVONTE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_DIR}/${ZAVONTE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PACKAGING_DIR}/icons/${ZAVONTE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PACKAGING_DIR}/icons/${ZAVONTE_APP_ID}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ZAVONTE_APP_ID}.png)
endforeach()
# Debian keeps manual pages compressed.
set(MAN_PAGES)
foreach(page zavonte zavonte-cli)
    set(compressed ${CMAKE_BINARY_DIR}/${page}.1.gz)
    add_custom_command(OUTPUT ${compressed} COMMAND gzip -9nc ${PACKAGING_DIR}/${page}.1 > ${compressed}
                       DEPENDS ${PACKAGING_DIR}/${page}.1 VERBATIM)
    list(APPEND MAN_PAGES ${compressed})
endforeach()
add_custom_target(manpages ALL DEPENDS ${MAN_PAGES})
install(FILES ${MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zavonte)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zavonte)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zavonte")
set(CPACK_PACKAGE_CONTACT "Zavonte <zavonte@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "grades horárias semanais de escolas")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "grades horárias semanais de escolas\n Monta a grade horária de cada turma a partir dos cadastros da escola\n (turnos, cursos, disciplinas, séries, professores e turmas), mostra e imprime\n as grades das turmas e dos professores e as publica como páginas e calendários.\n Inclui zavonte-cli, para trabalhar no mesmo banco sem janelas.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# Libraries linked by the programs are found by dpkg-shlibdeps; what they load at run time is named here: the
# Firebird engine plugin that opens GRADE.FDB embedded, Qt's Brazilian Portuguese
# texts and the fonts the reports are laid out with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, qt6-translations-l10n, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-utils")
include(CPack)

# The desktop entry and the AppStream metadata pass their validators, when these are installed
# (desktop-file-utils, appstream: scripts/setup.sh --tests).
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
    add_test(NAME desktop_entry_valid COMMAND ${DESKTOP_FILE_VALIDATE} ${PACKAGING_DIR}/${ZAVONTE_APP_ID}.desktop)
    set_tests_properties(desktop_entry_valid PROPERTIES LABELS unit)
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    add_test(NAME appstream_metainfo_valid
             COMMAND ${APPSTREAMCLI} validate --no-net --explain ${PACKAGING_DIR}/${ZAVONTE_APP_ID}.metainfo.xml)
    set_tests_properties(appstream_metainfo_valid PROPERTIES LABELS unit)
endif()

# The package builds from the build tree and holds the programs, their files and their dependencies.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
    add_test(NAME package_contents COMMAND ${CMAKE_SOURCE_DIR}/scripts/check_package.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(package_contents PROPERTIES LABELS package RUN_SERIAL ON)
endif()
