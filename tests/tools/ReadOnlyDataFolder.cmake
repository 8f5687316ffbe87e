# The game on a data folder it may not write, with a save already in it:
#   cmake -DGAME=kitefight -DSOURCE_DIR=tests -DWORK_DIR=dir -P ReadOnlyDataFolder.cmake
# It must keep running to the end of a level (tests/e2e/faults/read_only_data_folder.json), say once
# that it runs without saving (and log no error), and leave the saved files byte for byte as they were.
#
# Permissions stop no write of root's, so as root the game runs inside a new user namespace
# (unshare --user), where it has no rights over root's files; where that is not possible the test is
# skipped and says why.
foreach(var GAME SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ReadOnlyDataFolder.cmake needs -D${var}=...")
  endif()
endforeach()

set(data "${WORK_DIR}/data")
if(EXISTS "${WORK_DIR}")
  file(CHMOD_RECURSE "${WORK_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
  file(REMOVE_RECURSE "${WORK_DIR}")
endif()
file(MAKE_DIRECTORY "${data}")

set(record
    "{\"_unlockedKiteIds\":[\"Kite_Diagonal_Sprite\"],\"_unlockedReelIds\":[],\"_unlockedEnvironmentIds\":[],\"_unlockedLevels\":3,\"_musicVolume\":0.5,\"_sfxVolume\":0.25,\"_hasPrivacyPolicyConsent\":true,\"showTutorial\":false}")
file(WRITE "${data}/save.fash" "${record}")
file(WRITE "${data}/save.fash.bak" "${record}")
file(WRITE "${data}/analytics.jsonl" "{\"event\":\"earlier\"}\n")
file(GLOB saved RELATIVE "${data}" "${data}/*")
foreach(name ${saved})
  file(SHA256 "${data}/${name}" before_${name})
endforeach()

file(CHMOD "${data}/save.fash" "${data}/save.fash.bak" "${data}/analytics.jsonl"
     PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
file(CHMOD "${data}" PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Who runs the game: this user when the permissions stop it, else a user without root's rights.
set(prefix "")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  execute_process(COMMAND unshare --user -- test -w "${data}" RESULT_VARIABLE writable ERROR_VARIABLE why)
  if(writable STREQUAL "1")
    set(prefix unshare --user --)
  else()
    string(STRIP "${why}" why)
    message("SKIPPED: running as root, and no user namespace to run the game without root's rights (${why})")
    return()
  endif()
else()
  execute_process(COMMAND test -w "${data}" RESULT_VARIABLE writable)
  if(NOT writable STREQUAL "1")
    message("SKIPPED: this user writes through the folder's permissions")
    return()
  endif()
endif()

execute_process(
  COMMAND ${prefix} "${GAME}" --headless --seed 7 --data-dir "${data}" --scene Gameplay --level 0
          --script "${SOURCE_DIR}/e2e/faults/read_only_data_folder.json"
  WORKING_DIRECTORY "${WORK_DIR}"
  OUTPUT_VARIABLE output ECHO_OUTPUT_VARIABLE
  RESULT_VARIABLE status)

set(failures "")
if(NOT status STREQUAL "0")
  list(APPEND failures "the game did not run to the end of the script: status ${status}")
endif()
# Masked: a semicolon would split one match into two list elements.
string(REPLACE ";" "<semicolon>" output "${output}")
string(REGEX MATCHALL "\\[warning\\] The data folder [^\n]* cannot be written \\([^\n]*\\)<semicolon> this game runs without saving"
       said "${output}")
list(LENGTH said times)
if(NOT times EQUAL 1)
  list(APPEND failures "the game said ${times} times that it runs without saving (once expected)")
endif()
# Saying it once is enough: writes that then fail are no errors of the run.
string(REGEX MATCHALL "(^|\n)\\[error\\][^\n]*" errors "${output}")
foreach(line IN LISTS errors)
  string(STRIP "${line}" line)
  list(APPEND failures "an error line: ${line}")
endforeach()
file(GLOB after RELATIVE "${data}" "${data}/*")
if(NOT after STREQUAL saved)
  list(APPEND failures "the folder's files changed from '${saved}' to '${after}'")
endif()
foreach(name ${saved})
  if(EXISTS "${data}/${name}")
    file(SHA256 "${data}/${name}" now)
    if(NOT now STREQUAL before_${name})
      list(APPEND failures "${name} changed")
    endif()
  endif()
endforeach()

file(CHMOD "${data}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
if(failures)
  list(JOIN failures "\n  " shown)
  string(REPLACE "<semicolon>" ";" shown "${shown}")
  message(FATAL_ERROR "read-only data folder:\n  ${shown}")
endif()
