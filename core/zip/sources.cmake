# The ZIP reader and writer: directory, checks, inflation and writing are portable; the extractor that
# writes files, and what a failed write means, are Win32.
target_sources(core_portable PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/zip_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zip_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zip_directory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entry_name.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_upcase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zip_inflate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zip_plan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zip_writer.cpp
)
target_link_libraries(core_portable PUBLIC z)  # the Windows trees link statically: no zlib1.dll to ship
if(WIN32)
  target_sources(core_win PRIVATE ${CMAKE_CURRENT_LIST_DIR}/extract_zip.cpp ${CMAKE_CURRENT_LIST_DIR}/write_failure.cpp)
endif()
