// Work put off while a nested loop runs: none of it runs until the outermost loop has returned
// and the thread's own loop asks for it, in the order it came, and each thread keeps its own.

#include "platform/ModalLoops.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <thread>

using namespace ztm;

namespace {

TEST(ModalLoops, WorkWaitsForTheOutermostLoopAndTheThreadsOwnLoop) {
  std::string ran;
  deferPastModalLoops([&] { ran += "now "; });
  EXPECT_EQ(ran, "now ");
  {
    ModalLoopScope box;
    deferPastModalLoops([&] { ran += "a "; });
    {
      ModalLoopScope menuOverTheBox;
      deferPastModalLoops([&] { ran += "b "; });
      runDeferredWork();  // the box's loop dispatching: still nested
    }
    runDeferredWork();
    EXPECT_EQ(ran, "now ");
  }
  EXPECT_EQ(ran, "now ") << "the code below the box has not returned yet";
  runDeferredWork();
  EXPECT_EQ(ran, "now a b ");
  runDeferredWork();
  EXPECT_EQ(ran, "now a b ") << "ran once";
}

TEST(ModalLoops, WorkThatThrowsLeavesTheRestForTheNextCall) {
  std::string ran;
  {
    ModalLoopScope box;
    deferPastModalLoops([] { throw std::runtime_error("closing failed"); });
    deferPastModalLoops([&] { ran += "after"; });
  }
  EXPECT_THROW(runDeferredWork(), std::runtime_error);
  EXPECT_EQ(ran, "");
  runDeferredWork();
  EXPECT_EQ(ran, "after");
}

TEST(ModalLoops, AnotherThreadsLoopDefersNothingHere) {
  bool ran = false;
  std::promise<void> boxUp, answered;
  std::thread other([&] {
    ModalLoopScope box;
    boxUp.set_value();
    answered.get_future().wait();
  });
  boxUp.get_future().wait();
  EXPECT_FALSE(insideModalLoop());
  deferPastModalLoops([&] { ran = true; });
  EXPECT_TRUE(ran);
  answered.set_value();
  other.join();
}

}  // namespace
