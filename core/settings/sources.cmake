# settings.ini: the text and the typed settings are portable; the file beside the program is Win32.
target_sources(core_portable PRIVATE
  settings/ini_document.cpp
  settings/playback_settings.cpp
  settings/loudness_levels.cpp
  settings/ptt_settings.cpp
)
if(WIN32)
  target_sources(core_win PRIVATE settings/settings_file.cpp)
endif()
