# The Debian package (cpack -G DEB, run by scripts/package). Its Depends come from
# dpkg-shlibdeps over the executable and the desktop module, plus the fonts the texts are
# drawn in, which the game reads as files.

# The project names no maintainer and no licence of its own: a packager sets these (see the
# README). The defaults are placeholders Debian's tools accept (example.org is reserved
# and never delivers mail).
set(HOOKFALL_PACKAGE_MAINTAINER "The Hookfall developers <hookfall@example.org>" CACHE STRING
    "Maintainer field of the Debian package and its changelog: Name <address>")
# A build folder kept from before still holds the old default, which Debian's tools reject.
if(HOOKFALL_PACKAGE_MAINTAINER STREQUAL "The Hookfall developers <hookfall@localhost>")
  set_property(CACHE HOOKFALL_PACKAGE_MAINTAINER PROPERTY VALUE "The Hookfall developers <hookfall@example.org>")
endif()
set(HOOKFALL_COPYRIGHT "2026 The Hookfall developers" CACHE STRING
    "Copyright notice of the package's copyright file: years and holder")
set(HOOKFALL_LICENSE "LicenseRef-proprietary" CACHE STRING
    "Licence short name of the package's copyright file (a Debian short name such as GPL-3+)")
set(HOOKFALL_LICENSE_TEXT "All rights reserved by the Hookfall developers." CACHE STRING
    "Licence text of the package's copyright file (paragraphs separated by an empty line)")

# The copyright file in Debian's machine-readable format: the text's lines indented by one
# space, an empty line written as " .".
string(REPLACE "\n" ";" license_lines "${HOOKFALL_LICENSE_TEXT}")
set(HOOKFALL_LICENSE_TEXT_FORMATTED "")
foreach(line IN LISTS license_lines)
  if(line STREQUAL "")
    set(line ".")
  endif()
  string(APPEND HOOKFALL_LICENSE_TEXT_FORMATTED " ${line}\n")
endforeach()
string(STRIP "${HOOKFALL_LICENSE_TEXT_FORMATTED}" HOOKFALL_LICENSE_TEXT_FORMATTED)
set(HOOKFALL_LICENSE_TEXT_FORMATTED " ${HOOKFALL_LICENSE_TEXT_FORMATTED}")
configure_file(packaging/copyright.in ${HOOKFALL_SHARE_OUT}/doc/copyright @ONLY)
install(FILES ${HOOKFALL_SHARE_OUT}/doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The changelog of a native Debian package, one entry per release of the release notes,
# compressed as Debian wants it (best compression, no time stamp, so builds are identical).
set(weekdays Sun Mon Tue Wed Thu Fri Sat)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
set(changelog_text "")
foreach(release IN LISTS HOOKFALL_RELEASES)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${HOOKFALL_RELEASE_${release}_DATE}")
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  # Sakamoto's weekday of a Gregorian date (0 is Sunday).
  math(EXPR month_index "${month} - 1")
  list(GET month_offsets ${month_index} month_offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${month_offset} + ${day}) % 7")
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${month_index} month_name)
  if(day LESS 10)
    set(day "0${day}")
  endif()
  string(APPEND changelog_text "hookfall (${release}) unstable; urgency=medium\n\n"
         "${HOOKFALL_RELEASE_${release}_NOTES}\n"
         " -- ${HOOKFALL_PACKAGE_MAINTAINER}  ${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000\n\n")
endforeach()
string(REPLACE "<semicolon>" ";" changelog_text "${changelog_text}")
string(STRIP "${changelog_text}" changelog_text)
set(changelog ${HOOKFALL_SHARE_OUT}/doc/changelog)
# Written through a copy so that an unchanged text keeps its time and nothing is rebuilt.
file(WRITE ${changelog}.new "${changelog_text}\n")
configure_file(${changelog}.new ${changelog} COPYONLY)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND gzip -9nkf ${changelog}
  DEPENDS ${changelog}
  COMMENT "Compressing the package's changelog" VERBATIM)
add_custom_target(hookfall_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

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

if(HOOKFALL_TESTS)
  add_test(NAME PackageDocs COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/package_docs_test.sh
           ${CMAKE_CURRENT_BINARY_DIR} ${PROJECT_VERSION} ${HOOKFALL_PACKAGE_MAINTAINER}
           ${CMAKE_CURRENT_SOURCE_DIR}/packaging/release-notes.txt)
endif()
