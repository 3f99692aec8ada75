// A masked time of day: an edit that always shows the three two-digit places and their fixed
// ":" literals. Keys fill the places in overwrite mode; the model masks every text it is given.

#include "platform/win32/WideText.h"
#include "ui/controls/HourBox.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

#include <algorithm>

namespace ztm::win32 {

namespace {

constexpr std::wstring_view kBlank = L"  :  :  ";

bool isLiteral(std::size_t at) { return at < kBlank.size() && kBlank[at] == L':'; }

class HourBoxView : public ControlView {
 public:
  using ControlView::ControlView;

  void create(HWND parent) override {
    HWND edit = make(parent, WS_EX_CLIENTEDGE, WC_EDITW, ES_AUTOHSCROLL);
    SendMessageW(edit, EM_LIMITTEXT, kBlank.size(), 0);
  }

  void apply(ui::Property property) override {
    if (property != ui::Property::Selection) return ControlView::apply(property);
    if (hour().wholeTextSelected()) SendMessageW(window(), EM_SETSEL, 0, -1);
  }

  bool command(int code) override {
    // A refused entry keeps its whole text selected when the focus comes back from the message.
    if (code == EN_SETFOCUS) {
      apply(ui::Property::Selection);
      return true;
    }
    // Pasted or cut text goes through the mask as a whole.
    if (code != EN_CHANGE || host_.updating()) return false;
    hour().userType(narrow(windowText(window())));
    applyText();
    return true;
  }

  bool key(UINT message, WPARAM key) override {
    if (message == WM_KEYDOWN && key == VK_DELETE) {
      auto [from, to] = selection();
      clear(from, std::max(to, from + 1), from);
      return true;
    }
    if (message != WM_CHAR) return false;
    const wchar_t typed = static_cast<wchar_t>(key);
    if (typed == L'\b') {
      auto [from, to] = selection();
      if (from == to) {
        while (from > 0 && isLiteral(from - 1)) --from;
        if (from == 0) return true;
        --from;
      }
      clear(from, std::max(to, from + 1), from);
      return true;
    }
    // Copy, cut, paste and select-all stay the edit's own.
    if (typed < L' ') return typed == L'\r';
    if (typed == L':') {
      const auto [from, to] = selection();
      if (isLiteral(from)) setCaret(from + 1);
      return true;
    }
    if (typed < L'0' || typed > L'9') return true;  // the mask takes digits only
    auto [from, to] = selection();
    std::wstring places = shown();
    for (std::size_t at = from; at < to && at < places.size(); ++at)
      if (!isLiteral(at)) places[at] = L' ';
    while (isLiteral(from)) ++from;
    if (from >= places.size()) return true;
    places[from] = typed;
    std::size_t caret = from + 1;
    while (isLiteral(caret)) ++caret;
    take(places, caret);
    return true;
  }

 protected:
  void applyText() override {
    const std::wstring text = padded();
    if (windowText(window()) == text) return;
    DWORD caret = 0;
    SendMessageW(window(), EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    SetWindowTextW(window(), text.c_str());
    setCaret(std::min<std::size_t>(caret, text.size()));
  }

 private:
  // The model's text with its trailing empty places shown.
  std::wstring padded() const {
    std::wstring text = wide(model_.text());
    if (text.size() < kBlank.size()) text += kBlank.substr(text.size());
    return text;
  }
  std::wstring shown() const {
    std::wstring text = windowText(window());
    text.resize(kBlank.size(), L' ');
    return text;
  }
  std::pair<std::size_t, std::size_t> selection() const {
    DWORD from = 0, to = 0;
    SendMessageW(window(), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                 reinterpret_cast<LPARAM>(&to));
    return {from, to};
  }
  void setCaret(std::size_t at) { SendMessageW(window(), EM_SETSEL, at, at); }
  void clear(std::size_t from, std::size_t to, std::size_t caret) {
    std::wstring places = shown();
    for (std::size_t at = from; at < to && at < places.size(); ++at)
      if (!isLiteral(at)) places[at] = L' ';
    take(places, caret);
  }
  // The places as the user left them, through the model; the caret where the key put it.
  void take(const std::wstring& places, std::size_t caret) {
    hour().userType(narrow(places));
    {
      ViewHost::Quiet quiet(host_);
      applyText();
    }
    setCaret(caret);
  }
  ui::HourBox& hour() const { return static_cast<ui::HourBox&>(model_); }
};

}  // namespace

std::unique_ptr<ControlView> makeHourBoxView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<HourBoxView>(host, model, ids);
}

}  // namespace ztm::win32
