// The Screenshot button.

#include "core/ScreenshotFileName.h"
#include "core/frmMainForm.h"

#include <filesystem>

namespace ztm {

void frmMainForm::takeScreenshot() {
  // A folder that could not be made when the set was applied: joining "" would aim at the
  // root of the drive.
  if (Screenshot.Path.empty()) {
    platform_.dialogs.show({"No folder is set for screenshots.", "", MessageButtons::Ok,
                            MessageIcon::None, windowHandle()});
    return;
  }
  const std::string file =
      screenshotFilePath(Screenshot, arguments_.instrument, platform_.clock.localTimestamp(),
                         static_cast<char>(std::filesystem::path::preferred_separator));
  const std::string failure = platform_.screens.saveBitmap(Screenshot.Type, chartHandle(), file);
  if (!failure.empty()) {
    platform_.dialogs.show({failure, "", MessageButtons::Ok, MessageIcon::None, windowHandle()});
  }
}

}  // namespace ztm
