# ztm_version_resource(OUT): writes the DLL's version resource for the project's version to OUT.
# The native build writes it too, for the version check, though only Windows compiles it.
function(ztm_version_resource out)
  set(ZTM_VERSION_COMMAS
      "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  configure_file(${PROJECT_SOURCE_DIR}/host/win32/ZelvanTradeManager.rc.in ${out} @ONLY)
endfunction()
