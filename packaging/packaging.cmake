# Installing Keyfox like any desktop program (cmake --install), and its Debian package
# (cpack -G DEB): the program, its data files, a menu entry, its icon (PNGs at the usual
# sizes and an SVG, all drawn by make_icon), AppStream metainfo and a manual page.

include(GNUInstallDirs)

# Where the project lives on the web and who maintains the package: set them when
# publishing (-DKEYFOX_HOMEPAGE=... -DKEYFOX_MAINTAINER="Name <address>"). Unset, the web
# addresses are left out of the metainfo, the manual page and the package. A Debian package
# must name a maintainer: unset, it names the one who builds it, from DEBFULLNAME and
# DEBEMAIL as Debian's tools do, or the user and host the build runs as.
set(KEYFOX_HOMEPAGE "" CACHE STRING "The project's web address")
set(KEYFOX_SCREENSHOTS_URL "" CACHE STRING
    "Where the metainfo's screenshots (docs/logo.png, docs/report.png) can be fetched")
set(KEYFOX_MAINTAINER "" CACHE STRING "Name and e-mail address of the package's maintainer")
# Earlier versions set these placeholders as defaults; a build folder may still hold them.
foreach(setting KEYFOX_HOMEPAGE KEYFOX_SCREENSHOTS_URL KEYFOX_MAINTAINER)
  if("${${setting}}" MATCHES "^https://github.com/keyfox/keyfox(/raw/main/docs)?$|c-seed-6d595940\\.example")
    message(STATUS "${setting}: the former placeholder is not used")
    set(${setting} "" CACHE STRING "" FORCE)
  endif()
endforeach()
set(keyfox_maintainer "${KEYFOX_MAINTAINER}")
if(keyfox_maintainer STREQUAL "")
  if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
    set(keyfox_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    execute_process(COMMAND id -un OUTPUT_VARIABLE keyfox_builder OUTPUT_STRIP_TRAILING_WHITESPACE)
    cmake_host_system_information(RESULT keyfox_build_host QUERY FQDN)
    set(keyfox_maintainer "${keyfox_builder} <${keyfox_builder}@${keyfox_build_host}>")
  endif()
endif()
# The lines that name the web addresses, empty when they are not set.
set(KEYFOX_METAINFO_URLS "")
# The copyright file's upstream lines: the project's maintainer and address, when set.
set(KEYFOX_COPYRIGHT_UPSTREAM "")
if(NOT KEYFOX_MAINTAINER STREQUAL "")
  set(KEYFOX_COPYRIGHT_UPSTREAM "Upstream-Contact: ${KEYFOX_MAINTAINER}\n")
endif()
set(KEYFOX_MAN_BUGS "Report problems to the maintainer of the package, ${keyfox_maintainer}.")
if(NOT KEYFOX_HOMEPAGE STREQUAL "")
  string(APPEND KEYFOX_METAINFO_URLS "  <url type=\"homepage\">${KEYFOX_HOMEPAGE}</url>\n"
                                     "  <url type=\"bugtracker\">${KEYFOX_HOMEPAGE}/issues</url>\n")
  string(APPEND KEYFOX_COPYRIGHT_UPSTREAM "Source: ${KEYFOX_HOMEPAGE}\n")
  set(KEYFOX_MAN_BUGS "Report problems on the issue tracker of the Keyfox project:\n.UR ${KEYFOX_HOMEPAGE}/issues\n.UE")
endif()
set(KEYFOX_METAINFO_SCREENSHOTS "")
if(NOT KEYFOX_SCREENSHOTS_URL STREQUAL "")
  file(READ packaging/metainfo-screenshots.xml.in KEYFOX_METAINFO_SCREENSHOTS)
  string(REPLACE "@KEYFOX_SCREENSHOTS_URL@" "${KEYFOX_SCREENSHOTS_URL}" KEYFOX_METAINFO_SCREENSHOTS
         "${KEYFOX_METAINFO_SCREENSHOTS}")
endif()
# This version's release, for the metainfo, the manual page and the Debian changelog.
set(KEYFOX_RELEASE_DATE 2026-12-14)
set(KEYFOX_RELEASE_DATE_RFC2822 "Mon, 14 Dec 2026 12:00:00 +0000")
set(KEYFOX_APP_ID io.github.keyfox.Keyfox)
set(KEYFOX_ICON_SIZES 16 22 24 32 48 64 128 256)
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

# The icon, drawn by make_icon at every size from the one design in platform/app_icon.
add_executable(make_icon tools/make_icon.cpp)
find_package(ZLIB REQUIRED)
target_link_libraries(make_icon PRIVATE keyfox_platform ZLIB::ZLIB)
set(icon_files)
foreach(size ${KEYFOX_ICON_SIZES})
  set(icon ${packaging_dir}/icons/${size}x${size}/${KEYFOX_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_dir}/icons/${size}x${size}
                     COMMAND make_icon png ${size} ${icon}
                     DEPENDS make_icon VERBATIM)
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
set(icon ${packaging_dir}/icons/scalable/${KEYFOX_APP_ID}.svg)
add_custom_command(OUTPUT ${icon}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_dir}/icons/scalable
                   COMMAND make_icon svg ${icon}
                   DEPENDS make_icon VERBATIM)
list(APPEND icon_files ${icon})
install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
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
set(CPACK_PACKAGE_CONTACT "${keyfox_maintainer}")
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
if(NOT KEYFOX_HOMEPAGE STREQUAL "")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KEYFOX_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
