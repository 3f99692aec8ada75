#include "ui/controls/KeyBox.h"

#include "ui/controls/Form.h"

namespace ztm::ui {

namespace {

// ASCII letters only: a key's name is compared byte for byte, whatever the user's locale.
std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The first `count` characters of UTF-8 text, never cutting one in half.
std::string firstCharacters(const std::string& text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts && seen++ == count) return text.substr(0, i);
  }
  return text;
}

}  // namespace

KeyBox::KeyBox(Form& form, std::string name, std::string parent)
    : Control(form, std::move(name), ControlKind::KeyBox, std::move(parent)) {
  setTabStop(true);
}

void KeyBox::setText(std::string text) { Control::setText(upperCase(text)); }

void KeyBox::userType(std::string_view text) {
  Control::setText(firstCharacters(upperCase(text), kMaxLength));
}

}  // namespace ztm::ui
