# The browser build's page: build/web/ holds index.html, the game's kitefight.js (the glue inside)
# and kitefight.wasm, and its one font, kitefight-font.ttf, which the page fetches beside the code and
# the glue puts where the game looks for it (/fonts/DejaVuSans.ttf).
set(KF_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")

set(KF_WEB_FONT "${KF_WEB_OUT}/kitefight-font.ttf")
file(GLOB_RECURSE KF_WEB_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
     ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/app/*.cpp)
add_custom_command(
  OUTPUT "${KF_WEB_FONT}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${KF_WEB_OUT}"
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/web-font" "${KF_WEB_FONT}" "${CMAKE_SOURCE_DIR}/game"
          "${CMAKE_SOURCE_DIR}/engine" "${CMAKE_SOURCE_DIR}/app"
  DEPENDS "${CMAKE_SOURCE_DIR}/scripts/web-font" ${KF_WEB_TEXT_SOURCES}
  COMMENT "Cutting the font down to the game's characters"
  VERBATIM)
add_custom_target(kf_web_font DEPENDS "${KF_WEB_FONT}")

add_executable(kitefight app/WebMain.cpp)
target_link_libraries(kitefight PRIVATE kf_app kf_warnings)
add_dependencies(kitefight kf_web_font)
set_target_properties(kitefight PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KF_WEB_OUT}" SUFFIX ".js"
                      LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/glue.js;${CMAKE_SOURCE_DIR}/web/pixel-ratio.js")
target_link_options(kitefight PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2
  -lidbfs.js
  # The page makes the drawing context while the code downloads (index.html). The renderer uses
  # plain WebGL 1: switching every extension on would cost the start tens of milliseconds.
  -sGL_PREINITIALIZED_CONTEXT=1
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/glue.js"
  # The canvas's drawing buffer at most the reference frame's size.
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/pixel-ratio.js")

foreach(page index.html)
  configure_file(${CMAKE_SOURCE_DIR}/web/${page} ${KF_WEB_OUT}/${page} COPYONLY)
endforeach()

# The shims' own check, run under node by web/test/run.
add_executable(kf_web_shim_check web/test/ShimCheck.cpp)
target_link_libraries(kf_web_shim_check PRIVATE kf_warnings)
set_target_properties(kf_web_shim_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" SUFFIX ".js")
# One file: this toolchain loads a separate .wasm under node with fetch, which takes no file path.
target_link_options(kf_web_shim_check PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
