# The desktop install under test: the menu entry and the software-centre metadata pass the
# desktop's own validators, and the Debian package unpacks, starts headless from the unpacked
# prefix, installs and purges cleanly and passes lintian (install_check.sh, one test per part).
#
# Building the package is a whole Release build and packing it takes long: the target
# package_deb does both, and lints the result, as a build step (./dev test builds it before it
# runs the tests), so each test only looks at what was built.

# The build script itself, against stand-ins: its progress, its log, its clean temp folder.
add_test(NAME package_build_steps
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/build_package_test.sh ${CMAKE_CURRENT_LIST_DIR}/build_package.sh)
set_tests_properties(package_build_steps PROPERTIES LABELS package)

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
find_program(LINTIAN lintian)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(FILE_COMMAND file)

function(brivel_missing_tool name what)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "${what} is not installed")
  set_tests_properties(${name} PROPERTIES WILL_FAIL TRUE LABELS package)
endfunction()

if(DESKTOP_FILE_VALIDATE)
  add_test(NAME package_desktop_entry COMMAND ${DESKTOP_FILE_VALIDATE} ${BRIVEL_DESKTOP_FILE})
  # desktop-file-validate fails only on errors; its warnings and hints (an entry with no main
  # category lands in a catch-all corner of the menu) count here too.
  set_tests_properties(package_desktop_entry PROPERTIES LABELS package FAIL_REGULAR_EXPRESSION ": (error|warning|hint): ")
else()
  brivel_missing_tool(package_desktop_entry "desktop-file-validate (desktop-file-utils)")
endif()

if(APPSTREAMCLI)
  add_test(NAME package_metainfo COMMAND ${APPSTREAMCLI} validate --no-net --explain ${BRIVEL_METAINFO_FILE})
  set_tests_properties(package_metainfo PROPERTIES LABELS package)
else()
  brivel_missing_tool(package_metainfo "appstreamcli (appstream)")
endif()

if(BRIVEL_SANITIZE OR BRIVEL_FUZZ)
  # The package is a plain Release build whatever this build is: the default build checks it.
  add_custom_target(package_deb COMMAND ${CMAKE_COMMAND} -E echo "the default build packs and checks the package")
elseif(LINTIAN AND DPKG_SHLIBDEPS AND FILE_COMMAND AND APPSTREAMCLI AND DESKTOP_FILE_VALIDATE)
  set(BRIVEL_PACKAGE_WORK ${CMAKE_BINARY_DIR}/package-check CACHE PATH
      "The folder of the Release build the package tests look at (shared with ./dev package for arm64)")
  set(PACKAGE_WORK ${BRIVEL_PACKAGE_WORK})
  # A cross build's package is a cross build too, on the same folder of libraries; its programs
  # start under the emulator.
  set(package_options)
  set(package_emulator)
  if(CMAKE_CROSSCOMPILING)
    set(package_options -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DBRIVEL_SYSROOT=${BRIVEL_SYSROOT})
    if(CMAKE_CXX_COMPILER_LAUNCHER)
      list(APPEND package_options -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
    endif()
    set(package_emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  # The Release folder stays, so a later build only rebuilds what changed and packs again only then.
  include(ProcessorCount)
  ProcessorCount(PACKAGE_JOBS)
  if(PACKAGE_JOBS EQUAL 0)
    set(PACKAGE_JOBS 2)
  endif()
  add_custom_target(package_deb
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/build_package.sh ${CMAKE_SOURCE_DIR} ${PACKAGE_WORK} ${PACKAGE_JOBS} ${package_options}
    USES_TERMINAL VERBATIM)
  foreach(part contents start dpkg lintian icons)
    add_test(NAME package_${part} COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_check.sh ${PACKAGE_WORK} ${part} ${package_emulator})
    # With the PATH a normal user logs in with on Debian, which has no sbin folder, whoever runs
    # the suite.
    set_tests_properties(package_${part} PROPERTIES LABELS package
      ENVIRONMENT "PATH=/usr/local/bin:/usr/bin:/bin:/usr/games")
  endforeach()
else()
  brivel_missing_tool(package_install "lintian, dpkg-dev, file, appstream or desktop-file-utils")
  add_custom_target(package_deb COMMAND ${CMAKE_COMMAND} -E echo "no package: lintian, dpkg-dev, file, appstream or desktop-file-utils is missing")
endif()
