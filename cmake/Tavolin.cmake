# tavolin_program(NAME SOURCES... [LIBS ...]): one of the suite's programs,
# built into the main folder under its deliverable name.
function(tavolin_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TAVOLIN_MAIN_FOLDER}
    OUTPUT_NAME ${name})
endfunction()
