# The Debian package (cpack -G DEB, run by scripts/package). Its Depends come from
# dpkg-shlibdeps over the executable and the desktop module, plus the fonts the texts are
# drawn in, which the game reads as files.

set(HOOKFALL_PACKAGE_MAINTAINER "The Hookfall developers <hookfall@localhost>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hookfall)
set(CPACK_PACKAGE_VENDOR "The Hookfall developers")
set(CPACK_PACKAGE_CONTACT ${HOOKFALL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait arcade game: ${HOOKFALL_SUMMARY}")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Coloured balls fall through the play field; you catch them with a hook that"
    "drops while you hold its control, shove them towards it with a push bar, and"
    "spend the coins that catches earn on power-ups. Stones, fire balls, saw balls"
    "and winds make the higher levels harder. Played with the mouse, fingers or"
    "keys; progress is kept in the player's data folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The theme that owns the icon folders; every desktop has it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
