// The host's string arguments through the export frame: any UTF-16, unpaired surrogates and
// all, as instrument, tick time, message text and title, against one open panel.

#include "host/HostApi.h"
#include "host/headless/HeadlessHost.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Splits the input at 0x0000 code units into up to four texts.
std::vector<std::u16string> texts(const std::uint8_t* data, std::size_t size) {
  std::vector<std::u16string> result(1);
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0 && result.size() < 4) {
      result.emplace_back();
    } else if (unit != 0) {
      result.back() += unit;
    }
  }
  result.resize(4);
  return result;
}

void take(const char16_t* result) {
  if (!result) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ztm;
  static const bool opened = [] {
    auto& env = headless::environment();
    const auto root = std::filesystem::temp_directory_path() / "ztm-fuzz-host-strings";
    std::filesystem::create_directories(root);
    env.folders.setRoot(root);
    env.dialogs.answerWith(nullptr);
    return initialize(u"FUZZ", 1, 5, 0.00001, 0.01, 100, 0, 1.0, 0, u"", 1.1, 1.1002, 1000) == 1;
  }();
  if (!opened) std::abort();
  const auto parts = texts(data, size);
  const char16_t* instrument = parts[0].c_str();
  // An instrument no panel has: the frame's lookup only.
  take(getComment(instrument, 7, 0));
  take(getPartialCloseTicketsList(instrument, 7));
  (void)checkClose(instrument, 7);
  (void)getButtonActionValue(instrument, -7, 3);
  // The open panel: the texts reach it.
  setData(u"FUZZ", 1, 1.1, 1.1002, parts[1].c_str(), 0, 0, 0, 0, 1000, 1);
  showInfo(u"FUZZ", 1, parts[2].c_str(), parts[3].c_str(), data[0] & 1);
  take(getCurrentSettingsName(u"FUZZ", 1));
  headless::environment().dialogs.take();
  return 0;
}
