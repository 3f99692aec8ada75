#pragma once
// Where and how the Screenshot button saves its picture.

#include <string>

namespace ztm {

struct ScreenshotManagement {
  bool Type = true;   // true: the primary screen; false: the chart window's client area
  std::string Path;   // the folder the file goes to
  std::string Name;   // the prefix of the file name

  ScreenshotManagement() = default;
  ScreenshotManagement(bool type, std::string path, std::string name)
      : Type(type), Path(std::move(path)), Name(std::move(name)) {}
  friend bool operator==(const ScreenshotManagement&, const ScreenshotManagement&) = default;
};

}  // namespace ztm
