#pragma once
// Drives the exports the way a host does, on the headless platform.

#include "host/HostApi.h"
#include "host/HostEnvironment.h"
#include "host/headless/HeadlessHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace ztm::testing {

using namespace std::chrono_literals;

// A host string result as UTF-8, copied as the host copies it.
std::string takeText(const char16_t* result);

// Runs everything posted to the panel's UI thread so far, then returns.
void drainUi(frmMainForm& panel);

// Waits until `predicate` holds; false after the timeout.
bool eventually(const std::function<bool()>& predicate, std::chrono::milliseconds timeout = 5s);

class HostFixture : public ::testing::Test {
 protected:
  HostFixture();
  ~HostFixture() override;

  headless::Environment& env() { return headless::environment(); }
  // A symbol no other test uses, so panels of different tests never meet.
  const std::u16string& symbol() const { return symbol_; }
  int open(int magic = 1, bool isTesting = false, double point = 0.00001);
  std::shared_ptr<frmMainForm> panel(int magic = 1) const;
  // Closes the panel as the host does and waits for its UI thread to be done with it.
  void close(int magic = 1);
  // The texts of the boxes shown so far, once the exports' failure boxes have all been shown.
  std::vector<std::string> messages();

 private:
  std::u16string symbol_;
};

}  // namespace ztm::testing
