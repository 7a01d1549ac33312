/*
 * Runs real system programs through ChildProcess and checks what comes back: lines, exit codes,
 * and null for a failed start.
 */
#include "platform/sys/ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>

#include "platform/Compiler.h"

using platform::sys::ChildProcess;
using namespace std::chrono_literals;

namespace {

TEST(ChildProcess, StreamsEnvironmentFolderAndExitCode) {
  ChildProcess::Options options;
  options.environment = {"CHILD_TEST_VALUE=forty two"};
  options.unset = {"HOME"};
  // A false -Wrestrict of GCC 12's std::string code at -O3 (an overlapping copy of 2^63 bytes).
  ORVEK_GCC_IGNORE("-Wrestrict")
  options.workingFolder = "/";
  ORVEK_GCC_RESTORE
  options.fileCreationMask = 027;
  // Each option shows up in one line of output. ${HOME-unset} expands to "unset" only when HOME is
  // not defined at all, so an empty value would fail the test.
  auto child = ChildProcess::Start("/bin/sh",
                                   {"-c",
                                    "echo \"$CHILD_TEST_VALUE\"; echo \"[${HOME-unset}]\"; pwd; umask; "
                                    "echo oops >&2; read line; echo \"got $line\"; exit 3"},
                                   options);
  ASSERT_NE(child, nullptr);
  std::string line;
  ASSERT_TRUE(child->readLine(&line, 10s));
  EXPECT_EQ(line, "forty two");
  ASSERT_TRUE(child->readLine(&line, 10s));
  EXPECT_EQ(line, "[unset]");
  ASSERT_TRUE(child->readLine(&line, 10s));
  EXPECT_EQ(line, "/");
  ASSERT_TRUE(child->readLine(&line, 10s));
  EXPECT_EQ(line, "0027");
  // The shell is blocked in its read, so there is no exit code yet.
  EXPECT_EQ(child->wait(0ms), std::nullopt);
  // Closing the pipe gives that read an end of file; line stays empty, hence "got " with nothing
  // after it.
  child->closeInput();
  EXPECT_EQ(child->wait(10s), 3);
  EXPECT_EQ(child->errorOutput(), "oops\n");
  EXPECT_EQ(child->output(), "forty two\n[unset]\n/\n0027\ngot \n");
}

TEST(ChildProcess, SignalEndsIt) {
  auto child = ChildProcess::Start("/bin/sleep", {"60"}, {});
  ASSERT_NE(child, nullptr);
  child->signal(SIGTERM);
  EXPECT_EQ(child->wait(10s), 128 + SIGTERM);
}

TEST(ChildProcess, MissingProgramIsNoChild) {
  EXPECT_EQ(ChildProcess::Start("/nonexistent/program", {}, {}), nullptr);
  // The program exists here, but chdir fails in the child before execve and is reported the same
  // way.
  ChildProcess::Options badFolder;
  badFolder.workingFolder = "/nonexistent";
  EXPECT_EQ(ChildProcess::Start("/bin/true", {}, badFolder), nullptr);
}

}  // namespace
