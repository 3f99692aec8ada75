/*
 * Saves a piece of the screen as an uncompressed 24-bit BMP file. Win32ScreenCapture::saveBitmap
 * picks the rectangle through captureArea: the primary monitor, or a chart window's client area in
 * screen coordinates. saveScreenArea then rejects an empty rectangle, copyPixels copies the screen
 * into a memory bitmap and reads it back as padded rows, and writeBitmap puts the two headers and
 * the rows into the file. Each step reports failure as text through a shared string, and an empty
 * returned string means success.
 */
#include "platform/win32/BitmapCapture.h"

#include "platform/win32/OwnedHandles.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/WideText.h"

#include <cstdint>
#include <vector>

namespace ztm::win32 {

namespace {

constexpr WORD kBitsPerPixel = 24;

// The screen rectangle to copy.
bool captureArea(bool primaryScreen, WindowHandle chart, RECT& area, std::string& failure) {
  // Point (0, 0) lies on the primary monitor, so its top-left is the screen origin and only its
  // size is taken from rcMonitor: 1920 by 1080 gives {0, 0, 1920, 1080}.
  if (primaryScreen) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
      failure = systemErrorText(GetLastError());
      return false;
    }
    const RECT& bounds = monitor.rcMonitor;
    area = {0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    return true;
  }
  HWND window = reinterpret_cast<HWND>(chart);
  RECT client = {};
  POINT origin = {0, 0};
  // A null or stale chart handle fails here, before any drawing call, with the system's text for
  // an invalid window handle.
  if (!IsWindow(window)) {
    failure = systemErrorText(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin)) {
    failure = systemErrorText(GetLastError());
    return false;
  }
  // GetClientRect's left and top are zero, so the area is the client origin plus the client size:
  // origin (100, 50) and an 800 by 600 client give {100, 50, 900, 650}.
  area = {origin.x + client.left, origin.y + client.top, origin.x + client.right,
          origin.y + client.bottom};
  return true;
}

// Bottom-up rows of `kBitsPerPixel` pixels, each row padded to four bytes as BMP wants.
bool copyPixels(const RECT& area, std::vector<std::uint8_t>& pixels, std::string& failure) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  // The screen's DC comes from a null window; each owner frees its handle however the function
  // leaves.
  WindowDc screen(nullptr);
  OwnedMemoryDc memory(CreateCompatibleDC(screen.get()));
  OwnedBitmap bitmap(CreateCompatibleBitmap(screen.get(), width, height));
  bool copied = false;
  if (memory && bitmap) {
    // The bitmap is selected only for the blit, so it is deselected again before GetDIBits, which
    // must not be given a bitmap selected into a DC.
    SelectedObject selected(memory.get(), bitmap.get());
    // CAPTUREBLT also copies layered windows lying over the area.
    copied = BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top,
                    SRCCOPY | CAPTUREBLT) != 0;
  }
  if (copied) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height asks for bottom-up rows, the order BMP files use.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = kBitsPerPixel;
    info.bmiHeader.biCompression = BI_RGB;
    // Rows are padded to whole 32-bit words: a width of 101 gives 101 * 24 = 2424 bits, and (2424
    // + 31) / 32 * 4 = 304 bytes, one more than the 303 bytes of pixels.
    const size_t stride = ((static_cast<size_t>(width) * kBitsPerPixel + 31) / 32) * 4;
    pixels.assign(stride * height, 0);
    // GetDIBits returns the number of rows it copied; anything short of every row counts as a
    // failure.
    copied = GetDIBits(memory.get(), bitmap.get(), 0, height, pixels.data(), &info,
                       DIB_RGB_COLORS) == height;
  }
  if (!copied) {
    // A failed GDI call may leave no error code set, hence the plain fallback text.
    const DWORD error = GetLastError();
    failure = error ? systemErrorText(error) : "The screen could not be copied.";
  }
  return copied;
}

bool writeBitmap(const std::string& file, int width, int height,
                 const std::vector<std::uint8_t>& pixels, std::string& failure) {
  // These fields match the BITMAPINFO in copyPixels, so the header describes the rows exactly as
  // they were copied.
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = kBitsPerPixel;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(pixels.size());
  BITMAPFILEHEADER header = {};
  header.bfType = 0x4D42;  // "BM"
  // The pixel rows start right after the 14-byte file header and the 40-byte info header, at
  // offset 54.
  header.bfOffBits = sizeof header + sizeof info;
  header.bfSize = header.bfOffBits + info.biSizeImage;

  const std::wstring path = wide(file);
  // CREATE_ALWAYS replaces an existing file, and share mode 0 keeps any other opener out while it
  // is written.
  HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    failure = systemErrorText(GetLastError());
    return false;
  }
  DWORD written = 0;
  // && stops at the first failed write, and the last write must also report every pixel byte as
  // written.
  bool ok = WriteFile(out, &header, sizeof header, &written, nullptr) &&
            WriteFile(out, &info, sizeof info, &written, nullptr) &&
            WriteFile(out, pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr) &&
            written == pixels.size();
  if (!ok) failure = systemErrorText(GetLastError());
  // The handle is closed before the delete, since the file was opened with no sharing.
  CloseHandle(out);
  // A half-written picture would pass for a real one.
  if (!ok) DeleteFileW(path.c_str());
  return ok;
}

}  // namespace

std::string saveScreenArea(const RECT& area, const std::string& file) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  // A zero or inverted size, such as left 10 and right 10, is turned down before any GDI call.
  if (width <= 0 || height <= 0) return "The area to capture is empty.";
  std::string failure;
  std::vector<std::uint8_t> pixels;
  if (!copyPixels(area, pixels, failure)) return failure;
  if (!writeBitmap(file, width, height, pixels, failure)) return failure;
  return {};
}

std::string Win32ScreenCapture::saveBitmap(bool primaryScreen, WindowHandle chart,
                                           const std::string& file) {
  std::string failure;
  RECT area = {};
  if (!captureArea(primaryScreen, chart, area, failure)) return failure;
  return saveScreenArea(area, file);
}

}  // namespace ztm::win32
