#pragma once
// A settings store in a folder of its own, on the headless platform.

#include "host/headless/HeadlessHost.h"
#include "settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace ztm {
// gtest prints values with this in failure messages.
inline void PrintTo(const SettingsValue& value, std::ostream* out) { *out << value.ToString(); }
}  // namespace ztm

namespace ztm::testing {

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);
// Files of `folder` whose names start with `prefix`.
std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& folder,
                                                     const std::string& prefix);

class StoreFixture : public ::testing::Test {
 protected:
  StoreFixture();
  ~StoreFixture() override;

  headless::Environment& env() { return headless::environment(); }
  Platform platform() { return env().platform(); }
  // Message texts shown since the last call.
  std::vector<std::string> messages();

  // A store object of its own for the test's file, as another process would have.
  std::shared_ptr<SettingsManager> freshStore();
  // A new store object that has read the file.
  std::shared_ptr<SettingsManager> reloaded();

  std::filesystem::path folder_;
  std::filesystem::path file_;
};

}  // namespace ztm::testing
