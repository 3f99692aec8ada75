#pragma once
// The panel library as a host sees it: loaded with LoadLibrary, every export resolved by name
// with its exact signature.

#include "host/ExportList.h"
#include "host/HostApi.h"

#include <windows.h>

#include <string>
#include <vector>

namespace ztm::hostsim {

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const std::wstring& path);
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  ~LoadedLibrary();

  bool loaded() const { return module_ != nullptr; }
  // Names GetProcAddress did not find.
  const std::vector<std::string>& missing() const { return missing_; }

#define ZTM_DECLARE_EXPORT(name) decltype(&::name) name = nullptr;
  ZTM_FOR_EACH_EXPORT(ZTM_DECLARE_EXPORT)
#undef ZTM_DECLARE_EXPORT

 private:
  HMODULE module_ = nullptr;
  std::vector<std::string> missing_;
};

// A string result as UTF-8, copied at once as the terminal does; the library keeps the text.
std::string takeResult(const char16_t* result);

}  // namespace ztm::hostsim
