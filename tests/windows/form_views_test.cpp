// Views of control kinds the panel does not use, and the making of a form's window.

#include "base/Failure.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/win32/FormWindow.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

using namespace ztm;

namespace {

using ztm::testing::drainMessages;

// A left click in the middle of a control, as the mouse sends it.
void click(HWND target) {
  RECT client = {};
  GetClientRect(target, &client);
  const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
  SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  SendMessageW(target, WM_LBUTTONUP, 0, middle);
  drainMessages();
}

class ChoiceViews : public ::testing::Test {
 protected:
  ChoiceViews() : form("frmChoices") {
    form.setBounds({0, 0, 260, 160});
    auto& box = form.add<ui::GroupBox>("gbUnits", "");
    box.setBounds({10, 10, 200, 100});
    box.setText("Units");
    form.add<ui::RadioButton>("rbPoints", "gbUnits").setBounds({8, 20, 120, 20});
    form.add<ui::RadioButton>("rbPrice", "gbUnits").setBounds({8, 44, 120, 20});
    form.get<ui::RadioButton>("rbPoints").setText("Points");
    form.get<ui::RadioButton>("rbPoints").setChecked(true);
    form.get<ui::RadioButton>("rbPrice").setText("Price");
    window = std::make_unique<win32::FormWindow>(form, win32::Scale{1.0});
    ShowWindow(window->handle(), SW_SHOWNORMAL);
    drainMessages();
  }
  ~ChoiceViews() override {
    window.reset();
    drainMessages();
  }
  HWND handle(const char* name) const { return window->binder()->handleOf(name); }
  bool shownChecked(const char* name) const {
    return SendMessageW(handle(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

  ui::Form form;
  std::unique_ptr<win32::FormWindow> window;
};

TEST_F(ChoiceViews, AGroupBoxHoldsItsRadioButtonsAtTheirPlacesInsideIt) {
  HWND box = handle("gbUnits");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(GetWindowLongPtrW(box, GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
  wchar_t caption[32] = {};
  GetWindowTextW(box, caption, 32);
  EXPECT_STREQ(caption, L"Units");
  for (const char* name : {"rbPoints", "rbPrice"}) {
    ASSERT_NE(handle(name), nullptr) << name;
    EXPECT_EQ(GetParent(handle(name)), box) << name;
    EXPECT_EQ(GetWindowLongPtrW(handle(name), GWL_STYLE) & BS_TYPEMASK, BS_RADIOBUTTON) << name;
  }
  const RECT price = window->binder()->boundsOf("rbPrice");
  EXPECT_EQ(price.left, 8);
  EXPECT_EQ(price.top, 44);
  EXPECT_EQ(price.right - price.left, 120);
  EXPECT_EQ(price.bottom - price.top, 20);
}

TEST_F(ChoiceViews, RadioChecksFollowTheModelBothWays) {
  EXPECT_TRUE(shownChecked("rbPoints"));
  EXPECT_FALSE(shownChecked("rbPrice"));

  click(handle("rbPrice"));  // its click reaches the model through the group box
  EXPECT_TRUE(form.get<ui::RadioButton>("rbPrice").checked());
  EXPECT_FALSE(form.get<ui::RadioButton>("rbPoints").checked());
  EXPECT_TRUE(shownChecked("rbPrice"));
  EXPECT_FALSE(shownChecked("rbPoints"));

  form.get<ui::RadioButton>("rbPoints").setChecked(true);
  EXPECT_TRUE(shownChecked("rbPoints"));
  EXPECT_FALSE(shownChecked("rbPrice"));
}

TEST_F(ChoiceViews, TheFormsEnabledAndVisibleAreItsWindows) {
  form.setEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(window->handle()));
  form.setEnabled(true);
  EXPECT_TRUE(IsWindowEnabled(window->handle()));
  form.setVisible(false);
  EXPECT_FALSE(IsWindowVisible(window->handle()));
  form.setVisible(true);
  EXPECT_TRUE(IsWindowVisible(window->handle()));
}

// A window that cannot be made is the window-service failure, never a window object without a
// window whose thread would then wait in its loop for messages that cannot come.
TEST(FormWindowMaking, AWindowThatCannotBeMadeIsTheWindowServiceFailure) {
  ui::Form form("frmRefused");
  form.setBounds({0, 0, 120, 80});
  auto refuse = [](UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message != WM_NCCREATE) return false;
    result = FALSE;
    return true;
  };
  try {
    win32::FormWindow window(form, win32::Scale{1.0}, refuse);
    ADD_FAILURE() << "a window was made";
  } catch (const WindowServiceError& failure) {
    EXPECT_EQ(std::string(failure.what()).rfind("The window frmRefused could not be made: ", 0), 0u)
        << failure.what();
  }
}

}  // namespace
