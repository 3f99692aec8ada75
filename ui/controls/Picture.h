#pragma once
// A picture described rather than rendered: a filled rectangle with texts on it, in design pixels.
// A view paints it at its own scale; the model stays free of any drawing library.

#include "ui/controls/Control.h"

#include <string>
#include <vector>

namespace ztm::ui {

struct PictureText {
  std::string text;
  Font font;  // in the family of the window's interface font
  int x = 0, y = 0;  // top-left corner
  Color color = colors::black;
  friend bool operator==(const PictureText&, const PictureText&) = default;
};

struct Picture {
  int width = 0, height = 0;
  Color background;
  std::vector<PictureText> texts;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const Picture&, const Picture&) = default;
};

}  // namespace ztm::ui
