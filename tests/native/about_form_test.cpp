// The About box's model: window, logo, texts and places.

#include "ui/controls/SimpleControls.h"
#include "ui/panel/AboutForm.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace ztm::ui {
namespace {

TEST(AboutForm, FixedWindowOfItsDesignSize) {
  auto about = buildAboutForm();
  // toString puts name, kind, title, bounds and window flags on one line. This single comparison
  // checks the 186x218 design size and the fixed window without minimise or maximise boxes.
  EXPECT_EQ(about->toString(), "AboutForm Form \"About\" 0,0 186x218 fixed nominimize nomaximize");
}

TEST(AboutForm, LogoTextsAndPlaces) {
  auto about = buildAboutForm();
  const std::string version(productVersion());
  // The version must be three numbers separated by dots, since it goes into the label text checked
  // below.
  EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+)"))) << version;

  struct Case {
    const char* name;
    std::string text;
    int x, y;
  };
  const Case cases[] = {
      {"pictureBox1", "", 20, 12},
      {"linkLabel2", "Zelvan Trade Manager\r\n\r\nVersion " + version, 37, 114},
      {"linkLabel1", "www.zelvan.example", 35, 167},
      {"label3", "Copyright \xC2\xA9 Zelvan", 34, 195},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Control& control = about->get<Control>(c.name);
    EXPECT_EQ(control.text(), c.text);
    EXPECT_EQ(control.bounds().x, c.x);
    EXPECT_EQ(control.bounds().y, c.y);
  }
  // Each of the three text labels sizes itself to its text.
  for (const char* link : {"linkLabel2", "linkLabel1", "label3"}) {
    EXPECT_TRUE(about->get<Label>(link).autoSize) << link;
  }

  // The logo is drawn by the program, shown at its own size and takes no clicks.
  const auto& logo = about->get<Button>("pictureBox1");
  const Picture picture = logo.picture();
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(logo.bounds().width, picture.width);
  EXPECT_EQ(logo.bounds().height, picture.height);
  EXPECT_FALSE(logo.enabled());
  // 20 is the logo's x from the table above, so the picture must end within the 186-pixel width of
  // the box.
  EXPECT_LE(20 + picture.width, 186) << "inside the box";
}

}  // namespace
}  // namespace ztm::ui
