#include "console/terminal_backend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <variant>

#include "console/key_queue.h"
#include "console/size_notice.h"
#include "console/terminal_queries.h"
#include "console/posix_only.h"  // last: it forbids what the headers above may declare

namespace console {

TerminalBackend::TerminalBackend(TerminalSession& session, Charset charset)
    : session_(session),
      charset_(charset),
      options_(TerminalRenderOptions(StartupAttribute())),
      wanted_(BlankFrame(StartupAttribute())) {
  options_.ascii_stand_ins = charset == Charset::kAscii;
  // A write that waits for room still takes in keys, the break among them.
  session_.SetInputReader([this] {
    ReadInput();
    return input_open_;
  });
  // Asked before the first picture, which clears whatever a terminal that cannot parse a
  // question shows of it. Nothing waits for the answers: each acts when it comes.
  std::string questions = kAskSynchronizedOutput;
  // Stand-ins are all ASCII, one cell each: no glyph width to ask about then.
  if (!options_.ascii_stand_ins) {
    questions += kAskGlyphWidth;
    decoder_.ExpectCursorReport(Now());
  }
  session_.WriteAll(questions);
  Redraw();
}

TerminalBackend::~TerminalBackend() { session_.SetInputReader(nullptr); }

void TerminalBackend::Present(const Frame& frame) {
  wanted_ = frame;
  FollowTerminal();
  if (!fits_) return;
  const std::string bytes = Render(shown_, frame, options_);
  if (!bytes.empty()) session_.WriteAll(bytes);
}

void TerminalBackend::FollowTerminal() {
  const bool continued = session_.TakeContinued();
  const bool resized = session_.TakeResized();
  const bool redraw = std::exchange(redraw_pending_, false);
  if (continued) session_.ReEnterRawMode();
  // Every resize redraws, not only one that crosses 80 x 25: some terminals reflow or
  // scroll their contents as they change size.
  if (continued || resized || redraw) Redraw();
}

void TerminalBackend::Redraw() {
  const auto size = session_.QueryWindowSize();
  fits_ = !size || (size->rows >= kRows && size->columns >= kColumns);
  if (!fits_) {
    session_.WriteAll(RenderSizeNotice(size->rows, size->columns, charset_));
    return;
  }
  std::string bytes = RenderFirstPicture(shown_, options_);
  bytes += Render(shown_, wanted_, options_);
  session_.WriteAll(bytes);
}

void TerminalBackend::WaitForKeys(std::optional<Micros> deadline, std::vector<KeyEvent>& keys) {
  // Look first, so that a deadline already past still sees what has arrived.
  WaitOnce(Now());
  while (queue_.empty() && !BreakSignalled() && !(deadline && Now() >= *deadline)) {
    WaitOnce(deadline);
  }
  keys.insert(keys.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

void TerminalBackend::SleepUntil(Micros deadline) {
  while (Now() < deadline) WaitOnce(deadline);
}

void TerminalBackend::WaitOnce(std::optional<Micros> until) {
  std::optional<Micros> wake = until;
  if (const auto esc = decoder_.Deadline()) wake = wake ? std::min(*wake, *esc) : *esc;

  // A resize or continue that came while a frame was being written is acted on first.
  FollowTerminal();
  pollfd fds[2] = {{session_.wake_fd(), POLLIN, 0}, {session_.in(), POLLIN, 0}};
  const std::size_t count = input_open_ ? 2 : 1;
  const int ready = wait_.Wait(fds, count, wake);
  if (ready < 0 && errno != EINTR) {
    // Waiting itself failing leaves no way to wait for keys: the program ends as on a break.
    session_.SignalBreak();
    return;
  }
  if (ready > 0) {
    if (fds[0].revents != 0) session_.DrainWakeups();
    if (input_open_ && fds[1].revents != 0) ReadInput();
  }
  FollowTerminal();
  if (const auto esc = decoder_.Deadline(); esc && Now() >= *esc) {
    std::vector<InputEvent> decoded;
    decoder_.Settle(Now(), decoded);
    Take(decoded);
  }
}

void TerminalBackend::ReadInput() {
  // The one read of terminal input, into a fixed buffer: however much arrives, what is
  // held stays bounded (this buffer, the decoder's held bytes, the key queue).
  char buffer[256];
  ssize_t n;
  do {
    n = read(session_.in(), buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    // The terminal has gone (or cannot be read): end the program as a break would,
    // rather than spin on an input that is always "ready".
    input_open_ = false;
    session_.SignalBreak();
    return;
  }
  std::string_view bytes(buffer, static_cast<std::size_t>(n));
  std::string converted;
  if (charset_ == Charset::kAscii) {
    converted = Latin1ToUtf8(bytes);
    bytes = converted;
  }
  std::vector<InputEvent> decoded;
  decoder_.Feed(bytes, Now(), decoded);
  Take(decoded);
}

void TerminalBackend::Take(const std::vector<InputEvent>& decoded) {
  for (const InputEvent& event : decoded) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
      TakeKey(*key);
    } else {
      TakeReply(std::get<TerminalReply>(event));
    }
  }
}

void TerminalBackend::TakeKey(const KeyEvent& key) {
  // Ctrl-C is seen at once, by a write as well as by the next key read.
  if (key.kind == KeyEvent::Kind::kBreak) {
    session_.SignalBreak();
  } else if (queue_.size() < KeyQueue::kCapacity) {
    // Like the PC's buffer: keys beyond its size are dropped.
    queue_.push_back(key);
  }
}

void TerminalBackend::TakeReply(const TerminalReply& reply) {
  if (SynchronizedOutputFrom(reply)) options_.synchronized_output = true;
  if (const auto found = AutowrapFoundFrom(reply)) session_.SetAutowrapFound(*found);
  if (const auto wide = WideGlyphsFrom(reply); wide && *wide != options_.wide_glyphs) {
    // What was drawn trusting one cell a glyph may be askew on this terminal: redrawn
    // once the read is done.
    options_.wide_glyphs = *wide;
    redraw_pending_ = true;
  }
}

Micros TerminalBackend::Now() { return MonotonicMicros(); }

TimeOfDay TerminalBackend::ReadTimeOfDay() { return LocalTimeOfDay(); }

}  // namespace console
