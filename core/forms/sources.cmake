# The form layer: windows with named controls, their properties and events.
if(WIN32)
  target_sources(core_win PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/form.cpp
    ${CMAKE_CURRENT_LIST_DIR}/popup_menu.cpp
  )
  target_link_libraries(core_win PUBLIC comctl32)
endif()
