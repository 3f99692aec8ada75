// Where the Screenshot button writes its picture.

#include "core/ScreenshotFileName.h"

#include <gtest/gtest.h>

namespace ztm {
namespace {

TEST(ScreenshotFileName, PrefixSymbolAndLocalTimeToTheMillisecond) {
  const LocalTimestamp at{{2026, 1, 31, 14, 25, 1}, 123};
  struct Case {
    const char* name;
    const char* symbol;
    LocalTimestamp at;
    const char* expected;
  };
  const Case cases[] = {
      {"ZTM", "EURUSD", at, "ZTM_EURUSD_20260131_142501_123.bmp"},
      {"", "EURUSD", at, "_EURUSD_20260131_142501_123.bmp"},
      {"ZTM", "GER30", {{2026, 12, 1, 0, 0, 0}, 7}, "ZTM_GER30_20261201_000000_007.bmp"},
      {"Shot", "EURUSD", {{999, 2, 3, 4, 5, 6}, 999}, "Shot_EURUSD_09990203_040506_999.bmp"},
      // Nothing may lead the file out of its folder or fail on a character Windows refuses.
      {"..\\..\\evil", "EUR/USD", at, ".._.._evil_EUR_USD_20260131_142501_123.bmp"},
      {"a:b*c?d\"e<f>g|h", "US30.cash", at, "a_b_c_d_e_f_g_h_US30.cash_20260131_142501_123.bmp"},
      {"tab\there", "new\nline", at, "tab_here_new_line_20260131_142501_123.bmp"},
      {"Złoto €", "XAUUSD", at, "Złoto €_XAUUSD_20260131_142501_123.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(screenshotFileName(c.name, c.symbol, c.at), c.expected);
  }
}

TEST(ScreenshotFileName, PathIsTheFolderAndTheNameJoinedBySeparator) {
  const LocalTimestamp at{{2026, 1, 31, 14, 25, 1}, 123};
  EXPECT_EQ(screenshotFilePath({true, "C:\\Users\\me\\Documents\\ZelvanTradeManager", "ZTM"},
                               "EURUSD", at, '\\'),
            "C:\\Users\\me\\Documents\\ZelvanTradeManager\\ZTM_EURUSD_20260131_142501_123.bmp");
  // The configured folder is the user's: it is taken as it is.
  EXPECT_EQ(screenshotFilePath({false, "/tmp/shots", "a/b"}, "EURUSD", at, '/'),
            "/tmp/shots/a_b_EURUSD_20260131_142501_123.bmp");
}

}  // namespace
}  // namespace ztm
