#pragma once
// The maker's web pages the panel opens, in Polish for a Polish culture and in English otherwise.

#include <string>
#include <string_view>

namespace ztm {

// "pl" and "pl-PL" only.
bool isPolishCulture(std::string_view cultureName);

std::string productPageAddress(std::string_view cultureName);
std::string homePageAddress(std::string_view cultureName);
std::string userManualAddress(std::string_view cultureName);
// One page whatever the culture.
std::string sampleVideoAddress();

}  // namespace ztm
