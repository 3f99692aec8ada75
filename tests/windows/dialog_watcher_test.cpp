/*
 * Exercises DialogWatcher against real message boxes, each shown by MessageBoxW on an async thread
 * while the test thread waits for the watcher to report it. The watcher reads each box's title,
 * text and buttons into a SeenDialog, picks a button through its policy (an id given to the
 * constructor or a function set with answerWith) and presses it, which makes MessageBoxW return
 * that id. waitForDialog hands back dialogs in the order they appeared, or an empty optional once
 * the timeout passes, and seen() keeps all of them.
 */
#include "support/DialogWatcher.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

using ztm::testing::DialogWatcher;
using ztm::testing::SeenDialog;

namespace {

// Generous: it only bounds a run whose dialog never appears; nothing asserts on durations.
constexpr std::chrono::seconds kPatience{60};

// Shows a message box on its own thread, as the code under test would, and gives its answer.
std::future<int> showMessageBox(std::wstring text, std::wstring title, UINT type, HWND owner = nullptr) {
    // std::launch::async puts the blocking box on its own thread, leaving the test thread free to
    // wait on the watcher; the strings are moved into the lambda so they outlive the caller's
    // frame.
    return std::async(std::launch::async, [text = std::move(text), title = std::move(title), type, owner] {
        return MessageBoxW(owner, text.c_str(), title.c_str(), type);
    });
}

TEST(DialogWatcher, ReadsTitleAndTextAndPressesOkByDefault) {
    DialogWatcher watcher;
    auto answer = showMessageBox(L"The lot size was rounded to 0.01", L"Zelvan Trade Manager", MB_OK | MB_ICONWARNING);

    const auto dialog = watcher.waitForDialog(kPatience);
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->title, L"Zelvan Trade Manager");
    EXPECT_EQ(dialog->text, L"The lot size was rounded to 0.01");
    // An MB_OK box offers IDOK and no other button.
    EXPECT_EQ(dialog->buttons, std::vector<int>{IDOK});
    EXPECT_EQ(dialog->pressed, IDOK);
    EXPECT_EQ(answer.get(), IDOK);
}

class DialogWatcherAnswers : public ::testing::TestWithParam<int> {};

TEST_P(DialogWatcherAnswers, TheBoxReturnsTheButtonThePolicyChose) {
    DialogWatcher watcher(GetParam());
    auto answer = showMessageBox(L"Close all orders?", L"Confirm", MB_YESNO | MB_ICONQUESTION);

    const auto dialog = watcher.waitForDialog(kPatience);
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->text, L"Close all orders?");
    // requested records what the policy asked for and pressed records what was clicked; here they
    // match because the box has both Yes and No.
    EXPECT_EQ(dialog->requested, GetParam());
    EXPECT_EQ(dialog->pressed, GetParam());
    EXPECT_EQ(answer.get(), GetParam());
}

// The name generator turns IDYES and IDNO into readable test names.
INSTANTIATE_TEST_SUITE_P(YesAndNo, DialogWatcherAnswers, ::testing::Values(IDYES, IDNO),
                         [](const auto& info) { return info.param == IDYES ? "Yes" : "No"; });

TEST(DialogWatcher, PolicyChoosesPerDialogAndDialogsComeInOrder) {
    DialogWatcher watcher;
    watcher.answerWith([](const SeenDialog& seen) { return seen.text.find(L"buy") != std::wstring::npos ? IDYES : IDNO; });

    auto first = showMessageBox(L"Open a buy order?", L"First", MB_YESNO);
    // get() waits until the box is answered, so the second box opens only after the first is gone,
    // which fixes their order in the watcher.
    EXPECT_EQ(first.get(), IDYES);
    auto second = showMessageBox(L"Open a sell order?", L"Second", MB_YESNO);
    EXPECT_EQ(second.get(), IDNO);

    // Both boxes are already answered, yet waitForDialog still returns them one at a time in
    // arrival order.
    const auto one = watcher.waitForDialog(kPatience);
    const auto two = watcher.waitForDialog(kPatience);
    ASSERT_TRUE(one.has_value());
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(one->title, L"First");
    EXPECT_EQ(two->title, L"Second");
    EXPECT_EQ(watcher.seen().size(), 2u);
}

TEST(DialogWatcher, ChosenButtonMissingFallsBackToCancel) {
    DialogWatcher watcher(IDYES);
    auto answer = showMessageBox(L"Save the preset?", L"Presets", MB_OKCANCEL);

    const auto dialog = watcher.waitForDialog(kPatience);
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->requested, IDYES);
    // An OK/Cancel box has no Yes button, so the requested IDYES is recorded but Cancel is pressed
    // instead.
    EXPECT_EQ(dialog->pressed, IDCANCEL);
    EXPECT_EQ(answer.get(), IDCANCEL);
}

TEST(DialogWatcher, KeepsTextBeyondAsciiAndLineBreaks) {
    DialogWatcher watcher;
    // Non-ASCII characters and a line break must come back from the box unchanged.
    const std::wstring text = L"Risk \u20ac 12,50 \u2192 0,3 %\nStop loss 1.08450";
    auto answer = showMessageBox(text, L"\u00dcbersicht", MB_OK);

    const auto dialog = watcher.waitForDialog(kPatience);
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->title, L"\u00dcbersicht");
    EXPECT_EQ(dialog->text, text);
    EXPECT_EQ(answer.get(), IDOK);
}

TEST(DialogWatcher, AnswersBoxOwnedByAWindow) {
    DialogWatcher watcher(IDNO);
    auto answer = std::async(std::launch::async, [] {
        // The owner window is created on the same thread that shows the box, so the box is owned
        // by it; the window is destroyed there after the box returns.
        HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        const int result = MessageBoxW(owner, L"Delete the settings set?", L"Settings", MB_YESNO);
        DestroyWindow(owner);
        return result;
    });

    const auto dialog = watcher.waitForDialog(kPatience);
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->title, L"Settings");
    EXPECT_EQ(answer.get(), IDNO);
}

TEST(DialogWatcher, NoDialogMeansNothingToReport) {
    DialogWatcher watcher;
    // With no box shown, the short wait ends empty and nothing is recorded.
    EXPECT_FALSE(watcher.waitForDialog(std::chrono::milliseconds(200)).has_value());
    EXPECT_TRUE(watcher.seen().empty());
}

}  // namespace
