# Installation as a desktop program: both programs, the desktop entry, the application icon in
# the hicolor theme, the MIME types, the AppStream metainfo and the man pages; and the Debian
# package (make package). Everything the programs read at run time is compiled in, so the
# installed tree needs nothing from the build tree.

include(GNUInstallDirs)

# Both programs report the project's version (--version).
add_library(cw_version INTERFACE)
target_compile_definitions(cw_version INTERFACE CRATEWRIGHT_VERSION="${PROJECT_VERSION}")
target_link_libraries(cratewright-cli PRIVATE cw_version)

# Trees without the desktop program (the thread-sanitizer and fuzz builds) install nothing.
if(NOT TARGET cratewright)
  return()
endif()
target_link_libraries(cratewright PRIVATE cw_version)

set(CRATEWRIGHT_APP_ID com.tessarine.cratewright)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)
set(desktop_files)

# The application icon, rendered from the window icon's drawing by our own vector tool.
set(app_icon_vec ${desktop_out}/cratewright.vec)
add_custom_command(OUTPUT ${app_icon_vec}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}
  COMMAND cw-vectool compile ${PROJECT_SOURCE_DIR}/assets/winicons/window.txt ${app_icon_vec}
  DEPENDS cw-vectool ${PROJECT_SOURCE_DIR}/assets/winicons/window.txt
  COMMENT "Compiling the application icon")
set(CRATEWRIGHT_ICON_SIZES 16 24 32 48 64 128 256)
foreach(size IN LISTS CRATEWRIGHT_ICON_SIZES)
  set(folder ${desktop_out}/icons/hicolor/${size}x${size}/apps)
  add_custom_command(OUTPUT ${folder}/cratewright.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND cw-vectool render ${app_icon_vec} ${size} ${folder}/cratewright.png
    DEPENDS cw-vectool ${app_icon_vec}
    COMMENT "Rendering the application icon at ${size} pixels")
  list(APPEND desktop_files ${folder}/cratewright.png)
endforeach()
set(folder ${desktop_out}/icons/hicolor/scalable/apps)
add_custom_command(OUTPUT ${folder}/cratewright.svg
  COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
  COMMAND cw-vectool svg ${app_icon_vec} ${folder}/cratewright.svg
  DEPENDS cw-vectool ${app_icon_vec}
  COMMENT "Writing the application icon as SVG")
list(APPEND desktop_files ${folder}/cratewright.svg)

# Texts that carry the version and the release date.
configure_file(${packaging}/${CRATEWRIGHT_APP_ID}.metainfo.xml.in
  ${desktop_out}/${CRATEWRIGHT_APP_ID}.metainfo.xml @ONLY)
foreach(program cratewright cratewright-cli)
  configure_file(${packaging}/man/${program}.1.in ${desktop_out}/man/${program}.1 @ONLY)
  # Debian keeps man pages compressed; -n leaves out the time stamp so builds are repeatable.
  add_custom_command(OUTPUT ${desktop_out}/man/${program}.1.gz
    COMMAND gzip -9 -n -f -k ${desktop_out}/man/${program}.1
    DEPENDS ${desktop_out}/man/${program}.1
    COMMENT "Compressing the man page of ${program}")
  list(APPEND desktop_files ${desktop_out}/man/${program}.1.gz)
endforeach()

add_custom_target(cw_desktop_files ALL DEPENDS ${desktop_files})

install(TARGETS cratewright cratewright-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging}/cratewright.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${desktop_out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${packaging}/cratewright-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME cratewright.xml)
install(FILES ${desktop_out}/${CRATEWRIGHT_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop_out}/man/cratewright.1.gz ${desktop_out}/man/cratewright-cli.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package. Its dependencies are computed from the installed binaries by
# dpkg-shlibdeps; the icon, MIME and desktop caches are refreshed by the triggers of the
# packages that own them, so the package needs no scripts of its own.
set(CRATEWRIGHT_MAINTAINER "Cratewright developers <cratewright@example.org>"
  CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cratewright)
set(CPACK_PACKAGE_VENDOR Cratewright)
set(CPACK_PACKAGE_CONTACT "${CRATEWRIGHT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pack content for Tessarine plug-ins into bank files")
# CPack puts the summary above this text.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Cratewright packs presets, samples (WAV, AIFF, AIFC, FLAC), wavetables and LFO, curve and\n"
  "remap files for the Tessarine family of audio plug-ins into one distributable bank file.\n"
  "Audio is re-encoded as peak-normalised 24-bit FLAC that keeps its loop and root-key data.\n"
  "The package holds the desktop program cratewright and the command-line tool\n"
  "cratewright-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
