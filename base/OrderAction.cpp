/*
 * Builds the text of one order command. set finds a key by a linear search and keeps each key
 * once. actionsToString joins the ticket and each key and value with ';'.
 */
#include "base/OrderAction.h"

#include "base/NumberFormat.h"

namespace ztm {

void OrderAction::set(std::string_view key, double value) {
  for (auto& [existing, stored] : actions) {
    if (existing == key) {
      stored = value;
      return;
    }
  }
  actions.emplace_back(std::string(key), value);
}

std::string OrderAction::actionsToString() const {
  std::string text = std::to_string(ticket);
  for (const auto& [key, value] : actions) {
    text += ';';
    text += key;
    text += ';';
    text += formatGeneral(value, NumberFormat::hostFormat());
  }
  return text;
}

}  // namespace ztm
