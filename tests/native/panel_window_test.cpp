// What the panel asks of its window and the platform: pinning into the chart, staying on top,
// screenshots, the Help menu and the About box.

#include "support/HostFixture.h"

#include "base/Utf.h"
#include "core/WebPages.h"
#include "ui/controls/SimpleControls.h"

namespace ztm::testing {
namespace {

// Chart handle given to initialize and expected back in the pinning and capture records.
constexpr int kChart = 0x3A0C;

class PanelWindow : public HostFixture {
 protected:
  PanelWindow() {
    // Records left over from opening or from earlier tests are discarded, and no modal form gets a
    // script unless a test installs one.
    env().pinning.take();
    env().screens.take();
    env().screens.failWith("");
    env().browser.take();
    env().views.takeModalForms();
    env().views.whileModal(nullptr);
  }
  ~PanelWindow() override {
    // The modal script and the culture are reset so that later tests start from the same state.
    env().views.whileModal(nullptr);
    env().culture.set("en-GB", NumberFormat{});
  }
  // Opened for a chart window, as the terminal does; the UI thread has shown the window.
  std::shared_ptr<frmMainForm> openForChart(int chart = kChart) {
    // Only the chart argument varies between tests; initialize returns 1 on success.
    EXPECT_EQ(initialize(symbol().c_str(), 1, 5, 0.00001, 0.01, 100, 0, 1.0, chart, u"", 1.1,
                         1.1002, 1000),
              1);
    auto p = panel();
    // The window is shown on the UI thread after initialize returns, so the test waits for a
    // nonzero handle before draining.
    EXPECT_TRUE(eventually([&] { return p->windowHandle() != 0; }));
    drainUi(*p);
    return p;
  }
  // As the user does it: on the panel's UI thread.
  void onUi(frmMainForm& p, std::function<void()> action) {
    // Posting and then draining means that everything the action queued has run before the test
    // checks its effects.
    p.post(std::move(action));
    drainUi(p);
  }
  // The headless pinning's record while the order table has no window, hence its 0.
  static std::string pinned(WindowHandle panel, WindowHandle chart) {
    // The record has the form "pin panel table chart".
    return "pin " + std::to_string(panel) + " 0 " + std::to_string(chart);
  }
};

// The strategy tester without its visual mode gives no chart: nothing is pinned, the table
// neither, and nothing is told.
TEST_F(PanelWindow, TheNonVisualTesterHasNoChartAndThePanelStandsFreeSilently) {
  ASSERT_EQ(open(1, true), 1);
  auto p = panel();
  ASSERT_TRUE(eventually([&] { return p->windowHandle() != 0; }));
  drainUi(*p);
  // Opening the order table here also adds no pinning record.
  onUi(*p, [&] { p->openOrderTable(); });
  EXPECT_TRUE(env().pinning.take().empty());
  EXPECT_TRUE(messages().empty());
  close();
}

TEST_F(PanelWindow, PinnedIntoTheChartAtFirstShowAndByThePinBox) {
  auto p = openForChart();
  const WindowHandle window = p->windowHandle();
  EXPECT_EQ(env().pinning.take(), std::vector<std::string>{pinned(window, kChart)});
  // Pauses from start-up are dropped so that only the one caused by unpinning is counted.
  env().clock.takePauses();

  auto& pin = p->form().get<ui::CheckBox>("cbPin");
  EXPECT_TRUE(pin.checked());
  onUi(*p, [&] { pin.userClick(); });
  // Unticking Pin unpins and waits 100 ms. Ticking it again pins without any pause.
  EXPECT_EQ(env().pinning.take(), std::vector<std::string>{"unpin " + std::to_string(window) + " 0"});
  EXPECT_EQ(env().clock.takePauses(), std::vector<std::chrono::milliseconds>{100ms});

  onUi(*p, [&] { pin.userClick(); });
  EXPECT_EQ(env().pinning.take(), std::vector<std::string>{pinned(window, kChart)});
  EXPECT_TRUE(env().clock.takePauses().empty());
  close();
}

// The table's window moves with the panel once it exists, and is pinned under the panel when
// it is made while Pin is ticked, only then.
TEST_F(PanelWindow, TheOrderTablesWindowIsPinnedUnderThePanelAndMovesWithIt) {
  auto p = openForChart();
  const std::string window = std::to_string(p->windowHandle());
  const std::string table = std::to_string(headless::HeadlessPanelView::kTableWindowHandle);
  const std::string chart = std::to_string(kChart);
  env().pinning.take();
  auto& pin = p->form().get<ui::CheckBox>("cbPin");
  auto& item = p->form().get<ui::MenuItem>("orderTableToolStripMenuItem");
  onUi(*p, [&] { item.userClick(); });
  drainUi(*p);
  // The table made while Pin is ticked is pinned under the panel's window. Unpin and pin then name
  // the table's handle where 0 stood before.
  EXPECT_EQ(env().pinning.take(), std::vector<std::string>{"pin-below " + table + " " + window + " " + chart});

  onUi(*p, [&] { pin.userClick(); });
  EXPECT_EQ(env().pinning.take(), std::vector<std::string>{"unpin " + window + " " + table});
  onUi(*p, [&] { pin.userClick(); });
  EXPECT_EQ(env().pinning.take(), std::vector<std::string>{"pin " + window + " " + table + " " + chart});

  // Hidden and shown again it stays where it is.
  onUi(*p, [&] { item.userClick(); });
  drainUi(*p);
  // Hiding and showing the table again adds no pinning record.
  onUi(*p, [&] { item.userClick(); });
  drainUi(*p);
  EXPECT_TRUE(env().pinning.take().empty());
  close();
}

TEST_F(PanelWindow, AnOrderTableMadeWhileUnpinnedStaysUnpinned) {
  auto p = openForChart();
  auto& pin = p->form().get<ui::CheckBox>("cbPin");
  onUi(*p, [&] { pin.userClick(); });
  env().pinning.take();
  onUi(*p, [&] { p->form().get<ui::MenuItem>("orderTableToolStripMenuItem").userClick(); });
  drainUi(*p);
  // No pin-below is recorded, but the table is still opened.
  EXPECT_TRUE(env().pinning.take().empty());
  EXPECT_EQ(env().views.openTables().size(), 1u);
  close();
}

TEST_F(PanelWindow, AChartHandleOfZeroIsPassedOnForThePinningToRefuse) {
  auto p = openForChart(0);
  // The panel passes chart 0 through to the pinning as is and does not filter it out.
  EXPECT_EQ(env().pinning.take(), std::vector<std::string>{pinned(p->windowHandle(), 0)});
  close();
}

TEST_F(PanelWindow, OnTopBoxMakesThePanelTopmostExactlyWhenChecked) {
  auto p = openForChart();
  auto& onTop = p->form().get<ui::CheckBox>("cbAlwaysOnTop");
  // The box starts checked, and topMost follows each click in both directions.
  ASSERT_TRUE(onTop.checked());
  EXPECT_TRUE(p->form().topMost());
  onUi(*p, [&] { onTop.userClick(); });
  EXPECT_FALSE(p->form().topMost());
  onUi(*p, [&] { onTop.userClick(); });
  EXPECT_TRUE(p->form().topMost());
  close();
}

TEST_F(PanelWindow, ScreenshotSavesTheChosenAreaUnderTheConfiguredName) {
  auto p = openForChart();
  env().clock.setLocalNow({2026, 1, 31, 14, 25, 1}, 123);
  struct Case {
    bool wholeScreen;
    const char* folder;
    const char* prefix;
    const char* file;
  };
  const Case cases[] = {
      {true, "C:\\shots", "ZTM", "C:\\shots/ZTM_"},
      {false, "/data", "", "/data/_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    onUi(*p, [&] {
      p->Screenshot = {c.wholeScreen, c.folder, c.prefix};
      p->form().get<ui::Button>("btnScreenshot").userClick();
    });
    // The file name is folder, "/", prefix, "_", symbol, "_", local time as yyyyMMdd_HHmmss, "_",
    // milliseconds, ".bmp". An empty prefix leaves the leading "_", and "/" is added even after a
    // backslash path. The capture request also carries the whole-screen flag and the chart handle.
    const std::string expected = c.file + toUtf8(symbol()) + "_20260131_142501_123.bmp";
    EXPECT_EQ(env().screens.take(),
              (std::vector<headless::CaptureRequest>{{c.wholeScreen, kChart, expected}}));
  }
  EXPECT_TRUE(messages().empty());
  close();
}

TEST_F(PanelWindow, AFailedScreenshotIsToldWithItsDescription) {
  auto p = openForChart();
  // The capture's error description is shown as is, in an OK box owned by the panel's window.
  env().screens.failWith("The system cannot find the path specified.");
  onUi(*p, [&] { p->form().get<ui::Button>("btnScreenshot").userClick(); });
  auto boxes = env().dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "The system cannot find the path specified.");
  EXPECT_EQ(boxes[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(boxes[0].owner, p->windowHandle());

  // The first click's capture request is discarded so that the empty-folder case can be checked on
  // its own.
  env().screens.take();
  onUi(*p, [&] {
    p->Screenshot.Path = "";
    p->form().get<ui::Button>("btnScreenshot").userClick();
  });
  boxes = env().dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "No folder is set for screenshots.");
  // An empty Path is refused before any capture is requested.
  EXPECT_TRUE(env().screens.take().empty()) << "nothing written to the drive's root";
  close();
}

TEST_F(PanelWindow, HelpItemsOpenTheManualAndVideoInTheUsersLanguage) {
  auto p = openForChart();
  struct Case {
    const char* culture;
    const char* language;
  };
  // pl-PL and pl open the Polish manual; en-GB, de-DE and pl-XX open the English one. The video
  // address is the same whatever the culture.
  for (const Case& c : {Case{"pl-PL", "pl"}, Case{"pl", "pl"}, Case{"en-GB", "en"},
                        Case{"de-DE", "en"}, Case{"pl-XX", "en"}}) {
    SCOPED_TRACE(c.culture);
    env().culture.set(c.culture, NumberFormat{});
    onUi(*p, [&] {
      p->form().get<ui::MenuItem>("userManualToolStripMenuItem").userClick();
      p->form().get<ui::MenuItem>("sampleVideoToolStripMenuItem").userClick();
    });
    const auto opened = env().browser.take();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], userManualAddress(c.culture));
    EXPECT_NE(opened[0].find(std::string("/") + c.language + "/"), std::string::npos);
    EXPECT_EQ(opened[1], sampleVideoAddress());
  }
  EXPECT_NE(userManualAddress("pl"), userManualAddress("en-US"));
  close();
}

TEST_F(PanelWindow, TradeOptionsOpensTheOptionsModalOnTopLikeThePanelAndOkReplacesTheRecords) {
  auto p = openForChart();
  // Trailing stop is read as 0 or 1, so a Save after one click on its box gives 1 - trailing.
  const int trailing = p->getTSValue(0);
  struct Case {
    const char* button;
    bool onTop;
    int trailingAfter;
  };
  for (const Case& c : {Case{"btnCancel", false, trailing}, Case{"btnSave", true, 1 - trailing}}) {
    SCOPED_TRACE(c.button);
    // The script runs while the modal form is open: it clicks the trailing-stop box, then the
    // case's button. Cancel leaves the value as it was.
    env().views.whileModal([&c](ui::Form& options) {
      options.get<ui::CheckBox>("cbTrailingStop").userClick();
      options.get<ui::Button>(c.button).userClick();
    });
    onUi(*p, [&] {
      // The OnTop box is set to the case's value first, so that the modal's topmost follows the
      // panel's box.
      if (p->form().get<ui::CheckBox>("cbAlwaysOnTop").checked() != c.onTop)
        p->form().get<ui::CheckBox>("cbAlwaysOnTop").userClick();
      p->form().get<ui::MenuItem>("tradeOptionsToolStripMenuItem").userClick();
    });
    drainUi(*p);  // the window opens once the click's own work has returned
    const auto shown = env().views.takeModalForms();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("\"Options\""), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find(" topmost") != std::string::npos, c.onTop) << shown[0];
    EXPECT_EQ(p->getTSValue(0), c.trailingAfter);
  }
  EXPECT_TRUE(messages().empty());
  close();
}

TEST_F(PanelWindow, AboutBoxIsModalOnTopLikeThePanelAndItsLinksOpenPages) {
  auto p = openForChart();
  env().culture.set("pl-PL", NumberFormat{});
  // The links open in click order, with addresses for the current culture.
  env().views.whileModal([](ui::Form& about) {
    about.get<ui::Label>("linkLabel2").userClick();
    about.get<ui::Label>("linkLabel1").userClick();
  });
  onUi(*p, [&] { p->form().get<ui::MenuItem>("aboutToolStripMenuItem").userClick(); });
  drainUi(*p);  // the box opens once the click's own work has returned
  EXPECT_EQ(env().browser.take(),
            (std::vector<std::string>{productPageAddress("pl-PL"), homePageAddress("pl-PL")}));

  // OnTop is unticked before the second About. The first record shows topmost and this one does
  // not.
  onUi(*p, [&] {
    p->form().get<ui::CheckBox>("cbAlwaysOnTop").userClick();
    p->form().get<ui::MenuItem>("aboutToolStripMenuItem").userClick();
  });
  drainUi(*p);
  const auto shown = env().views.takeModalForms();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find(" topmost"), std::string::npos) << shown[0];
  EXPECT_EQ(shown[1].find(" topmost"), std::string::npos) << shown[1];
  EXPECT_NE(shown[1].find("\"About\""), std::string::npos) << shown[1];
  close();
}

}  // namespace
}  // namespace ztm::testing
