# The desktop install under test: the menu entry and the software-centre metadata pass the
# desktop's own validators, and the Debian package, built in its own Release folder, unpacks,
# starts headless from the unpacked prefix and passes lintian (install_check.sh).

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
elseif(LINTIAN AND DPKG_SHLIBDEPS AND FILE_COMMAND AND APPSTREAMCLI AND DESKTOP_FILE_VALIDATE)
  add_test(NAME package_install
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_check.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/package-check)
  # A whole Release build of the app: start it first, give it room, and count the two jobs it
  # builds with. The folder stays, so a later run only rebuilds what changed.
  set_tests_properties(package_install PROPERTIES LABELS package TIMEOUT 2400 PROCESSORS 2 COST 100000)
else()
  brivel_missing_tool(package_install "lintian, dpkg-dev, file, appstream or desktop-file-utils")
endif()
