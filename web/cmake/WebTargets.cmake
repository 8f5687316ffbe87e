# The browser build's libraries: built by scripts/web-sysroot into KF_WEB_SYSROOT as static
# archives. Their own CMake files name only *-static targets (and emscripten's FindOpenAL none at
# all), so the targets the project links against are defined here.
set(KF_WEB_SYSROOT "${CMAKE_SOURCE_DIR}/build/web-sysroot" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${KF_WEB_SYSROOT}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${KF_WEB_SYSROOT}: run scripts/web-sysroot (make web does)")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${KF_WEB_SYSROOT}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${KF_WEB_SYSROOT}")

function(kf_web_library name archive)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${KF_WEB_SYSROOT}/lib/${archive}")
  target_include_directories(${name} INTERFACE "${KF_WEB_SYSROOT}/include" "${KF_WEB_SYSROOT}/include/SDL2")
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()

kf_web_library(SDL2::SDL2 libSDL2.a)
kf_web_library(kf_web_freetype libfreetype.a)
target_include_directories(kf_web_freetype INTERFACE "${KF_WEB_SYSROOT}/include/freetype2")
kf_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 kf_web_freetype)
kf_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)

# Sound is emscripten's own OpenAL on WebAudio.
add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)

# The browser build finds its one font at a fixed place in the preloaded files, not through fontconfig.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)

find_package(nlohmann_json CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)

# The C++ library's gaps (web/shim) and the save files' parse errors, which are caught. The
# browser's own exceptions (wasm): JavaScript ones would route every call that may throw through a
# JavaScript wrapper, a larger download and a slower frame.
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/web/shim/LibcxxGaps.h" -fwasm-exceptions
                    -Wno-deprecated-experimental-coroutine)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/shim")
add_link_options(-fwasm-exceptions)
