/*
 * Turns a caught exception into one line of text by rethrowing it: a std::exception gives its
 * demangled dynamic type name and what(), anything else "unknown failure", and a nonempty origin
 * is appended in parentheses.
 */
#include "base/Failure.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace ztm {

namespace {

// __cxa_demangle returns malloc memory, hence std::free; on a nonzero status the mangled name is
// returned.
std::string typeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

std::string describeFailure(std::exception_ptr failure, std::string_view origin) {
  std::string description;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    description = typeName(typeid(e)) + ": " + e.what();
  } catch (...) {
    description = "unknown failure";
  }
  if (!origin.empty()) description += " (" + std::string(origin) + ")";
  return description;
}

}  // namespace ztm
