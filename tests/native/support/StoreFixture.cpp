/*
 * Gives each test a folder of its own under the system temp directory, with a settings subfolder
 * and a settings.json path inside it. The headless environment's folder root is pointed there, its
 * local clock is fixed, and its dialogs are cleared. The folder is removed when the fixture is
 * destroyed. freshStore builds a new SettingsManager on the file at every call, and reloaded also
 * makes it read the file. The helpers read and write whole files as raw bytes.
 */
#include "support/StoreFixture.h"

#include <atomic>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace ztm::testing {

std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  // trunc replaces whatever the file held.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& folder,
                                                     const std::string& prefix) {
  std::vector<std::filesystem::path> found;
  // A missing folder gives an empty list instead of letting directory_iterator throw.
  if (!std::filesystem::exists(folder)) return found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Only the file name is compared, not the full path; an empty prefix matches every entry.
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

StoreFixture::StoreFixture() {
  // Shared by every fixture in the process. Together with the process id it makes each folder name
  // unique, for example "ztm-store-4242-3-Name".
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = std::filesystem::temp_directory_path() /
            ("ztm-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             info->name());
  // Clears anything left under the same name before the settings folder is created.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_ / "settings");
  file_ = folder_ / "settings" / "settings.json";
  env().folders.setRoot(folder_);
  env().clock.setLocalNow({2024, 1, 2, 10, 30, 0});
  env().dialogs.answerWith(nullptr);
  env().dialogs.take();
}

StoreFixture::~StoreFixture() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> StoreFixture::messages() {
  std::vector<std::string> texts;
  // take empties the recorded boxes, so each call returns only what was shown since the previous
  // one.
  for (const auto& box : env().dialogs.take()) texts.push_back(box.text);
  return texts;
}

std::shared_ptr<SettingsManager> StoreFixture::freshStore() {
  return std::make_shared<SettingsManager>(file_, platform());
}

std::shared_ptr<SettingsManager> StoreFixture::reloaded() {
  auto store = freshStore();
  store->Reload();
  return store;
}

}  // namespace ztm::testing
