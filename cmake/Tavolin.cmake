# tavolin_program(NAME SOURCES... [LIBS ...]): one of the suite's programs,
# built into the main folder under its deliverable name.
function(tavolin_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TAVOLIN_MAIN_FOLDER}
    OUTPUT_NAME ${name})
  # Every program of the suite is installed with the main folder.
  set_property(GLOBAL APPEND PROPERTY TAVOLIN_PROGRAMS ${name})
endfunction()

# tavolin_suite_files(TARGET...): targets that write suite-wide files into the
# main folder (documents, tables, pictures), which the suite needs to start
# beside its programs.
function(tavolin_suite_files)
  set_property(GLOBAL APPEND PROPERTY TAVOLIN_SUITE_FILES ${ARGN})
endfunction()

# Adds every subfolder of the current source folder that has a CMakeLists.txt:
# one subfolder a program.
function(tavolin_add_program_folders)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${dirs})
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Precompiled headers: the standard library, Eigen and GoogleTest are parsed
# once a build instead of once a source. Two targets make them, tavolin_num
# for the suite's code and tavolin_testsupport for the tests (with
# GoogleTest); every other target of two sources or more that links Eigen
# reuses one of the two, so the flags that matter to a precompiled header
# are the same throughout (-Winvalid-pch turns a mismatch into an error).
# GCC 12 reports false array-bounds and string-overflow warnings inside the
# standard library's strings when it reads them from a precompiled header at
# -O2, as though they were the suite's own code; so the headers serve only
# the objects built at -Og: the whole sanitizer build, and the test drivers
# of the test command's ordinary build. The sources still include what they
# use: clang-tidy (scripts/lint.sh) reads them without the header.
set(TAVOLIN_PCH_STD <algorithm> <array> <cmath> <cstdint> <filesystem> <fstream> <functional> <limits>
    <map> <memory> <optional> <sstream> <string> <string_view> <utility> <vector>)

# Whether the target links Eigen, directly or through the suite's libraries.
function(tavolin_links_eigen target out)
  set(found OFF)
  set(todo ${target})
  set(seen)
  while(todo)
    list(POP_FRONT todo t)
    if(t STREQUAL "Eigen3::Eigen")
      set(found ON)
      break()
    endif()
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l ${links} ${interface})
      if(l AND NOT l MATCHES "-NOTFOUND$")
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Gives every target under dir that qualifies the precompiled header of its
# kind; code: ON where the suite's code is built at -Og, tests: the same for
# the test drivers (everything in tests/).
function(tavolin_precompile_folder dir code tests)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR t MATCHES "^(tavolin_num|tavolin_testsupport)$")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources n)
    tavolin_links_eigen(${t} eigen)
    if(n LESS 2 OR NOT eigen)
      continue()
    endif()
    get_target_property(source_dir ${t} SOURCE_DIR)
    get_target_property(links ${t} LINK_LIBRARIES)
    # A target that links Qt itself is built position-independent, as Qt
    # asks, and so needs a precompiled header of its own.
    if(source_dir MATCHES "^${PROJECT_SOURCE_DIR}/tests(/|$)")
      if(NOT tests OR NOT links MATCHES "tavolin_testsupport|GTest")
        continue()
      elseif(links MATCHES "Qt6::")
        target_precompile_headers(${t} PRIVATE ${TAVOLIN_PCH_STD} <Eigen/Dense> <gtest/gtest.h>)
      else()
        target_precompile_headers(${t} REUSE_FROM tavolin_testsupport)
      endif()
    elseif(code)
      if(links MATCHES "Qt6::")
        target_precompile_headers(${t} PRIVATE ${TAVOLIN_PCH_STD} <Eigen/Dense>)
      else()
        target_precompile_headers(${t} REUSE_FROM tavolin_num)
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    tavolin_precompile_folder(${sub} ${code} ${tests})
  endforeach()
endfunction()

function(tavolin_precompile)
  set(code OFF)
  set(tests OFF)
  if(TAVOLIN_PRECOMPILE)
    if(TAVOLIN_SANITIZE AND TAVOLIN_SANITIZE_OPT MATCHES "^-O[01g]$")
      set(code ON)
      set(tests ON)
    elseif(TAVOLIN_TEST_OPT MATCHES "^-O[01g]$")
      set(tests ON)
    endif()
  endif()
  if(code)
    target_precompile_headers(tavolin_num PRIVATE ${TAVOLIN_PCH_STD} <Eigen/Dense>)
  endif()
  if(tests AND TARGET tavolin_testsupport)
    target_link_libraries(tavolin_testsupport PUBLIC Eigen3::Eigen)
    target_precompile_headers(tavolin_testsupport PRIVATE ${TAVOLIN_PCH_STD} <Eigen/Dense> <gtest/gtest.h>)
  endif()
  if(code OR tests)
    tavolin_precompile_folder(${PROJECT_SOURCE_DIR} ${code} ${tests})
  endif()
endfunction()
