# Libraries the application opens itself when first needed (see app/platform/runtime_library.h):
# built against their headers, not linked, and opened by their soname, read here from the
# library file so it always matches the installed package.
function(orvanta_runtime_library target library include_dirs soname_define)
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${library}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  string(REGEX MATCH "SONAME +([^ \n]+)" found "${dump}")
  if(NOT rc EQUAL 0 OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "Could not read the soname of ${library}")
  endif()
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES
                        INTERFACE_INCLUDE_DIRECTORIES "${include_dirs}"
                        INTERFACE_COMPILE_DEFINITIONS "${soname_define}=\"${CMAKE_MATCH_1}\"")
endfunction()
