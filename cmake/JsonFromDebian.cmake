# nlohmann-json from Debian's nlohmann-json3-dev, header-only. The cross builds must not see the rest
# of the system's include folder, so the build tree gets a folder holding only a link to it.
find_path(NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_json_include ${CMAKE_BINARY_DIR}/third_party/json)
file(MAKE_DIRECTORY ${_json_include})
file(CREATE_LINK ${NLOHMANN_JSON_DIR}/nlohmann ${_json_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE ${_json_include})
