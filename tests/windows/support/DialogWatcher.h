#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ztm::testing {

// A dialog of this process as the watcher found it, and what it did with it.
struct SeenDialog {
    std::wstring title;
    std::wstring text;         // texts of the dialog's static controls, joined by '\n'
    std::vector<int> buttons;  // control ids of its push buttons (IDOK, IDYES, ...)
    int requested = 0;         // the button the policy chose
    int pressed = 0;           // the button pressed: requested, or a fallback when it was missing
};

// Answers every dialog box (class #32770) of this process from a background thread, so that no
// test blocks on a message box, and keeps what each said so that tests can assert it.
// A chosen button the dialog lacks is replaced by Cancel, No, OK or its first button, in that
// order, rather than left unanswered.
class DialogWatcher {
public:
    using Policy = std::function<int(const SeenDialog&)>;

    explicit DialogWatcher(int button = 1 /* IDOK */);
    ~DialogWatcher();
    DialogWatcher(const DialogWatcher&) = delete;
    DialogWatcher& operator=(const DialogWatcher&) = delete;

    // Applies to dialogs found from now on. A policy runs on the watcher's thread.
    void answerWith(int button);
    void answerWith(Policy policy);

    // The oldest dialog not yet returned, waiting up to timeout for one to appear.
    std::optional<SeenDialog> waitForDialog(std::chrono::milliseconds timeout);
    // Every dialog answered so far, in order.
    std::vector<SeenDialog> seen() const;

private:
    void run();
    void scan();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Policy policy_;
    std::vector<SeenDialog> seen_;
    std::deque<SeenDialog> unclaimed_;
    std::vector<void*> answered_;  // HWNDs already answered and still open
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace ztm::testing
