# The Debian package: `cpack -G DEB` in a Release build configured with -DBUILD_TESTING=OFF
# (scripts/package.sh). Its runtime dependencies are found from the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME programmer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${PROGRAMMER_VENDOR})
set(CPACK_PACKAGE_CONTACT ${PROGRAMMER_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for a small controller device")
# Lines of at most 79 characters, none starting with a dot (Debian's description rules).
set(CPACK_PACKAGE_DESCRIPTION
    "Программатор edits every parameter of a small controller device (four
inputs, four outputs driven to 0, 1 or Z, a real-time clock, five alarms) on
one window of ten pages, writes the settings into the device over a serial
port, each byte confirmed by its echo, reads them back, sets or checks the
device clock, and keeps the settings in 256-byte configuration files (.cff).

The package also holds programmer-cli, which does the same from scripts: it
converts settings between JSON and configuration files and reads, writes,
verifies and compares devices.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PROGRAMMER_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROGRAMMER_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's SQL drivers are plugins, which the library scan does not see: the device records
# (--records) need them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql")
# Russian (and other) texts of Qt's own dialog buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# Install directories with the usual modes, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
