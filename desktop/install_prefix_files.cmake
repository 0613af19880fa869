# Run by "cmake --install" with CMAKE_INSTALL_PREFIX, TAVOLIN_INSTALL_MAIN_FOLDER
# and TAVOLIN_DESKTOP_TEMPLATE set.
set(main_folder "${CMAKE_INSTALL_PREFIX}/${TAVOLIN_INSTALL_MAIN_FOLDER}")
set(staged_main "$ENV{DESTDIR}${main_folder}")
set(staged_bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
set(staged_apps "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")

message(STATUS "Installing: ${staged_main}/TAVOLIN.SYS")
file(WRITE "${staged_main}/TAVOLIN.SYS" "\"${main_folder}\"\r\n")

# The main program for the command line: a link, so that the program still
# finds its main folder beside its own file.
file(MAKE_DIRECTORY "${staged_bin}")
file(RELATIVE_PATH target "${CMAKE_INSTALL_PREFIX}/bin" "${main_folder}/TAVOLIN")
message(STATUS "Installing: ${staged_bin}/tavolin")
file(REMOVE "${staged_bin}/tavolin")
file(CREATE_LINK "${target}" "${staged_bin}/tavolin" SYMBOLIC)

# The menu entry starts the program by its full path where that needs no
# quoting, so that a prefix outside the search path works as well.
set(exec "${CMAKE_INSTALL_PREFIX}/bin/tavolin")
if(NOT exec MATCHES "^[A-Za-z0-9_./+-]+$")
  set(exec "tavolin")
endif()
set(TAVOLIN_DESKTOP_EXEC "${exec}")
set(TAVOLIN_DESKTOP_TRYEXEC "${exec}")
file(MAKE_DIRECTORY "${staged_apps}")
message(STATUS "Installing: ${staged_apps}/tavolin.desktop")
configure_file("${TAVOLIN_DESKTOP_TEMPLATE}" "${staged_apps}/tavolin.desktop" @ONLY)
