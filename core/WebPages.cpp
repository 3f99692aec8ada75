/*
 * Builds the panel's web-page addresses by joining one site root to a per-culture path: Polish
 * only for the exact names "pl" and "pl-PL", English otherwise.
 */
#include "core/WebPages.h"

namespace ztm {

namespace {

constexpr std::string_view kSite = "https://zelvan.example/";

std::string page(std::string_view cultureName, std::string_view english,
                 std::string_view polish) {
  // Paths carry no leading slash because the root already ends with one.
  return std::string(kSite) + std::string(isPolishCulture(cultureName) ? polish : english);
}

}  // namespace

bool isPolishCulture(std::string_view cultureName) {
  // Case-sensitive exact match, so "PL" or "pl-pl" gets English.
  return cultureName == "pl" || cultureName == "pl-PL";
}

std::string productPageAddress(std::string_view cultureName) {
  return page(cultureName, "en/trade-manager", "pl/trade-manager");
}

std::string homePageAddress(std::string_view cultureName) {
  return page(cultureName, "en/", "pl/");
}

std::string userManualAddress(std::string_view cultureName) {
  return page(cultureName, "en/docs/zelvan-trade-manager-user-manual.pdf",
              "pl/docs/zelvan-trade-manager-instrukcja.pdf");
}

std::string sampleVideoAddress() { return std::string(kSite) + "video/trade-manager"; }

}  // namespace ztm
