# Installing Keyfox like any desktop program (cmake --install), and its Debian package
# (cpack -G DEB): the program, its data files, a menu entry, an icon cut from the title
# screen as keyfox-sim renders it, AppStream metainfo and a manual page.

include(GNUInstallDirs)

# Where the project lives on the web, for the metainfo, the manual page and the package;
# set it to the real address when publishing.
set(KEYFOX_HOMEPAGE "https://github.com/keyfox/keyfox" CACHE STRING "The project's web address")
set(KEYFOX_SCREENSHOTS_URL "${KEYFOX_HOMEPAGE}/raw/main/docs" CACHE STRING
    "Where the metainfo's screenshots (docs/logo.png, docs/report.png) can be fetched")
set(KEYFOX_MAINTAINER "The Keyfox project <maintainers@users.noreply.c-seed-6d595940.example>" CACHE STRING
    "Name and e-mail address of the package's maintainer")
# This version's release, for the metainfo, the manual page and the Debian changelog.
set(KEYFOX_RELEASE_DATE 2026-12-14)
set(KEYFOX_RELEASE_DATE_RFC2822 "Mon, 14 Dec 2026 12:00:00 +0000")
set(KEYFOX_APP_ID io.github.keyfox.Keyfox)
set(KEYFOX_ICON_SIZES 256 128 64 48)
# The title and the key of the title screen, in its pixels: x, y, width, height.
set(KEYFOX_ICON_AREA 70 72 527 202)
set(KEYFOX_DATA_FILES data/Keyfox.doc data/Keyfox.tbl data/Keyfox.hlp data/Keyfox.asp)

set(packaging_dir ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/keyfox.desktop.in ${packaging_dir}/${KEYFOX_APP_ID}.desktop @ONLY)
configure_file(packaging/metainfo.xml.in ${packaging_dir}/${KEYFOX_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/copyright.in ${packaging_dir}/copyright @ONLY)
configure_file(packaging/keyfox.6.in ${packaging_dir}/keyfox.6 @ONLY)
configure_file(packaging/changelog.in ${packaging_dir}/changelog @ONLY)

# Manual page and changelog compressed as Debian wants them: best compression, no name
# or time stamp inside, so the same sources give the same bytes.
foreach(text keyfox.6 changelog)
  add_custom_command(OUTPUT ${packaging_dir}/${text}.gz
                     COMMAND gzip -9 -n -k -f ${packaging_dir}/${text}
                     DEPENDS ${packaging_dir}/${text} VERBATIM)
endforeach()

# The icon: the title screen rendered by keyfox-sim, cut and scaled by make_icon.
find_package(ZLIB REQUIRED)
add_executable(make_icon tools/make_icon.cpp)
target_link_libraries(make_icon PRIVATE ZLIB::ZLIB)
add_custom_command(OUTPUT ${packaging_dir}/title-screen.ppm
                   COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:keyfox-sim> -DDATA=${CMAKE_SOURCE_DIR}/data
                           -DOUT=${packaging_dir}/title-screen.ppm -P ${CMAKE_SOURCE_DIR}/packaging/render_logo.cmake
                   DEPENDS keyfox-sim packaging/render_logo.cmake ${KEYFOX_DATA_FILES} VERBATIM)
set(icon_files)
foreach(size ${KEYFOX_ICON_SIZES})
  set(icon ${packaging_dir}/icons/${size}x${size}/${KEYFOX_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_dir}/icons/${size}x${size}
                     COMMAND make_icon ${packaging_dir}/title-screen.ppm ${icon} ${size} ${KEYFOX_ICON_AREA}
                     DEPENDS make_icon ${packaging_dir}/title-screen.ppm VERBATIM)
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(keyfox_install_files ALL DEPENDS ${icon_files} ${packaging_dir}/keyfox.6.gz
                                                   ${packaging_dir}/changelog.gz)

# Its relocations resolved at start and then made read-only, as Debian's hardening asks.
target_link_options(keyfox PRIVATE LINKER:-z,now)
install(TARGETS keyfox RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KEYFOX_DATA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/keyfox)
install(FILES ${packaging_dir}/${KEYFOX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/${KEYFOX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_dir}/keyfox.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_dir}/copyright ${packaging_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/keyfox)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keyfox)
set(CPACK_PACKAGE_VENDOR "The Keyfox project")
set(CPACK_PACKAGE_CONTACT "${KEYFOX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Morse code trainer with lessons, copy tests and scores")
set(CPACK_PACKAGE_DESCRIPTION
    "Keyfox teaches you to receive and send Morse code by ear. It sends random
characters, words or procedure signals as tones and you type what you heard;
every group is marked right or wrong at once. There are 27 lessons, practice
characters of your own choice, 26 word lists and a send mode. Speed, tone and
the gap between characters can be changed at any moment, and every test is
scored and saved.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KEYFOX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
