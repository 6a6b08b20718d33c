# Precompiled headers for the Windows trees: nearly every source parses windows.h, GDI+ and the
# standard library, which costs more than compiling the source itself. Two headers are compiled
# once per tree (one for the program, one with GoogleTest for the tests) and every C++ target
# reuses one of them. The native tree stays without them, so that a source that forgets an include
# still fails to build there.
#
# Only system and standard headers belong here, so that a change to the program's own headers never
# rebuilds them. They are named in angle brackets, not through a header of ours: CMake then writes
# no path of this tree into the file it precompiles, and the compiler cache serves a clone in any
# folder from the compilation of another.
set(windows_precompiled_headers
  <windows.h> <commctrl.h> <objidl.h> <shellapi.h> <gdiplus.h>
  <algorithm> <array> <atomic> <cstdint> <functional> <map> <memory> <mutex> <optional> <span>
  <string> <string_view> <unordered_map> <utility> <vector>)

function(soundboard_make_precompiled_headers)
  # Written only when it changes: a new time stamp would compile the headers, and link everything, again.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/precompiled_anchor.cpp CONTENT "// compiles the precompiled headers\n")
  add_library(windows_pch OBJECT ${CMAKE_BINARY_DIR}/precompiled_anchor.cpp)
  target_precompile_headers(windows_pch PRIVATE ${windows_precompiled_headers})
  if(TARGET GTest::gtest)
    add_library(windows_test_pch OBJECT ${CMAKE_BINARY_DIR}/precompiled_anchor.cpp)
    target_link_libraries(windows_test_pch PRIVATE GTest::gtest)
    target_precompile_headers(windows_test_pch PRIVATE ${windows_precompiled_headers} <gtest/gtest.h>)
  endif()
endfunction()

# Every target below `dir` whose sources are all C++ reuses the matching precompiled header.
function(soundboard_use_precompiled_headers dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(target MATCHES "^windows(_test)?_pch$" OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    string(FIND "${source_dir}" "${CMAKE_SOURCE_DIR}" in_tree)
    get_target_property(sources ${target} SOURCES)
    set(cxx_sources 0)
    set(c_sources 0)
    foreach(source ${sources})
      if(source MATCHES "\\.cpp$")
        math(EXPR cxx_sources "${cxx_sources} + 1")
      elseif(source MATCHES "\\.c$")
        math(EXPR c_sources "${c_sources} + 1")
      endif()
    endforeach()
    # Only our own targets, and only those of C++ alone (a C source cannot take a C++ header).
    if(NOT in_tree EQUAL 0 OR cxx_sources EQUAL 0 OR c_sources GREATER 0)
      continue()
    endif()
    # Compiled against the precompiled file, GCC 12 inlines the standard strings' copies in ways
    # that raise its known false bounds warnings (a std::string or std::wstring built from a short
    # literal "overflowing" its buffer), which the same sources compiled without the file do not
    # get. The native tree keeps these warnings for the portable code.
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(TARGET windows_test_pch AND links MATCHES "GTest::")
      target_precompile_headers(${target} REUSE_FROM windows_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM windows_pch)
    endif()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    soundboard_use_precompiled_headers(${child})
  endforeach()
endfunction()
