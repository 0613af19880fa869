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
