# cmake -DSOURCE=DIR -DRELEASE=X.Y.Z -DOUT=FILE -P version.cmake
# Writes FILE with the release number and the revision of the sources in DIR
# (git describe), "unknown" outside a git checkout; FILE is only touched when
# the text changes, so that nothing is compiled again for nothing.
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND git -C "${SOURCE}" describe --always --dirty --tags
  OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR revision STREQUAL "")
  set(revision "unknown")
endif()
file(CONFIGURE OUTPUT "${OUT}"
  CONTENT "#pragma once\ninline constexpr const char* formixRelease = \"@RELEASE@\";\ninline constexpr const char* formixRevision = \"@revision@\";\n" @ONLY)
