# The remote control's portable core: HTTP requests and answers, the routes, the security rules,
# WebSocket and the JSON. The server's sockets and thread are Win32 (remote/).
target_sources(core_portable PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/http_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_response.cpp
  ${CMAKE_CURRENT_LIST_DIR}/api_routes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/request_guard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/websocket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/remote_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/remote_json.cpp
)
# nlohmann-json stays inside remote_json.cpp: no header of ours includes it.
target_link_libraries(core_portable PRIVATE nlohmann_json_headers)
