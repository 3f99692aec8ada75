#include "tools/ztm-host/LoadedLibrary.h"

#include "base/Utf.h"

#include <objbase.h>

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

std::string takeResult(char16_t* result) {
  if (!result) return "<null>";
  std::string text = toUtf8(result);
  CoTaskMemFree(result);
  return text;
}

}  // namespace ztm::hostsim
