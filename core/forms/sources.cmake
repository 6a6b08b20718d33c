# The form layer: windows with named controls, their properties and events.
if(WIN32)
  target_sources(core_win PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/form.cpp
    ${CMAKE_CURRENT_LIST_DIR}/popup_menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/modal_form.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/open_file_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp
  )
  target_link_libraries(core_win PUBLIC comctl32 comdlg32)
endif()
