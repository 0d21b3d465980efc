# What `cmake --install` puts where: the programs, the assets the game reads (less the drawings'
# sources and notes), and what a desktop and a server need to know about them. Folders are
# installed whole, so files added to them later are installed without a change here.

set(CAMINS_HOMEPAGE "https://example.org/camins/" CACHE STRING
    "The project's web address; the AppStream screenshots are read from docs/screenshots under it")
set(CAMINS_SYSTEMD_UNIT_DIR "lib/systemd/system" CACHE PATH
    "Where the classroom server's systemd unit goes")
set(CAMINS_WEB_BUILD_DIR "" CACHE PATH
    "A web build of the game (scripts/build-web's build-web/www) to install and serve; empty for none")

install(TARGETS camins camins-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY assets/ DESTINATION ${CAMINS_DATA_DESTINATION}
        PATTERN "*.md" EXCLUDE
        PATTERN "*.svg" EXCLUDE
        PATTERN "icon" EXCLUDE)
# Pages served beside the content: the teacher studio's, and the web game when built.
install(DIRECTORY tools/studio/page/ DESTINATION ${CAMINS_DATA_DESTINATION}/studio)
if(CAMINS_WEB_BUILD_DIR)
  install(DIRECTORY ${CAMINS_WEB_BUILD_DIR}/ DESTINATION ${CAMINS_DATA_DESTINATION}/web)
  set(CAMINS_SERVE_WEB_ARGS " --web ${CMAKE_INSTALL_FULL_DATADIR}/camins/web")
else()
  set(CAMINS_SERVE_WEB_ARGS "")
endif()

install(DIRECTORY assets/icon/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES assets/icon/camins.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/org.example.Camins.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/org.example.Camins.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/org.example.Camins.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.example.Camins.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/man/camins.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/man/camins-tool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
configure_file(packaging/camins-serve.service.in ${CMAKE_BINARY_DIR}/packaging/camins-serve.service
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/camins-serve.service
        DESTINATION ${CAMINS_SYSTEMD_UNIT_DIR})
