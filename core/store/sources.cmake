# The effect store: the records and their encoding are portable; the enciphered file is Win32 (CNG).
target_sources(core_portable PRIVATE
  store/stored_number.cpp
  store/effect_record.cpp
  store/record_codec.cpp
  store/record_table.cpp
)
if(WIN32)
  target_sources(core_win PRIVATE
    store/store_settings.cpp
    store/store_cipher.cpp
    store/store_key.cpp
    store/store_file.cpp
    store/effect_store.cpp
  )
  target_link_libraries(core_win PUBLIC bcrypt advapi32)
endif()
