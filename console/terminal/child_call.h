// Running code a student wrote in a child process of its own, so that whatever it does
// (never return, crash, print, set off a sanitizer's report) the caller stays in charge:
// it keeps reading its own input meanwhile, can end the child at any moment, and learns
// how the child ended.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace console {

// How a child's call ended.
struct ChildEnd {
  enum class Kind {
    kReturned,   // the call returned (or the child called exit(0))
    kExited,     // the child called exit() with another code: `value`
    kSignal,     // a signal ended it: `value` (a crash, as a rule)
    kSanitizer,  // a sanitizer reported an error and ended it
    kThrew,      // an exception left the call
    kKilled,     // ended by the caller
    kRefused,    // its sandbox stopped it: `words` says what it tried
  };
  ChildEnd() = default;
  ChildEnd(Kind how, int number, std::string what = {})
      : kind(how), value(number), words(std::move(what)) {}

  Kind kind = Kind::kReturned;
  int value = 0;
  std::string words;
};

// How a child that did not return ended, in a few words: "segmentation fault",
// "a sanitizer's report", "exit(3)", ...
std::string DescribeEnd(const ChildEnd& end);

// What the call in the child sends back to the caller: the one channel between them.
class ChildSender {
 public:
  explicit ChildSender(int fd) : fd_(fd) {}
  void Send(std::string_view bytes) const;

 private:
  int fd_;
};

class ChildCall {
 public:
  using Body = std::function<void(const ChildSender&)>;
  static constexpr std::size_t kReceiveLimit = 1 << 20;

  // Forks; the child runs `body` in a sandbox (console/sandbox): standard input from
  // /dev/null, standard output and error on `output_fd` (-1: thrown away) with at most
  // `output_limit` bytes in that file, unbuffered so that nothing printed before a crash is
  // lost, no other descriptor (none of the terminal's), a session of its own (no
  // controlling terminal: Ctrl-C reaches it only through the caller, which ends it), every
  // signal at its default action, and where the system has it the system-call filter.
  // More than `receive_limit` bytes sent is a flood: Take stops reading and says so.
  // Throws std::system_error when no child can be made.
  ChildCall(const Body& body, int output_fd, off_t output_limit,
            std::size_t receive_limit = kReceiveLimit);
  ~ChildCall();  // a child still running is killed and reaped
  ChildCall(const ChildCall&) = delete;
  ChildCall& operator=(const ChildCall&) = delete;

  pid_t pid() const { return pid_; }
  // Readable when the child has sent something or has ended.
  int fd() const { return read_fd_; }
  // Takes in what the child has sent so far; true once it has ended, or sent more than
  // its limit (flooded()).
  bool Take();
  const std::string& received() const { return received_; }
  bool flooded() const { return flooded_; }
  // Ends the child at once.
  void Kill();
  // Waits for the child to end (after Take said so, or Kill) and reaps it.
  ChildEnd Finish();

 private:
  pid_t pid_ = -1;
  int read_fd_ = -1;
  int report_fd_ = -1;
  std::size_t receive_limit_;
  bool flooded_ = false;
  bool killed_ = false;
  bool reaped_ = false;
  std::string received_;
};

}  // namespace console
