# ztm_library_beside(PROGRAM): keeps a copy of the panel library next to PROGRAM, as the terminal
# finds it in its Libraries folder. The copy follows every rebuild of the library, also when the
# program itself is not relinked.
function(ztm_library_beside program)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/ZelvanTradeManager.dll)
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:ZelvanTradeManager> ${copy}
    DEPENDS ZelvanTradeManager)
  add_custom_target(${program}_library DEPENDS ${copy})
  add_dependencies(${program} ${program}_library)
endfunction()
