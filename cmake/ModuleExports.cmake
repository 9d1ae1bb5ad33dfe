# Writes the dynamic list of the symbols a module takes from the program that loads it: the
# module's undefined symbols without a library version (those the system's libraries give carry
# one). Run as: cmake -DNM=<nm> -DMODULE=<module> -DOUT=<list> -P ModuleExports.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list the symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(list "{\n")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line MATCHES "^U +([^ @]+)$")
    string(APPEND list "  ${CMAKE_MATCH_1};\n")
  endif()
endforeach()
string(APPEND list "};\n")
# Unchanged lists leave the file alone, so the program is not linked again for nothing.
if(EXISTS ${OUT})
  file(READ ${OUT} before)
endif()
if(NOT before STREQUAL list)
  file(WRITE ${OUT} "${list}")
endif()
