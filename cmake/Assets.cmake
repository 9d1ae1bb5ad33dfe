# Builds the install folder next to the programs: the asset sheets at both scales from the one
# source of vector art, the splash and the catalogues. The face is the system's (fonts-noto-cjk).

# The asset tools are programs of this build: in a cross build they run under the emulator.
set(BRIVEL_RUN_BUILT)
if(CMAKE_CROSSCOMPILING)
  set(BRIVEL_RUN_BUILT ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()

add_executable(sheetgen tools/sheetgen/main.cpp tools/sheetgen/SheetCompiler.cpp
  src/display/assets/RawTexture.cpp src/base/RuntimeFolder.cpp)
target_include_directories(sheetgen PRIVATE src)
target_compile_options(sheetgen PRIVATE ${BRIVEL_WARNINGS})
target_link_libraries(sheetgen PRIVATE Qt6::Gui Qt6::Svg PkgConfig::ZSTD)
set_target_properties(sheetgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

file(GLOB_RECURSE BRIVEL_ART CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/ui/art/*.svg)
file(GLOB_RECURSE BRIVEL_SYMBOLS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/ui/symbols/*.json)
set(SHEET_STAMP ${CMAKE_BINARY_DIR}/sheet.stamp)
add_custom_command(
  OUTPUT ${SHEET_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          ${BRIVEL_RUN_BUILT} $<TARGET_FILE:sheetgen> ${CMAKE_SOURCE_DIR}/assets/ui ${BRIVEL_ASSET_DIR}/images
  COMMAND ${CMAKE_COMMAND} -E touch ${SHEET_STAMP}
  DEPENDS sheetgen ${BRIVEL_ART} ${BRIVEL_SYMBOLS}
  COMMENT "Building the UI asset sheets at scales 1 and 2"
  VERBATIM)

# Catalogues: each language's fragments (one per subsystem) are joined into one .po file.
file(GLOB BRIVEL_LANG_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/assets/locale/*)
set(CATALOGUES)
foreach(dir IN LISTS BRIVEL_LANG_DIRS)
  if(IS_DIRECTORY ${dir})
    get_filename_component(lang ${dir} NAME)
    file(GLOB fragments CONFIGURE_DEPENDS ${dir}/*.po)
    set(out ${BRIVEL_ASSET_DIR}/locale/${lang}.po)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DDIR=${dir} -P ${CMAKE_SOURCE_DIR}/cmake/JoinCatalogue.cmake
      DEPENDS ${fragments} ${CMAKE_SOURCE_DIR}/cmake/JoinCatalogue.cmake
      COMMENT "Joining the ${lang} catalogue"
      VERBATIM)
    list(APPEND CATALOGUES ${out})
  endif()
endforeach()
set(LANG_LIST ${BRIVEL_ASSET_DIR}/locale/lang_list.txt)
add_custom_command(
  OUTPUT ${LANG_LIST}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/locale/lang_list.txt ${LANG_LIST}
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/locale/lang_list.txt
  VERBATIM)

# The install file of settings (the maker's web address, ...).
set(SETTINGS_FILE ${BRIVEL_ASSET_DIR}/settings.xml)
add_custom_command(
  OUTPUT ${SETTINGS_FILE}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/settings.xml ${SETTINGS_FILE}
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/settings.xml
  VERBATIM)

# Build folders from before the app used the system's face still hold a copy of it, which must
# not go into the package.
file(REMOVE_RECURSE ${BRIVEL_ASSET_DIR}/fonts)

add_custom_target(brivel_assets ALL DEPENDS ${SHEET_STAMP} ${CATALOGUES} ${LANG_LIST} ${SETTINGS_FILE})
