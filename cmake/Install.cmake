# Installing the game: the executable, the desktop module it loads, the desktop entry, icons
# painted by the game's own art, AppStream metadata with a screenshot, and the man page.
# The installed executable finds the module relative to itself, so the prefix can be chosen
# at install time (cmake --install --prefix) or moved afterwards.

include(GNUInstallDirs)

set(HOOKFALL_APP_ID org.hookfall.Hookfall)
set(HOOKFALL_SUMMARY "catch the falling balls with your hook")
include(cmake/ReleaseNotes.cmake)
set(HOOKFALL_MEDIA_URL "https://hookfall.example/media" CACHE STRING
    "Web folder where share/hookfall/screenshots is published (AppStream wants a web address)")
# Debian keeps its games in /usr/games, so scripts/package sets "games"; any other install
# keeps bin/.
set(HOOKFALL_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Folder of the executable under the prefix, relative to it (bin, or games for a Debian package)")
if(IS_ABSOLUTE "${HOOKFALL_INSTALL_BINDIR}")
  message(FATAL_ERROR "HOOKFALL_INSTALL_BINDIR must be relative to the prefix, not ${HOOKFALL_INSTALL_BINDIR}")
endif()
set(HOOKFALL_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/hookfall)
file(RELATIVE_PATH HOOKFALL_MODULE_DIR_FROM_BIN ${CMAKE_INSTALL_PREFIX}/${HOOKFALL_INSTALL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/hookfall)
set_property(SOURCE app/host/InstallLayout.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             HOOKFALL_MODULE_DIR_FROM_BIN="${HOOKFALL_MODULE_DIR_FROM_BIN}")

set(HOOKFALL_SHARE_OUT ${CMAKE_CURRENT_BINARY_DIR}/share)

# Icons in the hicolor theme's usual sizes, painted at build time.
add_library(hookfall_icon_painter STATIC app/icon/IconPainter.cpp)
target_compile_options(hookfall_icon_painter PRIVATE ${HOOKFALL_WARNINGS})
target_link_libraries(hookfall_icon_painter PUBLIC hookfall_desktop)
add_executable(hookfall_icons app/icon/PaintIconsMain.cpp)
target_compile_options(hookfall_icons PRIVATE ${HOOKFALL_WARNINGS})
target_link_libraries(hookfall_icons PRIVATE hookfall_icon_painter)
set(HOOKFALL_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(HOOKFALL_ICON_FILES)
foreach(size IN LISTS HOOKFALL_ICON_SIZES)
  list(APPEND HOOKFALL_ICON_FILES ${HOOKFALL_SHARE_OUT}/icons/hicolor/${size}x${size}/apps/hookfall.png)
endforeach()
add_custom_command(OUTPUT ${HOOKFALL_ICON_FILES}
  COMMAND hookfall_icons ${HOOKFALL_SHARE_OUT}/icons/hicolor hookfall ${HOOKFALL_ICON_SIZES}
  DEPENDS hookfall_icons
  COMMENT "Painting the application icons" VERBATIM)

# The AppStream screenshot: the bot playing a level, drawn by --screenshot.
set(HOOKFALL_SCREENSHOT ${HOOKFALL_SHARE_OUT}/hookfall/screenshots/gameplay.png)
set(screenshot_data ${CMAKE_CURRENT_BINARY_DIR}/screenshot-data)
add_custom_command(OUTPUT ${HOOKFALL_SCREENSHOT}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${screenshot_data}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${screenshot_data} ${HOOKFALL_SHARE_OUT}/hookfall/screenshots
  COMMAND hookfall --headless --autoplay --seed 7 --scene GamePlay --seconds 6
          --data-dir ${screenshot_data} --log ${screenshot_data}/log.txt --screenshot ${HOOKFALL_SCREENSHOT}
  DEPENDS hookfall hookfall_desktop_module
  COMMENT "Drawing the AppStream screenshot" VERBATIM)

# The man page is made from --help and --version, so the two cannot drift apart.
find_program(HELP2MAN help2man REQUIRED)
set(HOOKFALL_MAN_PAGE ${HOOKFALL_SHARE_OUT}/man/man6/hookfall.6)
add_custom_command(OUTPUT ${HOOKFALL_MAN_PAGE}.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HOOKFALL_SHARE_OUT}/man/man6
  COMMAND ${HELP2MAN} --no-info --section=6 --name=${HOOKFALL_SUMMARY}
          --include=${CMAKE_CURRENT_SOURCE_DIR}/packaging/hookfall.h2m --output=${HOOKFALL_MAN_PAGE}
          $<TARGET_FILE:hookfall>
  COMMAND gzip -9nf ${HOOKFALL_MAN_PAGE}
  DEPENDS hookfall ${CMAKE_CURRENT_SOURCE_DIR}/packaging/hookfall.h2m
  COMMENT "Writing the man page from --help" VERBATIM)

configure_file(packaging/hookfall.metainfo.xml.in ${HOOKFALL_SHARE_OUT}/metainfo/${HOOKFALL_APP_ID}.metainfo.xml
               @ONLY)
# bin/ is on every PATH; a games folder is not (root's and systemd's PATH lack /usr/games),
# so the entry then names the executable by its full path.
if(HOOKFALL_INSTALL_BINDIR STREQUAL CMAKE_INSTALL_BINDIR)
  set(HOOKFALL_DESKTOP_EXEC hookfall)
else()
  set(HOOKFALL_DESKTOP_EXEC ${CMAKE_INSTALL_PREFIX}/${HOOKFALL_INSTALL_BINDIR}/hookfall)
endif()
configure_file(packaging/hookfall.desktop.in ${HOOKFALL_SHARE_OUT}/applications/${HOOKFALL_APP_ID}.desktop @ONLY)

add_custom_target(hookfall_install_data ALL DEPENDS ${HOOKFALL_ICON_FILES} ${HOOKFALL_SCREENSHOT}
                                                    ${HOOKFALL_MAN_PAGE}.gz)

install(TARGETS hookfall RUNTIME DESTINATION ${HOOKFALL_INSTALL_BINDIR})
install(TARGETS hookfall_desktop_module LIBRARY DESTINATION ${HOOKFALL_MODULE_INSTALL_DIR})
install(FILES ${HOOKFALL_SHARE_OUT}/applications/${HOOKFALL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${HOOKFALL_SHARE_OUT}/metainfo/${HOOKFALL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${HOOKFALL_SHARE_OUT}/icons DESTINATION ${CMAKE_INSTALL_DATADIR})
install(FILES ${HOOKFALL_SCREENSHOT} DESTINATION ${CMAKE_INSTALL_DATADIR}/hookfall/screenshots)
install(FILES ${HOOKFALL_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(HOOKFALL_TESTS)
  if(TARGET hookfall_desktop_tests)
    target_link_libraries(hookfall_desktop_tests PRIVATE hookfall_icon_painter)
  endif()
  # Installs into a temporary prefix, moves it, and plays the installed game there.
  add_test(NAME InstalledGame COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/installed_game_test.sh
           ${CMAKE_CURRENT_BINARY_DIR} ${HOOKFALL_APP_ID})
  set_tests_properties(InstalledGame PROPERTIES TIMEOUT 300)
endif()
