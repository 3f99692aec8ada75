# ztm_add_export_check(TARGET DEF_FILE): a test that the built DLL exports exactly the names the
# .def file lists, imports only Windows' own DLLs, and is built for this toolchain's machine.
get_filename_component(ZTM_CHECK_EXPORTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../scripts/check-exports.sh ABSOLUTE)

function(ztm_add_export_check target def_file)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
    set(machine i386)
  else()
    set(machine x86_64)
  endif()
  get_filename_component(def_file ${def_file} ABSOLUTE)
  set(objdump_option)
  if(CMAKE_OBJDUMP)
    set(objdump_option --objdump ${CMAKE_OBJDUMP})
  endif()
  # Not a target, so CTest runs it directly rather than through the Wine emulator.
  add_test(NAME ${target}_exports
    COMMAND bash ${ZTM_CHECK_EXPORTS_SCRIPT} --machine ${machine} ${objdump_option}
            $<TARGET_FILE:${target}> ${def_file})
endfunction()
