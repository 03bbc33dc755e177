# cmake -DCMD="prog;args" [-DINPUT=file] [-DFAIL=ON] [-DEXPECT=regex] [-DCREATES=file]
#       -P run_script.cmake
# Runs a headless script. It must pass (exit 0), or with FAIL exit 1: a crash or a start-up
# error is not the failure a script reports. EXPECT must match the output; CREATES must exist
# afterwards (it is removed first).
if(DEFINED CREATES)
  file(REMOVE ${CREATES})
endif()
set(input_args)
if(DEFINED INPUT)
  set(input_args INPUT_FILE ${INPUT})
endif()
execute_process(COMMAND ${CMD} ${input_args} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
message("${out}${err}")
if(FAIL)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "expected the script to fail with status 1, got ${rc}")
  endif()
elseif(NOT rc EQUAL 0)
  message(FATAL_ERROR "expected the script to pass, got status ${rc}")
endif()
if(DEFINED EXPECT AND NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "expected output matching '${EXPECT}'")
endif()
if(DEFINED CREATES AND NOT EXISTS ${CREATES})
  message(FATAL_ERROR "expected ${CREATES} to be written")
endif()
