/*
 * Loads the panel library and fills each declared export pointer with GetProcAddress, recording
 * the names it cannot find. A failed load leaves every pointer null and missing() empty.
 */
#include "tools/ztm-host/LoadedLibrary.h"

#include "base/Utf.h"


namespace ztm::hostsim {

LoadedLibrary::LoadedLibrary(const std::wstring& path) : module_(LoadLibraryW(path.c_str())) {
  if (!module_) return;
#define ZTM_RESOLVE_EXPORT(exported)                                                     \
  exported = reinterpret_cast<decltype(&::exported)>(                                    \
      reinterpret_cast<void*>(GetProcAddress(module_, #exported)));                      \
  if (!exported) missing_.push_back(#exported);
  ZTM_FOR_EACH_EXPORT(ZTM_RESOLVE_EXPORT)
#undef ZTM_RESOLVE_EXPORT
}

LoadedLibrary::~LoadedLibrary() {
  if (module_) FreeLibrary(module_);
}

std::string takeResult(const char16_t* result) {
  // A null result becomes "<null>", so it can be told apart from an empty text.
  if (!result) return "<null>";
  return toUtf8(result);
}

}  // namespace ztm::hostsim
