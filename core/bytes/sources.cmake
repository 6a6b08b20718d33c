# Bytes: byte order, and the hash and encoding the WebSocket handshake needs.
target_sources(core_portable PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sha1.cpp ${CMAKE_CURRENT_LIST_DIR}/base64.cpp)
