# How tests are added, labelled and skipped, for every tests/ folder.
#
# Labels: `unit` (GoogleTest cases and the corpus replays: `make check`),
# `script` (the shell tests), `soak`, and `slow` for whatever takes more than
# a few seconds (real-time play, whole builds). A shell test also carries the
# first word of its name (terminal, window, web, replay, ...) as a label.
#
# A test that cannot run here exits 77 after printing `skipped: REASON` as
# its last line; `make test` lists those reasons at its end.

# zorka_skipped_test(NAME REASON): a test that is always skipped, saying why;
# it stands for a suite whose needs this build lacks, so that the suite shows
# in the list of skipped ones instead of vanishing.
function(zorka_skipped_test name reason)
  string(REPLACE "'" "'\\''" quoted "${reason}")
  add_test(NAME ${name} COMMAND sh -c "echo 'skipped: ${quoted}'; exit 77")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS "${ARGN}")
endfunction()

# zorka_script_test(SCRIPT ARGS...): the shell test SCRIPT (tests/scripts/NAME.sh)
# as ctest entry script.NAME, run with ARGS. Lines of the script may say:
#   # Test labels: slow             more labels for it
#   # Test scenarios: one two ...   one ctest entry per scenario,
#                                   script.NAME.SCENARIO, given the scenario
#                                   as its last argument, so they run in parallel
#   # Test timeout: SECONDS         in place of the 300 s default
function(zorka_script_test script)
  get_filename_component(name ${script} NAME_WE)
  string(REGEX MATCH "^[^_]+" family ${name})
  file(STRINGS ${script} markers REGEX "^# Test (labels|scenarios|timeout): ")
  set(labels script ${family})
  set(scenarios)
  set(timeout 300)
  foreach(marker ${markers})
    string(REGEX REPLACE "^# Test (labels|scenarios|timeout): *" "" value "${marker}")
    separate_arguments(value UNIX_COMMAND "${value}")
    if(marker MATCHES "^# Test labels:")
      list(APPEND labels ${value})
    elseif(marker MATCHES "^# Test scenarios:")
      set(scenarios ${value})
    else()
      set(timeout ${value})
    endif()
  endforeach()
  if(NOT scenarios)
    add_test(NAME script.${name} COMMAND bash ${script} ${ARGN})
    set(tests script.${name})
  else()
    set(tests)
    foreach(scenario ${scenarios})
      add_test(NAME script.${name}.${scenario} COMMAND bash ${script} ${ARGN} ${scenario})
      list(APPEND tests script.${name}.${scenario})
    endforeach()
  endif()
  set_tests_properties(${tests} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT ${timeout} LABELS "${labels}")
endfunction()
