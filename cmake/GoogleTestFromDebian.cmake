# GoogleTest is built from Debian's googletest sources for whichever compiler this tree uses.
set(gtest_disable_pthreads ${WIN32} CACHE BOOL "" FORCE)  # MinGW's win32 thread model has no pthreads
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
