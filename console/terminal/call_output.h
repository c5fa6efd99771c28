// What students' code printed while the program held the terminal, kept aside in a file
// of its own (never on the screen, where it would spoil the picture), and shown once the
// terminal has been given back: each run's output headed by the name of what ran, and
// the note of how a run that crashed ended.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace console {

class CallOutput {
 public:
  // What one program run keeps at most; beyond it a run's writes are thrown away.
  static constexpr off_t kLimit = 4 << 20;

  // An unnamed temporary file; without one (no writable temporary directory) output is
  // thrown away.
  CallOutput();
  ~CallOutput();
  CallOutput(const CallOutput&) = delete;
  CallOutput& operator=(const CallOutput&) = delete;

  // Where a run writes (-1: nowhere).
  int fd() const { return fd_; }
  off_t Size() const;
  // What was written since `from` came from the run named `name` (UTF-8).
  void Keep(const std::string& name, off_t from);
  // A line said after everything kept (how a run ended).
  void Note(const std::string& line) { notes_.push_back(line); }
  // What was written from `from` on, at most `most` bytes of it.
  std::string Text(off_t from, std::size_t most) const;
  bool Empty() const { return runs_.empty() && notes_.empty(); }
  // Everything kept, each run under its name, then the notes.
  void WriteTo(int out) const;

 private:
  struct Run {
    std::string name;
    off_t from;
    off_t size;
  };
  int fd_ = -1;
  std::vector<Run> runs_;
  std::vector<std::string> notes_;
};

}  // namespace console
