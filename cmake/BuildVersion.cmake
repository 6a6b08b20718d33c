# The program's version: the project's version, and the short hash of the commit it is built from
# (read from git at configure time; "unknown" outside a git checkout). The version resource and
# --version take them from build_version.h; tools/package.sh from version.env.
find_package(Git QUIET)
set(SOUNDBOARD_COMMIT unknown)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=7 HEAD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE git_result ERROR_QUIET)
  if(git_result EQUAL 0 AND commit MATCHES "^[0-9a-f]+$")
    set(SOUNDBOARD_COMMIT ${commit})
  endif()
endif()
# Who ships it: the version resource, the installer and the uninstall entry name the same.
set(SOUNDBOARD_PRODUCT_NAME "澜汐音效软件")
set(SOUNDBOARD_PUBLISHER "澜汐工作室")
set(SOUNDBOARD_COPYRIGHT "© 2026 澜汐工作室")
# Written only when it changes, so that a configure on the same commit rebuilds nothing.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/build_version.h CONTENT [[
#pragma once
// Made by cmake/BuildVersion.cmake at configure time.
#define SOUNDBOARD_VERSION_TEXT "@PROJECT_VERSION@"
#define SOUNDBOARD_VERSION_NUMBERS @PROJECT_VERSION_MAJOR@, @PROJECT_VERSION_MINOR@, @PROJECT_VERSION_PATCH@, 0
#define SOUNDBOARD_COMMIT_TEXT "@SOUNDBOARD_COMMIT@"
#define SOUNDBOARD_FULL_VERSION_TEXT "@PROJECT_VERSION@ (@SOUNDBOARD_COMMIT@)"
#define SOUNDBOARD_PRODUCT_NAME_TEXT "@SOUNDBOARD_PRODUCT_NAME@"
#define SOUNDBOARD_PUBLISHER_TEXT "@SOUNDBOARD_PUBLISHER@"
#define SOUNDBOARD_COPYRIGHT_TEXT "@SOUNDBOARD_COPYRIGHT@"
]] @ONLY)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/version.env CONTENT "version=@PROJECT_VERSION@
commit=@SOUNDBOARD_COMMIT@
product_name=@SOUNDBOARD_PRODUCT_NAME@
publisher=@SOUNDBOARD_PUBLISHER@
copyright=@SOUNDBOARD_COPYRIGHT@
" @ONLY)
message(STATUS "LanxiSoundboard ${PROJECT_VERSION} (${SOUNDBOARD_COMMIT})")
