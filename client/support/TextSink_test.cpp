/*
 * Checks that texts sent while the sink is empty are dropped and later ones reach their own
 * function.
 */
#include "support/TextSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Status;
std::vector<std::string> Log;

TEST(TextSink, TextsGoToTheRegisteredFunctionsOnly) {
  SetTextSink({});
  ShowStatusText("lost");
  AddServerLogText("lost");
  SetTextSink({[](const char* T) { Status.push_back(T); }, [](const char* T) { Log.push_back(T); }});
  ShowStatusText("status");
  AddServerLogText("log");
  EXPECT_EQ(Status, std::vector<std::string>{"status"});
  EXPECT_EQ(Log, std::vector<std::string>{"log"});
  // The sink is global, so these lambdas are taken out again at the end.
  SetTextSink({});
}

}  // namespace
