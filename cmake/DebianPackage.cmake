# A Debian package of the installed files, made from the build tree with `cpack -G DEB`
# (tools/dev.sh deb). Dependencies come from the programs' libraries through dpkg-shlibdeps.

# Debian wants compressed manual pages and changelog, made reproducibly (no name or time in the gzip header).
set(deb_staging ${CMAKE_BINARY_DIR}/deb-staging)
file(MAKE_DIRECTORY ${deb_staging})
foreach(page quorvalen.1 quorvalen-cli.1)
    add_custom_command(OUTPUT ${deb_staging}/${page}.gz
        COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/data/man/${page} > ${deb_staging}/${page}.gz
        DEPENDS ${CMAKE_SOURCE_DIR}/data/man/${page} VERBATIM)
    list(APPEND deb_files ${deb_staging}/${page}.gz)
    install(FILES ${deb_staging}/${page}.gz DESTINATION share/man/man1)
endforeach()
add_custom_command(OUTPUT ${deb_staging}/changelog.gz
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/data/debian/changelog > ${deb_staging}/changelog.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/data/debian/changelog VERBATIM)
add_custom_target(quorvalen_package_files ALL DEPENDS ${deb_files} ${deb_staging}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/copyright DESTINATION share/doc/quorvalen)
install(FILES ${deb_staging}/changelog.gz DESTINATION share/doc/quorvalen)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvalen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Quorvalen developers <quorvalen@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal to-do manager for the Linux desktop")
# The synopsis is the summary; this is the text below it (one line each, without the leading space).
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Keeps named groups of to-do items with due times, priorities and reminders;
"
    "any item can sit on the desktop as a sticky note. Includes quorvalen-cli,
"
    "a command-line tool over the same account folders.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The desktop's look: GNOME's style and platform theme (file and colour dialogs), and the portal's.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "adwaita-qt6, qt6-gtk-platformtheme, qt6-xdgdesktopportal-platformtheme, libqt6svg6, hunspell-en-us")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "avahi-daemon, gnome-keyring")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
