#pragma once
// Owners of Win32 handles: each frees its handle once, when it goes, however its scope is left.
// The interface fonts and solid brushes have none: they are shared by every window of the
// process and kept for its life (GdiResources).

#include <windows.h>

#include <memory>
#include <type_traits>

namespace ztm::win32 {

namespace detail {

template <class Handle, auto Free>
struct HandleDeleter {
  using pointer = Handle;
  void operator()(Handle handle) const noexcept {
    if (handle) Free(handle);
  }
};

inline void deleteGdiObject(HGDIOBJ object) noexcept { DeleteObject(object); }
// A window its parent has taken with it is a stale handle by now, not one to destroy again.
inline void destroyLiveWindow(HWND window) noexcept {
  if (IsWindow(window)) DestroyWindow(window);
}

}  // namespace detail

template <class Handle, auto Free>
using UniqueHandle =
    std::unique_ptr<std::remove_pointer_t<Handle>, detail::HandleDeleter<Handle, Free>>;

using OwnedBitmap = UniqueHandle<HBITMAP, &detail::deleteGdiObject>;
using OwnedPen = UniqueHandle<HPEN, &detail::deleteGdiObject>;
// A memory device context from CreateCompatibleDC.
using OwnedMemoryDc = UniqueHandle<HDC, &DeleteDC>;
using OwnedMenu = UniqueHandle<HMENU, &DestroyMenu>;
using OwnedWindow = UniqueHandle<HWND, &detail::destroyLiveWindow>;

// A window's (or, for null, the screen's) device context from GetDC, released to that window.
// BeginPaint's DC, ended with EndPaint however the painting leaves.
class PaintDc {
 public:
  explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  ~PaintDc() { EndPaint(window_, &paint_); }
  HDC get() const { return dc_; }
  // The area to paint.
  const RECT& dirty() const { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_ = {};
  HDC dc_;
};

class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects an object into a device context and selects the one it displaced back when it goes.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() {
    if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Saves a device context's whole state (objects, colours, clipping) and restores it when it goes.
class SavedDc {
 public:
  explicit SavedDc(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  SavedDc(const SavedDc&) = delete;
  SavedDc& operator=(const SavedDc&) = delete;
  ~SavedDc() {
    if (saved_) RestoreDC(dc_, saved_);
  }

 private:
  HDC dc_;
  int saved_;
};

}  // namespace ztm::win32
