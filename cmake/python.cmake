# The Python module `zorka` (pybind11): built into build/python/zorka, so that
# PYTHONPATH=build/python finds it, and installed beside the interpreter's
# other packages. ZORKA_PYTHON: AUTO (built when pybind11 and the Python
# headers are found), ON or OFF.
set(ZORKA_PYTHON AUTO CACHE STRING "The Python module: AUTO, ON or OFF")
set_property(CACHE ZORKA_PYTHON PROPERTY STRINGS AUTO ON OFF)
if(ZORKA_PYTHON STREQUAL "OFF")
  message(STATUS "Python module: not built (ZORKA_PYTHON=OFF)")
  return()
endif()
if(ZORKA_FUZZ)
  message(STATUS "Python module: not built in the fuzz build")
  return()
endif()
if(NOT CMAKE_POSITION_INDEPENDENT_CODE)
  message(STATUS "Python module: not built (it needs CMAKE_POSITION_INDEPENDENT_CODE=ON)")
  return()
endif()

# The system's interpreter, the one Debian's numpy, pytest and pybind11 are
# for, unless told otherwise (-DPython_EXECUTABLE=...).
if(NOT DEFINED Python_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python_EXECUTABLE /usr/bin/python3)
endif()
set(PYBIND11_FINDPYTHON ON)
if(ZORKA_PYTHON STREQUAL "ON")
  find_package(pybind11 CONFIG REQUIRED)
else()
  find_package(pybind11 CONFIG QUIET)
endif()
if(NOT pybind11_FOUND OR NOT Python_Development.Module_FOUND)
  message(STATUS "Python module: not built (apt-get install pybind11-dev python3-dev)")
  return()
endif()
set(ZORKA_HAVE_PYTHON ON)

set(ZORKA_PYTHON_DIR ${PROJECT_BINARY_DIR}/python)
# NO_EXTRAS: the project's own flags (no link-time optimisation, which
# clang-tidy's reading of the compile commands does not understand).
pybind11_add_module(zorka_python MODULE NO_EXTRAS ${PROJECT_SOURCE_DIR}/python/zorka_module.cpp
                    ${PROJECT_SOURCE_DIR}/python/step_pool.cpp)
target_link_libraries(zorka_python PRIVATE zorka_session)
target_include_directories(zorka_python PRIVATE ${PROJECT_SOURCE_DIR}/python)
set_target_properties(zorka_python PROPERTIES OUTPUT_NAME _zorka LIBRARY_OUTPUT_DIRECTORY ${ZORKA_PYTHON_DIR}/zorka)
# The package's Python files beside the compiled part.
file(GLOB python_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/python/zorka/*.py)
foreach(file ${python_files})
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${ZORKA_PYTHON_DIR}/zorka/${name} COPYONLY)
endforeach()

# Installed where the interpreter looks for packages under the prefix:
# lib/pythonX.Y/dist-packages on Debian and Ubuntu, site-packages elsewhere.
if(Python_SITEARCH MATCHES "dist-packages")
  set(site dist-packages)
else()
  set(site site-packages)
endif()
# (lib/ itself: Python does not look in a multiarch lib/x86_64-linux-gnu.)
set(ZORKA_PYTHON_INSTALL_DIR lib/python${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}/${site}
    CACHE PATH "Where make install puts the Python package, under the prefix")
install(TARGETS zorka_python LIBRARY DESTINATION ${ZORKA_PYTHON_INSTALL_DIR}/zorka)
install(FILES ${python_files} DESTINATION ${ZORKA_PYTHON_INSTALL_DIR}/zorka)
message(STATUS "Python module: ${Python_EXECUTABLE} (${Python_VERSION}), installed in ${ZORKA_PYTHON_INSTALL_DIR}")

# pytest over the module, in `make test`.
if(ZORKA_TESTS)
  add_test(NAME python_module COMMAND ${Python_EXECUTABLE} -m pytest -q -p no:cacheprovider
                                      ${PROJECT_SOURCE_DIR}/tests/python)
  set(python_test_env
      "PYTHONPATH=${ZORKA_PYTHON_DIR};ZORKA_BINARY=$<TARGET_FILE:zorka>;ZORKA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  if(ZORKA_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The interpreter is not built with the sanitizers: their runtimes must
    # be loaded first. Python's own allocations are not ours to report.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so OUTPUT_VARIABLE asan OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so OUTPUT_VARIABLE ubsan OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND python_test_env "LD_PRELOAD=${asan} ${ubsan}" "ASAN_OPTIONS=detect_leaks=0")
  endif()
  set_tests_properties(python_module PROPERTIES TIMEOUT 300 ENVIRONMENT "${python_test_env}")
endif()
