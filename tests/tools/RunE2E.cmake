# Runs one end-to-end script through the headless runner and judges the run:
#   cmake -DGAME=kitefight -DSCRIPT=tests/e2e/NAME.json -DWORK_DIR=dir [-DARGS_FILE=NAME.args]
#         [-DEXPECT_ERRORS=NAME.expect-errors] [-DDATA_DIR=dir] [-DOUTPUT_FILE=NAME.output]
#         [-DSAVE_FILE=NAME.save] -P RunE2E.cmake
# The game keeps its data in WORK_DIR/data, started fresh, or holding only SAVE_FILE as its save file
# (one a player edited by hand, say), or in DATA_DIR as another run left it (a later launch on the
# same device). The run passes when the game exits 0 (or, with OUTPUT_FILE,
# when its output matches the pattern in that file and no step failed: for a script that the game
# ends itself) and its log has no `[error]` line that the script does not expect. A script expects an error line that one of its `until log` steps waits for, and any line
# holding a text listed in NAME.expect-errors (one text a line; empty lines and lines starting
# with # are skipped). The game's output is shown as it runs.
foreach(var GAME SCRIPT WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunE2E.cmake needs -D${var}=...")
  endif()
endforeach()

set(extra_args "")
if(ARGS_FILE AND EXISTS "${ARGS_FILE}")
  file(READ "${ARGS_FILE}" extra_text)
  string(STRIP "${extra_text}" extra_text)
  separate_arguments(extra_args UNIX_COMMAND "${extra_text}")
endif()

set(expected "")
file(READ "${SCRIPT}" script_text)
string(JSON steps ERROR_VARIABLE json_error LENGTH "${script_text}")
if(NOT json_error AND steps GREATER 0)
  math(EXPR last "${steps} - 1")
  foreach(i RANGE ${last})
    string(JSON text ERROR_VARIABLE no_log GET "${script_text}" ${i} until log)
    if(NOT no_log AND NOT text STREQUAL "")
      list(APPEND expected "${text}")
    endif()
  endforeach()
endif()
if(EXPECT_ERRORS AND EXISTS "${EXPECT_ERRORS}")
  file(STRINGS "${EXPECT_ERRORS}" listed)
  foreach(text IN LISTS listed)
    string(STRIP "${text}" text)
    if(NOT text STREQUAL "" AND NOT text MATCHES "^#")
      list(APPEND expected "${text}")
    endif()
  endforeach()
endif()

file(MAKE_DIRECTORY "${WORK_DIR}")
if(DATA_DIR)
  set(data_args --data-dir "${DATA_DIR}")
elseif(SAVE_FILE AND EXISTS "${SAVE_FILE}")
  file(REMOVE_RECURSE "${WORK_DIR}/data")
  file(MAKE_DIRECTORY "${WORK_DIR}/data")
  file(COPY_FILE "${SAVE_FILE}" "${WORK_DIR}/data/save.fash")
  set(data_args --data-dir "${WORK_DIR}/data")
else()
  set(data_args --data-dir "${WORK_DIR}/data" --fresh-data)
endif()
execute_process(
  COMMAND "${GAME}" --headless --seed 7 ${data_args} ${extra_args} --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK_DIR}"
  OUTPUT_VARIABLE output ECHO_OUTPUT_VARIABLE
  RESULT_VARIABLE status)

set(failures "")
if(OUTPUT_FILE AND EXISTS "${OUTPUT_FILE}")
  file(READ "${OUTPUT_FILE}" pattern)
  string(STRIP "${pattern}" pattern)
  if(NOT output MATCHES "${pattern}")
    list(APPEND failures "the output does not match '${pattern}'")
  endif()
  if(output MATCHES "script: step [0-9]+:")
    list(APPEND failures "a step failed")
  endif()
elseif(NOT status STREQUAL "0")
  list(APPEND failures "the game exited with status ${status}")
endif()
# One log line an element: semicolons would split a line into list elements, so they are masked.
string(REPLACE ";" "<semicolon>" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^\\[error\\]")
    continue()
  endif()
  set(known FALSE)
  foreach(text IN LISTS expected)
    string(FIND "${line}" "${text}" at)
    if(at GREATER_EQUAL 0)
      set(known TRUE)
      break()
    endif()
  endforeach()
  if(NOT known)
    list(APPEND failures "an error the script does not expect: ${line}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " shown)
  string(REPLACE "<semicolon>" ";" shown "${shown}")
  message(FATAL_ERROR "e2e script ${SCRIPT} failed:\n  ${shown}")
endif()
