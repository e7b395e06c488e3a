# cmake -DSOURCE=DIR -DOUT=FILE -P version.cmake
# Writes FILE with the version of the sources in DIR (git describe), or
# "unknown" outside a git checkout; FILE is only touched when the text changes.
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND git -C "${SOURCE}" describe --always --dirty --tags
  OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR version STREQUAL "")
  set(version "unknown")
endif()
file(CONFIGURE OUTPUT "${OUT}"
  CONTENT "#pragma once\ninline constexpr const char* formixVersion = \"@version@\";\n" @ONLY)
