# nlohmann-json (Debian's nlohmann-json3-dev, header only) reads and writes the JSON of every
# program. Each build takes its header from a folder of its own that links to nlohmann-json's
# folder alone: the Windows cross build and the WebAssembly build must not see the build
# machine's other headers in /usr/include. Targets use it through json_library.
find_path(PROGRAMMER_NLOHMANN_JSON_ROOT nlohmann/json.hpp
    PATHS /usr/include /usr/local/include
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT PROGRAMMER_NLOHMANN_JSON_ROOT)
    message(FATAL_ERROR "nlohmann-json not found (Debian: apt-get install nlohmann-json3-dev)")
endif()
set(PROGRAMMER_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${PROGRAMMER_JSON_INCLUDE})
file(CREATE_LINK ${PROGRAMMER_NLOHMANN_JSON_ROOT}/nlohmann ${PROGRAMMER_JSON_INCLUDE}/nlohmann
    SYMBOLIC)
add_library(json_library INTERFACE)
target_include_directories(json_library SYSTEM INTERFACE ${PROGRAMMER_JSON_INCLUDE})
