# The web build's settings, included by the top CMakeLists.txt under Emscripten. The sounds are
# made by a native build (tools/web/build.sh) and packed from there with the scenes, pictures and
# font into the page's file system, where the game finds them at these paths.
set(BUDAYA_WEB_DEPS "" CACHE PATH "The SDL2 family built for wasm (tools/web/deps.sh)")
set(BUDAYA_WEB_FILES "" CACHE PATH "The files to pack, laid out as the page sees them")
if(NOT BUDAYA_WEB_DEPS OR NOT BUDAYA_WEB_FILES)
  message(FATAL_ERROR "the web build is configured by tools/web/build.sh")
endif()

set(BUDAYA_WEB_FONTS ${BUDAYA_FONT_DIR})  # copied above; packed from there
set(BUDAYA_ASSETS_DIR /assets)
set(BUDAYA_VOICE_DIR /voice)
set(BUDAYA_SOUND_DIR /sounds)
set(BUDAYA_FONT_DIR /fonts)

# nlohmann-json is headers only: the host's copy, alone, so no other host header is seen.
set(web_json ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_json})
file(CREATE_LINK /usr/include/nlohmann ${web_json}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${web_json})

# The sounds come from the native build; nothing is made here.
add_custom_target(budaya_assets)

# Exceptions are caught as on the desktop (a broken scene file says why). Coroutines come from
# std::experimental here (app/web/include/coroutine), which clang 14 says it will stop taking.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
# Nor does its library read floating-point numbers with from_chars (the included header does).
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)
add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/include/float_from_chars.h")
add_link_options(-fexceptions)
