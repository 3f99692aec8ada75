// What the views call when the user acts, and what the panel asks of its views.

#include "ui/controls/ComboBox.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panel/PanelForm.h"
#include "ui/panel/PanelMenus.h"
#include "ui/panel/PriceImage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace ztm;
using namespace ztm::ui;

namespace {

// Drives panel controls built by buildPanelForm through their user-action hooks and checks how the
// model reacts: property notifications to subscribers, menuShown signals from menu buttons once
// connectPanelMenus has wired them, and a menu item's clicked signal. It also calls
// refreshPriceButtons with bid, ask, digits, a NumberFormat and a character measurer, then reads
// back the Picture each price button holds. Each test builds its own form, so no state carries
// from one test to the next.
TEST(ViewHooks, CheckBoxClickFlipsTheCheckAndNotifiesIt) {
  auto form = buildPanelForm();
  auto& box = form->get<CheckBox>("cbSL");
  std::vector<Property> seen;
  box.subscribe([&seen](Control&, Property property) { seen.push_back(property); });
  box.userClick();
  EXPECT_TRUE(box.checked());
  box.userClick();
  EXPECT_FALSE(box.checked());
  // Two clicks give exactly two Checked notifications, one per flip, and nothing else reaches the
  // subscriber.
  EXPECT_EQ(seen, (std::vector<Property>{Property::Checked, Property::Checked}));
}

TEST(ViewHooks, MenuButtonsAskForTheirMenuUnderThem) {
  auto form = buildPanelForm();
  connectPanelMenus(*form);
  std::vector<std::pair<std::string, std::string>> shown;
  form->menuShown.connect([&shown](const std::string& menu, const std::string& control) {
    shown.emplace_back(menu, control);
  });
  form->get<Button>("btnHelp").userClick();
  form->get<Button>("btnView").userClick();
  form->get<Button>("btnTools").userClick();
  form->get<Button>("btnScreenshot").userClick();
  // btnScreenshot is clicked but adds no entry, so only three of the four buttons ask for a menu;
  // each pair is the menu's name, then the button it shows under.
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                       {"cmsHelp", "btnHelp"}, {"cmsMain", "btnView"}, {"cmsTools", "btnTools"}}));
}

TEST(ViewHooks, MenuItemClickNeverChecksIt) {
  auto form = buildPanelForm();
  auto& item = form->get<MenuItem>("orderTableToolStripMenuItem");
  int clicks = 0;
  item.clicked.connect([&clicks] { ++clicks; });
  item.userClick();
  EXPECT_EQ(clicks, 1);
  // The clicked signal fires once while the item's checked state stays false.
  EXPECT_FALSE(item.checked());
}

TEST(ViewHooks, PriceButtonsOfTheSelectedPageOnlyGetPictures) {
  auto form = buildPanelForm();
  AverageCharacterMeasurer measurer;
  // Bid 1.08456 and ask 1.08471 with 5 digits; only buttons on the selected page, btnBuy and
  // btnSell here, receive pictures.
  refreshPriceButtons(*form, 1.08456, 1.08471, 5, NumberFormat{}, measurer);
  const Picture buy = form->get<Button>("btnBuy").picture();
  EXPECT_EQ(buy.width, 97);
  EXPECT_EQ(buy.height, 60);
  EXPECT_EQ(buy.background, colors::springGreen);
  ASSERT_EQ(buy.texts.size(), 4u);
  // The ask 1.08471 splits into "1.08", the large pair "47" and the last digit "1", followed by
  // the caption "Buy".
  EXPECT_EQ(buy.texts[0].text, "1.08");
  EXPECT_EQ(buy.texts[1].text, "47");
  EXPECT_EQ(buy.texts[2].text, "1");
  EXPECT_EQ(buy.texts[3].text, "Buy");
  // The sell button shows the bid 1.08456, whose large pair is "45".
  EXPECT_EQ(form->get<Button>("btnSell").picture().texts[1].text, "45");
  EXPECT_TRUE(form->get<Button>("btnBuyTab2").picture().empty());

  // Selecting page 1 moves the refresh to the Tab2 buttons.
  form->get<TabControl>("tcMain").setSelectedIndex(1);
  refreshPriceButtons(*form, 1.2, 1.3, 5, NumberFormat{}, measurer);
  EXPECT_EQ(form->get<Button>("btnSellTab2").picture().texts[0].text, "1.20");
  // Sell pictures use tomato as their background, while buy pictures use springGreen.
  EXPECT_EQ(form->get<Button>("btnSellTab2").picture().background, colors::tomato);
  // The other page keeps the last picture it showed.
  EXPECT_EQ(form->get<Button>("btnBuy").picture(), buy);
}

TEST(ViewHooks, SamePictureAgainIsNoChange) {
  auto form = buildPanelForm();
  AverageCharacterMeasurer measurer;
  int images = 0;
  form->get<Button>("btnBuy").subscribe([&images](Control&, Property property) {
    if (property == Property::Image) ++images;
  });
  refreshPriceButtons(*form, 1.08456, 1.08471, 5, NumberFormat{}, measurer);
  refreshPriceButtons(*form, 1.08456, 1.08471, 5, NumberFormat{}, measurer);
  // An identical second refresh yields an equal picture and sends no further Image notification.
  EXPECT_EQ(images, 1);
  refreshPriceButtons(*form, 1.08456, 1.08472, 5, NumberFormat{}, measurer);
  // Raising the ask by one point changes the picture, so a second notification follows.
  EXPECT_EQ(images, 2);
}

}  // namespace
