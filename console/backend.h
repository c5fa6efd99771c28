// The one narrow interface between the console and the world: the real terminal, the web
// page and the scripted test backend implement it, and everything above runs unchanged on
// any of them. It holds only what differs between them: showing a frame, waiting once,
// the clocks, whether a break came, and the guarded call. Keys go straight into the
// console's one queue; the console's wait loop does the waiting.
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
#include "console/key_queue.h"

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

  // Waits once: until input comes (its keys delivered to the connected queue, a break
  // noted) or `deadline` passes (nullopt: no deadline), whichever is first; a deadline
  // already past only looks. It may end early, with nothing come: the caller's wait loop
  // (WaitLoop) decides whether to wait again.
  virtual void WaitOnce(std::optional<Micros> deadline) = 0;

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

  // Where keys go from now on: the running console's queue (nullptr: nowhere, the keys
  // are dropped). The console connects its own for as long as it lives.
  void ConnectKeys(KeyQueue* keys) { keys_ = keys; }

 protected:
  // Hands a key that has arrived to the connected queue.
  void Deliver(KeyEvent key) {
    if (keys_ != nullptr) keys_->Push(key);
  }

 private:
  KeyQueue* keys_ = nullptr;
};

// The one wait loop, for keys and delays alike: waits on `backend` until `deadline`
// (nullopt: none) and, when `until_key`, no longer than until `keys` has a code to read or
// a break has come. It looks first, so a deadline already past only looks.
void WaitLoop(Backend& backend, const KeyQueue& keys, std::optional<Micros> deadline,
              bool until_key);

}  // namespace console
