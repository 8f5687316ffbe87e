# Checks the include rules between the layers, so they hold in the code and not only on paper:
#   engine/ (outside backends/) includes no game/, app/ or backend header, and no SDL or OpenAL header;
#   engine/backends/ includes no game/ or app/ header;
#   game/ includes no app/ or backend header, and no SDL or OpenAL header.
# Run as: cmake -DROOT=<source dir> -P CheckLayers.cmake. Prints every breach and fails on any.
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers.cmake needs -DROOT=<source dir>")
endif()

set(platform_headers "^(SDL|SDL2/|AL/|al\\.h|alc\\.h|efx\\.h)")
set(breaches 0)

# check(folder exclude-regex forbidden-regex what)
function(check folder exclude forbidden what)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    if(exclude AND source MATCHES "${exclude}")
      continue()
    endif()
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
      if(header MATCHES "${forbidden}")
        message("${source} includes ${header}: ${what}")
        math(EXPR count "${breaches} + 1")
        set(breaches ${count} PARENT_SCOPE)
        set(breaches ${count})
      endif()
    endforeach()
  endforeach()
endfunction()

check(engine "^engine/backends/" "^(game|app)/|^engine/backends/|${platform_headers}"
      "the engine core knows neither the game, the app nor a backend")
check(engine/backends "" "^(game|app)/" "a backend serves the engine, not the game")
check(game "" "^app/|^engine/backends/|${platform_headers}" "the game reaches the platform only through the engine")

if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} include(s) break the layer rules")
endif()
message(STATUS "layer rules hold")
