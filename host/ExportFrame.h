#pragma once
// The frame around every export: find the key's panel, forward, and turn any failure into a
// message and the export's default, so nothing ever crosses the library boundary.

#include "base/Failure.h"
#include "base/Utf.h"
#include "host/HostApi.h"
#include "host/HostEnvironment.h"

#include <string>
#include <string_view>

namespace ztm {

// The text before a failure's description in the message the user sees.
namespace prefix {
inline constexpr std::string_view problem = "problem :";
inline constexpr std::string_view riskType = "getRiskType, problem :";
inline constexpr std::string_view actualize = "Actualize Order, problem :";
inline constexpr std::string_view none = "";
}  // namespace prefix

// Shows the message on a worker, so the host's tick goes on (trailing stops, timed closes)
// while the box is up; once while the same message is open. Never throws.
void reportExportFailure(std::string_view prefixText, std::string_view exportName) noexcept;

// A text for the host, valid until this thread's next call of an export that returns one; the
// host copies it and never frees it. Never null.
HostResultText hostResult(std::string_view text) noexcept;

template <class Result, class Operation>
Result exportFrame(HostText instrument, int magic, std::string_view exportName,
                   std::string_view prefixText, Result fallback, Operation&& operation) noexcept {
  try {
    PanelRegistry::Lookup lookup(hostRegistry(), hostText(instrument), magic);
    frmMainForm* panel = lookup.found().panel.get();
    if (!panel) return fallback;
    return operation(*panel);
  } catch (...) {
    reportExportFailure(prefixText, exportName);
    return fallback;
  }
}

// For exports without a result.
template <class Operation>
void exportFrame(HostText instrument, int magic, std::string_view exportName,
                 std::string_view prefixText, Operation&& operation) noexcept {
  exportFrame(instrument, magic, exportName, prefixText, 0, [&](frmMainForm& panel) {
    operation(panel);
    return 0;
  });
}

}  // namespace ztm
