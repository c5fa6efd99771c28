# `cpack -G DEB` in a build directory: one Debian package holding both programs and their
# manual pages, installed under /usr.
set(CPACK_PACKAGE_NAME sortbench)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "sortbench developers")
set(CPACK_PACKAGE_CONTACT "sortbench developers <sortbench@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "text-mode teaching programs about sorting: sortbench and movecount")
set(CPACK_PACKAGE_DESCRIPTION
    "sortbench is an interactive workbench that fills an array in five patterns,
lists it and times sorting methods; movecount counts the element moves of a
selection sort on ordered, reversed and random input. Both use the whole
terminal as an 80x25 PC text screen with Hungarian texts.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends: from the libraries the programs are linked with (needs dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
include(CPack)
