# The desktop install: the program in bin, its modules in lib/<arch>/brivel-ble-tool, the
# asset folder under share/brivel-ble-tool, a menu entry in Education with the app's icon,
# software-centre metadata, the copyright, changelog and manual page, packed by CPack into a
# Debian package (./dev package).
#
# Every build writes the menu entry and the metadata; the install rules and the package belong to
# BRIVEL_PACKAGE builds, whose program is named brivel-ble-tool.

set(BRIVEL_APP_ID com.brivel_robotics.BleTool)
set(BRIVEL_PACKAGE_NAME brivel-ble-tool)
set(BRIVEL_MAINTAINER "Brivel <support@brivel-robotics.com>")
# The day this version is released: move it on together with the version in project().
set(BRIVEL_RELEASE_DATE 2026-12-24)
set(BRIVEL_RELEASE_DATE_RFC2822 "Thu, 24 Dec 2026 12:00:00 +0000")

set(PACKAGING_SRC ${CMAKE_SOURCE_DIR}/packaging)
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(BRIVEL_DESKTOP_FILE ${PACKAGING_OUT}/${BRIVEL_APP_ID}.desktop)
set(BRIVEL_METAINFO_FILE ${PACKAGING_OUT}/${BRIVEL_APP_ID}.metainfo.xml)
configure_file(${PACKAGING_SRC}/${BRIVEL_APP_ID}.desktop ${BRIVEL_DESKTOP_FILE} COPYONLY)
configure_file(${PACKAGING_SRC}/${BRIVEL_APP_ID}.metainfo.xml.in ${BRIVEL_METAINFO_FILE} @ONLY)

if(NOT BRIVEL_PACKAGE)
  # The suite validates these and builds, unpacks and starts the package in a folder of its own.
  include(${CMAKE_SOURCE_DIR}/tests/package/PackageTests.cmake)
  return()
endif()

# The installed program looks for its assets at ../share/brivel-ble-tool: bin and share stay
# siblings under the prefix.
set(BRIVEL_INSTALL_BIN bin)
set(BRIVEL_INSTALL_DATA share)
set(BRIVEL_INSTALL_SHARE ${BRIVEL_INSTALL_DATA}/${BRIVEL_PACKAGE_NAME})

# --- the icon at the theme's sizes, from one SVG ---------------------------------------------
add_executable(iconrender tools/iconrender/main.cpp src/base/RuntimeFolder.cpp)
target_include_directories(iconrender PRIVATE src)
target_compile_options(iconrender PRIVATE ${BRIVEL_WARNINGS})
target_link_libraries(iconrender PRIVATE Qt6::Gui Qt6::Svg)
set_target_properties(iconrender PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(ICON_SVG ${PACKAGING_SRC}/${BRIVEL_APP_ID}.svg)
set(ICON_THEME ${PACKAGING_OUT}/icons)
set(ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(ICON_STAMP ${PACKAGING_OUT}/icons.stamp)
add_custom_command(
  OUTPUT ${ICON_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ICON_THEME}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${BRIVEL_RUN_BUILT} $<TARGET_FILE:iconrender> ${ICON_SVG} ${ICON_THEME} ${ICON_SIZES}
  COMMAND ${CMAKE_COMMAND} -E touch ${ICON_STAMP}
  DEPENDS iconrender ${ICON_SVG}
  COMMENT "Rendering the app icon at ${ICON_SIZES}"
  VERBATIM)
add_custom_target(brivel_icons ALL DEPENDS ${ICON_STAMP})

# --- the module check: not installed; the package check runs it beside the unpacked program ---
add_executable(moduleprobe tools/moduleprobe/main.cpp)
target_compile_options(moduleprobe PRIVATE ${BRIVEL_WARNINGS})
target_link_libraries(moduleprobe PRIVATE brivel_display)
set_target_properties(moduleprobe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# --- documents: Debian wants them compressed with gzip -9n (no name, no time stamp) ----------
find_program(GZIP gzip REQUIRED)
configure_file(${PACKAGING_SRC}/changelog.in ${PACKAGING_OUT}/changelog @ONLY)
set(MANUAL_PAGES ${BRIVEL_PACKAGE_NAME}.1 brivel-project.1)
foreach(page ${MANUAL_PAGES})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PACKAGING_SRC}/${page})
endforeach()
foreach(doc changelog ${MANUAL_PAGES})
  if(doc STREQUAL "changelog")
    set(in ${PACKAGING_OUT}/changelog)
  else()
    set(in ${PACKAGING_SRC}/${doc})
  endif()
  execute_process(COMMAND ${GZIP} -9n -c ${in} OUTPUT_FILE ${PACKAGING_OUT}/${doc}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# --- install rules ---------------------------------------------------------------------------
install(TARGETS BrivelBleTool RUNTIME DESTINATION ${BRIVEL_INSTALL_BIN})
# The radio and sensors modules, in the package's private folder, where the program looks for
# them beside its bin.
install(TARGETS brivel_radio_module brivel_sensors_module LIBRARY DESTINATION ${BRIVEL_MODULE_INSTALL_DIR})
if(TARGET brivel-project)
  install(TARGETS brivel-project RUNTIME DESTINATION ${BRIVEL_INSTALL_BIN})
endif()
# Whatever the asset build puts in the asset folder goes along, whatever its files are called.
install(DIRECTORY ${BRIVEL_ASSET_DIR}/ DESTINATION ${BRIVEL_INSTALL_SHARE}/assets)
install(FILES ${BRIVEL_DESKTOP_FILE} DESTINATION ${BRIVEL_INSTALL_DATA}/applications)
install(FILES ${BRIVEL_METAINFO_FILE} DESTINATION ${BRIVEL_INSTALL_DATA}/metainfo)
install(DIRECTORY ${ICON_THEME}/ DESTINATION ${BRIVEL_INSTALL_DATA}/icons/hicolor)
install(FILES ${ICON_SVG} DESTINATION ${BRIVEL_INSTALL_DATA}/icons/hicolor/scalable/apps)
install(FILES ${PACKAGING_SRC}/copyright ${PACKAGING_OUT}/changelog.gz
        DESTINATION ${BRIVEL_INSTALL_DATA}/doc/${BRIVEL_PACKAGE_NAME})
install(FILES ${PACKAGING_OUT}/${BRIVEL_PACKAGE_NAME}.1.gz DESTINATION ${BRIVEL_INSTALL_DATA}/man/man1)
if(TARGET brivel-project)
  install(FILES ${PACKAGING_OUT}/brivel-project.1.gz DESTINATION ${BRIVEL_INSTALL_DATA}/man/man1)
endif()

# --- the Debian package ----------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${BRIVEL_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Brivel)
set(CPACK_PACKAGE_CONTACT ${BRIVEL_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drive educational robot kits over Bluetooth Low Energy")
set(CPACK_PACKAGE_DESCRIPTION
    "A landscape touch app for the Tarvik, Wendal, Pimlo, Gosmer and Quillet robot
kits: live remote control with a joystick, pages of do-it-yourself message
buttons and block programs that run on the robot. Without a Bluetooth adapter
it talks to a virtual robot of each model.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.brivel-robotics.com/)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# No debug symbols ship: the Release program is stripped.
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps lists the libraries the programs link; the rest is what Qt loads at run time,
# which no linker sees: the SQLite driver of the project store (QSQLITE) and the desktop's
# window-system plugin (xcb; libqt6gui6 brings only offscreen and the like), and the face every
# text is set in, Noto Sans CJK, which fontconfig finds. The art is drawn before it ships, so no
# SVG plugin is needed.
# The radio is reached through BlueZ (without it the app drives its virtual robots), a tablet's
# tilt sensor through iio-sensor-proxy.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, fonts-noto-cjk")
# Qt's on-screen keyboard, for touch screens whose session has none of its own: the plugin and
# the QML modules its panel is made of, which Debian packs apart from it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "bluez, qt6-virtualkeyboard-plugin, qml6-module-qtqml-workerscript, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qt-labs-folderlistmodel")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland, iio-sensor-proxy")
if(CMAKE_CROSSCOMPILING)
  # The package of a cross build carries the target's architecture, and dpkg-shlibdeps looks the
  # libraries up in the folder the build linked against, through that folder's own package
  # database, reading the programs with the target's objdump.
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${BRIVEL_DEBIAN_ARCH})
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
      ${CMAKE_SYSROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} ${CMAKE_SYSROOT}/lib/${CMAKE_LIBRARY_ARCHITECTURE})
  set(CROSS_PACK_SETTINGS ${CMAKE_BINARY_DIR}/CrossPackSettings.cmake)
  file(CONFIGURE OUTPUT ${CROSS_PACK_SETTINGS} CONTENT
       "set(ENV{DPKG_ADMINDIR} \"@CMAKE_SYSROOT@/var/lib/dpkg\")\nset(ENV{DEB_HOST_ARCH} \"@BRIVEL_DEBIAN_ARCH@\")\n" @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${CROSS_PACK_SETTINGS})
endif()
include(CPack)
