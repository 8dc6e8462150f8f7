# The Debian package, built by `make package` (CPack's DEB generator).

set(LUMIVEX_DEB_NAME lumivex)
set(LUMIVEX_DEB_REVISION 1)
set(LUMIVEX_DEB_VERSION ${PROJECT_VERSION}-${LUMIVEX_DEB_REVISION})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${LUMIVEX_DEB_NAME})
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-character name generator")
set(CPACK_PACKAGE_DESCRIPTION
    "Lumivex helps choose two-character names for people, companies and trademarks.\n"
    "Type one Chinese character or one Latin word into each of nine boxes and\n"
    "press the start button: it lists all 81 ordered pairs to read through and\n"
    "pick from. The user interface is in Simplified Chinese.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${LUMIVEX_DEB_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvane <lumivex@orvane.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LUMIVEX_HOME_PAGE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries come from dpkg-shlibdeps. What the program loads at run time
# beyond them is in libqt6gui6, which that already names: the xcb platform
# plugin and the ico image plugin for the window icon. It loads no SVG, so it
# needs no Qt SVG package; Qt's own Chinese texts are compiled in. The UI asks
# for Song-style Simplified Chinese faces. The shortlist's file is read
# through Qt SQL's SQLite driver, a plugin that the libraries do not name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# The homophones' word list is read at run time where Debian installs it;
# without it the program shows no homophones.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-uming | fonts-noto-cjk, rime-data-terra-pinyin")

# The copyright file, the Debian changelog and lintian's overrides belong in
# the package only, so they form a component that a plain `cmake --install`
# leaves out.
set(LUMIVEX_DEB_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${LUMIVEX_DEB_NAME})
set(LUMIVEX_DEB_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
configure_file(debian/changelog.in changelog.Debian @ONLY)
lumivex_gzip(${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian ${LUMIVEX_DEB_CHANGELOG})
install(FILES debian/copyright ${LUMIVEX_DEB_CHANGELOG}
    DESTINATION ${LUMIVEX_DEB_DOCDIR}
    COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
    RENAME ${LUMIVEX_DEB_NAME}
    COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")

include(CPack)
