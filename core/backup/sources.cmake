# Backing up and restoring the board: the restore's journal and what a board is made of are portable;
# the archive and file moves are Win32.
target_sources(core_portable PRIVATE ${CMAKE_CURRENT_LIST_DIR}/restore_journal.cpp ${CMAKE_CURRENT_LIST_DIR}/board_files.cpp)
if(WIN32)
  target_sources(core_win PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/board_backup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/board_restore.cpp
  )
endif()
