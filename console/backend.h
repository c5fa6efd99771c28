// The one narrow interface between the console and the world: the real terminal and the
// scripted test backend both implement it, and everything above runs unchanged on either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "console/clock.h"
#include "console/frame.h"
#include "console/key_event.h"

namespace console {

// Code the program runs but did not write, which may never return, crash or print: a
// student's sorting method.
struct GuardedCall {
  std::string_view name;  // code page 437: whose output, whose crash
  std::function<void()> body;
  // The memory `body` changes that the caller reads afterwards.
  std::vector<std::span<std::byte>> results;
};

enum class CallEnd { kReturned, kCrashed };

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows `frame`, cursor included. Called at every moment the program waits and once at
  // the end; a frame equal to the last one shown costs nothing.
  virtual void Present(const Frame& frame) = 0;

  // Appends the keys that have arrived to `keys`, never a break. With nothing there yet,
  // waits until a key arrives, a break is signalled, or `deadline` passes (nullopt: no
  // deadline; a deadline already past only looks).
  virtual void WaitForKeys(std::optional<Micros> deadline, std::vector<KeyEvent>& keys) = 0;

  // Sleeps until `deadline`. Keys typed meanwhile stay queued for WaitForKeys.
  virtual void SleepUntil(Micros deadline) = 0;

  virtual Micros Now() = 0;
  virtual TimeOfDay ReadTimeOfDay() = 0;

  // True once Ctrl-Break has been pressed (or a SIGINT came): the one way a break reaches
  // the console, wherever the backend saw it. Called on every write, so it must cost no
  // system call.
  virtual bool BreakSignalled() = 0;

  // Runs `call`, on the terminal in a process of its own while the backend goes on
  // following keys, Ctrl-Break, resizes and stops: a call that never returns can still be
  // broken out of, one that crashes is reported, and what it prints is kept off the
  // screen. Returns early, with the call ended, once a break is signalled. Where there is
  // no process to spare (tests on a script, a web page) it simply runs in place.
  virtual CallEnd RunGuarded(const GuardedCall& call) {
    call.body();
    return CallEnd::kReturned;
  }

  // The attribute the screen has where the program starts.
  virtual std::uint8_t StartupAttribute() { return kDefaultAttribute; }
};

}  // namespace console
