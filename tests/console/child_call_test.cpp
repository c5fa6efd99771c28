// A child process for code that may never return, crash or print: every way it can end
// is told apart, what it sends comes back, and what it prints is kept, up to a limit.
#include "console/terminal/child_call.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "console/terminal/call_output.h"

namespace console {
namespace {

// Runs `body` to its end, as the terminal backend does (without a terminal).
ChildEnd RunToEnd(const ChildCall::Body& body, std::string* received = nullptr, int output_fd = -1,
                  off_t limit = CallOutput::kLimit) {
  // Take is called until it returns false, and only then are received and Finish used, so the loop
  // needs no body.
  ChildCall child(body, output_fd, limit);
  while (!child.Take()) {
  }
  if (received != nullptr) *received = child.received();
  return child.Finish();
}

struct EndCase {
  const char* name;
  void (*body)();
  ChildEnd::Kind kind;
  // Its meaning goes with the kind: the exit status for kExited, the signal number for kSignal, 0
  // for a plain return and 87 for an exception.
  int value;
  const char* words;
};

std::ostream& operator<<(std::ostream& out, const EndCase& c) { return out << c.name; }

class ChildEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(ChildEndTest, TellsHowTheCallEnded) {
  const EndCase& c = GetParam();
  const ChildEnd end = RunToEnd([&c](const ChildSender&) { c.body(); });
  EXPECT_EQ(end.kind, c.kind);
  EXPECT_EQ(end.value, c.value);
  EXPECT_EQ(DescribeEnd(end), c.words);
}

// Each body captures nothing, so it converts to the plain function pointer in EndCase. raise
// delivers SIGSEGV without a bad memory access.
INSTANTIATE_TEST_SUITE_P(
    Ends, ChildEndTest,
    ::testing::Values(EndCase{"Returns", [] {}, ChildEnd::Kind::kReturned, 0, "returned"},
                      EndCase{"Exits", [] { std::exit(3); }, ChildEnd::Kind::kExited, 3, "exit(3)"},
                      EndCase{"Aborts", [] { std::abort(); }, ChildEnd::Kind::kSignal, SIGABRT,
                              "abort"},
                      EndCase{"Segfaults", [] { raise(SIGSEGV); }, ChildEnd::Kind::kSignal, SIGSEGV,
                              "segmentation fault"},
                      EndCase{"Throws", [] { throw std::runtime_error("no"); },
                              ChildEnd::Kind::kThrew, 87, "an exception"}),
    [](const ::testing::TestParamInfo<EndCase>& tc) { return std::string(tc.param.name); });

TEST(ChildCallTest, WhatTheCallSendsComesBack) {
  std::string received;
  const std::string big(200'000, 'x');  // more than a pipe holds at once
  RunToEnd([&big](const ChildSender& send) { send.Send(big); }, &received);
  EXPECT_EQ(received, big);
}

TEST(ChildCallTest, ACallThatNeverEndsIsKilled) {
  ChildCall child([](const ChildSender&) { pause(); }, -1, 0);
  pollfd fd{child.fd(), POLLIN, 0};
  // poll gives 0 only when the 50 ms pass with no event, so the child has neither sent anything
  // nor closed its end.
  EXPECT_EQ(poll(&fd, 1, 50), 0) << "still running";
  child.Kill();
  // A killed child is still drained through Take before Finish, and must then report kKilled, not
  // the kSignal of a child that raised a signal itself.
  while (!child.Take()) {
  }
  EXPECT_EQ(child.Finish().kind, ChildEnd::Kind::kKilled);
}

TEST(ChildCallTest, PrintsAreKeptUnbufferedUpToTheLimitUnderTheCallsName) {
  CallOutput output;
  ASSERT_GE(output.fd(), 0);
  RunToEnd(
      [](const ChildSender&) {
        std::printf("printf ");
        std::cout << "cout ";
        std::fputs("stderr", stderr);
        raise(SIGKILL);  // nothing flushed on the way out
      },
      nullptr, output.fd());
  output.Keep("Buborék", 0);
  EXPECT_EQ(output.Text(0, 100), "printf cout stderr");

  const off_t before = output.Size();
  // The limit is a total size of the output, not an allowance for each call: before + 1000 leaves
  // room for 1000 of these 5000 bytes.
  RunToEnd([](const ChildSender&) { std::fputs(std::string(5000, 'y').c_str(), stdout); }, nullptr,
           output.fd(), before + 1000);
  EXPECT_EQ(output.Size(), before + 1000) << "the rest is thrown away";
  output.Note("Buborék: crashed (segmentation fault).");

  char path[] = "/tmp/call_output_XXXXXX";
  const int shown = mkstemp(path);
  // The unlinked file lives on through its descriptor until close, so nothing stays in /tmp even
  // when a check fails.
  unlink(path);
  output.WriteTo(shown);
  std::string text(100, '\0');
  // pread reads from offset 0 wherever WriteTo left the file position. The 81 expected bytes fit
  // in the 100, with room for some surplus to show.
  text.resize(static_cast<std::size_t>(pread(shown, text.data(), text.size(), 0)));
  close(shown);
  // The second call's 1000 y's are not in this text: Keep was called for the first call only.
  EXPECT_EQ(text,
            "--- Buborék printed:\nprintf cout stderr\nBuborék: crashed (segmentation fault).\n");
}

}  // namespace
}  // namespace console
