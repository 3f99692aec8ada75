/*
 * Finds this process's dialog boxes and answers each one once, so tests never hang on a message
 * box. A background thread runs scan() about every 20 milliseconds. Each scan lists the open
 * dialogs, reads each new visible and enabled one into a SeenDialog, asks the current policy for a
 * button and posts that button's click. All shared state (policy, answered handles, seen and
 * unclaimed records, stop flag) sits under one mutex. changed_ wakes both waitForDialog callers
 * and the stopping thread.
 */
#include "DialogWatcher.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace ztm::testing {
namespace {

// InternalGetWindowText reads the stored text without sending a message to the owning thread,
// so the watcher cannot deadlock against a thread that is busy or blocked.
std::wstring windowText(HWND hwnd) {
    // Grows by doubling until the text fits: a 300-character title fills the 256 buffer (length
    // 255), retries at 512 and returns 300; the 65536 cap ends the loop for longer texts, which
    // stay cut.
    std::wstring buffer(256, L'\0');
    for (;;) {
        const int length = InternalGetWindowText(hwnd, buffer.data(), static_cast<int>(buffer.size()));
        if (length < static_cast<int>(buffer.size()) - 1 || buffer.size() >= 65536) {
            buffer.resize(static_cast<std::size_t>(std::max(length, 0)));
            return buffer;
        }
        buffer.assign(buffer.size() * 2, L'\0');
    }
}

std::wstring className(HWND hwnd) {
    wchar_t name[64] = {};
    const int length = GetClassNameW(hwnd, name, 64);
    return std::wstring(name, static_cast<std::size_t>(std::max(length, 0)));
}

bool isDialogOfThisProcess(HWND hwnd) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    return process == GetCurrentProcessId() && className(hwnd) == L"#32770";
}

BOOL CALLBACK collectDialog(HWND hwnd, LPARAM dialogs) {
    if (isDialogOfThisProcess(hwnd)) reinterpret_cast<std::vector<HWND>*>(dialogs)->push_back(hwnd);
    return TRUE;
}

// Collects only text-bearing statics and visible push buttons, so icons, images and buttons hidden
// by a message box are left out.
SeenDialog read(HWND dialog) {
    SeenDialog seen;
    seen.title = windowText(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring kind = className(child);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (_wcsicmp(kind.c_str(), L"Static") == 0) {
            const LONG type = style & SS_TYPEMASK;
            if (type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE) continue;
            const std::wstring text = windowText(child);
            if (text.empty()) continue;
            if (!seen.text.empty()) seen.text += L'\n';
            seen.text += text;
        } else if (_wcsicmp(kind.c_str(), L"Button") == 0 && (style & WS_VISIBLE)) {
            const LONG type = style & BS_TYPEMASK;
            if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) seen.buttons.push_back(GetDlgCtrlID(child));
        }
    }
    return seen;
}

// For example, IDYES asked of an OK-only box gives IDOK.
int available(const SeenDialog& seen, int requested) {
    const auto has = [&](int id) {
        return std::find(seen.buttons.begin(), seen.buttons.end(), id) != seen.buttons.end();
    };
    if (has(requested)) return requested;
    for (const int fallback : {IDCANCEL, IDNO, IDOK}) {
        if (has(fallback)) return fallback;
    }
    // A dialog without buttons still closes on IDCANCEL.
    return seen.buttons.empty() ? IDCANCEL : seen.buttons.front();
}

}  // namespace

// policy_ is set before the thread starts, so the first scan already has a policy.
DialogWatcher::DialogWatcher(int button) : policy_([button](const SeenDialog&) { return button; }) {
    thread_ = std::thread([this] { run(); });
}

// The flag is set under the lock so run() cannot miss it between its check and its wait; the
// notify ends a pending 20 ms wait at once.
DialogWatcher::~DialogWatcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void DialogWatcher::answerWith(int button) {
    answerWith([button](const SeenDialog&) { return button; });
}

void DialogWatcher::answerWith(Policy policy) {
    std::lock_guard lock(mutex_);
    policy_ = std::move(policy);
}

// Each dialog is handed out once here, while seen() keeps them all; a timeout gives nullopt.
std::optional<SeenDialog> DialogWatcher::waitForDialog(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, timeout, [this] { return !unclaimed_.empty(); })) return std::nullopt;
    SeenDialog dialog = std::move(unclaimed_.front());
    unclaimed_.pop_front();
    return dialog;
}

std::vector<SeenDialog> DialogWatcher::seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void DialogWatcher::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        scan();
        lock.lock();
        // The predicate lets the destructor's notify end the pause early instead of after a full
        // interval.
        changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; });
    }
}

void DialogWatcher::scan() {
    std::vector<HWND> open;
    // Windows are listed without the lock, so callers of seen() and waitForDialog are not held up
    // during enumeration.
    EnumWindows(collectDialog, reinterpret_cast<LPARAM>(&open));

    std::unique_lock lock(mutex_);
    // Drops handles of dialogs that have closed, so a later dialog given the same handle is still
    // answered.
    std::erase_if(answered_, [&](void* hwnd) {
        return std::find(open.begin(), open.end(), static_cast<HWND>(hwnd)) == open.end();
    });
    for (HWND hwnd : open) {
        // Invisible: still being built. Disabled: waiting on a dialog of its own, answered first.
        if (!IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) continue;
        if (std::find(answered_.begin(), answered_.end(), hwnd) != answered_.end()) continue;

        // The policy is copied and the lock released while reading and answering, because the
        // policy is caller code and reading the controls queries another thread's windows.
        const Policy policy = policy_;
        lock.unlock();
        SeenDialog dialog = read(hwnd);
        dialog.requested = policy(dialog);
        dialog.pressed = available(dialog, dialog.requested);
        // Posted rather than sent, so the watcher never waits on the dialog's own thread.
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(dialog.pressed, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hwnd, dialog.pressed)));
        lock.lock();

        answered_.push_back(hwnd);
        seen_.push_back(dialog);
        unclaimed_.push_back(std::move(dialog));
        changed_.notify_all();
    }
}

}  // namespace ztm::testing
