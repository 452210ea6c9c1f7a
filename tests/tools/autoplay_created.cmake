# Runs the autoplayer with three created rulers: it must succeed and print their start's counts.
execute_process(COMMAND ${AUTOPLAY} --scenario ${SCENARIO} --seed ${SEED} --seasons ${SEASONS} --created-rulers 3
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the run failed (${result}):\n${output}${errors}")
endif()
string(REGEX MATCH "created rulers: nations 3, capitals 3[^\n]*" counts "${output}")
if(counts STREQUAL "")
  message(FATAL_ERROR "no counts of three created rulers:\n${output}")
endif()
message(STATUS "${counts}")
