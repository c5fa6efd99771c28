#include "console/terminal/terminal_backend.h"

#include <poll.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX's, for sigaction
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>
#include <utility>
#include <variant>

#include "console/cp437.h"
#include "console/terminal/size_notice.h"
#include "console/terminal/terminal_queries.h"

#include "console/terminal/posix_only.h"  // last: it forbids what the headers above may declare

namespace console {
namespace {

constexpr Micros kMicrosPerHundredth = 10 * kMicrosPerMilli;
constexpr Micros kMicrosPerDay = Micros{kHundredthsPerDay} * kMicrosPerHundredth;

}  // namespace

TerminalBackend::TerminalBackend(TerminalSession& session, Charset charset, CallOutput* output)
    : session_(session),
      charset_(charset),
      options_(TerminalRenderOptions(StartupAttribute())),
      wanted_(BlankFrame(StartupAttribute())),
      output_(output),
      typed_ahead_left_(session.TypedAheadAsNewlines()),
      midnight_(Now() - Micros{HundredthsSinceMidnight(LocalTimeOfDay())} * kMicrosPerHundredth) {
  options_.ascii_stand_ins = charset == Charset::kAscii;
  // A write that waits for room still takes in keys, the break among them.
  session_.SetInputReader([this] {
    ReadInput();
    return input_open_;
  });
  // Asked before the first picture, which clears whatever a terminal that cannot parse a
  // question shows of it. Nothing waits for the answers: each acts when it comes. The
  // cursor question goes last; only the end waits for its answer.
  std::string questions = std::string(kAskSynchronizedOutput) + kAskRepeat;
  // Stand-ins are all ASCII, one cell each: no glyph width to ask about then.
  questions += options_.ascii_stand_ins ? kAskPosition : kAskGlyphWidth;
  decoder_.ExpectCursorReport(Now());
  session_.WriteAll(questions);
  Redraw();
}

TerminalBackend::~TerminalBackend() {
  TakeOutstandingAnswers();
  session_.SetInputReader(nullptr);
}

// A program that ends within the terminal's answer delay (a fraction of a millisecond to
// several, a round trip over ssh) would otherwise leave the answers to the shell, which
// shows them at its prompt. Terminals answer in order, so the answer to the cursor
// question, asked last, comes after all the others; a terminal that gives none costs the
// patience, and one asked long enough ago that it is no longer awaited costs nothing.
void TerminalBackend::TakeOutstandingAnswers() {
  // A read from the background would stop the process: there the terminal is left alone,
  // as the session leaves it.
  if (!session_.InForeground()) return;
  const Micros until = Now() + kAnswerPatienceAtEnd;
  while (input_open_ && decoder_.CursorReportDue(Now()) && Now() < until) {
    pollfd input{session_.in(), POLLIN, 0};
    if (wait_.Wait(&input, 1, until) > 0) ReadInput();
  }
}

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

bool TerminalBackend::Wait(std::optional<Micros> until, int also) {
  std::optional<Micros> wake = until;
  if (const auto esc = decoder_.Deadline()) wake = wake ? std::min(*wake, *esc) : *esc;

  // A resize or continue that came while a frame was being written is acted on first.
  FollowTerminal();
  pollfd fds[3] = {{session_.wake_fd(), POLLIN, 0}};
  std::size_t count = 1;
  const std::size_t input = input_open_ ? count++ : 0;
  const std::size_t other = also >= 0 ? count++ : 0;
  if (input != 0) fds[input] = {session_.in(), POLLIN, 0};
  if (other != 0) fds[other] = {also, POLLIN, 0};
  const int ready = wait_.Wait(fds, count, wake);
  if (ready < 0 && errno != EINTR) {
    // Waiting itself failing leaves no way to wait for keys: the program ends as on a break.
    session_.SignalBreak();
    return false;
  }
  const bool other_ready = ready > 0 && other != 0 && fds[other].revents != 0;
  if (ready > 0) {
    if (fds[0].revents != 0) session_.DrainWakeups();
    if (input != 0 && fds[input].revents != 0) ReadInput();
  }
  FollowTerminal();
  if (const auto esc = decoder_.Deadline(); esc && Now() >= *esc) {
    std::vector<InputEvent> decoded;
    decoder_.Settle(Now(), decoded);
    Take(decoded);
  }
  return other_ready;
}

CallEnd TerminalBackend::RunGuarded(const GuardedCall& call) {
  const off_t from = output_ != nullptr ? output_->Size() : 0;
  std::size_t expected = 0;
  for (const auto& result : call.results) expected += result.size();
  std::unique_ptr<ChildCall> started;
  try {
    started = std::make_unique<ChildCall>(
        [&call](const ChildSender& sender) {
          call.body();
          for (const auto& result : call.results) {
            sender.Send({reinterpret_cast<const char*>(result.data()), result.size()});
          }
        },
        output_ != nullptr ? output_->fd() : -1, CallOutput::kLimit, expected);
  } catch (const std::system_error&) {
    // No process to spare (the user's process limit reached): the call runs here, unguarded.
    return Backend::RunGuarded(call);
  }
  ChildCall& child = *started;
  session_.SetChild(child.pid());
  bool ended = false;
  // Keys typed meanwhile are queued as usual, for the program to read after the call.
  while (!ended && !BreakSignalled()) {
    if (Wait(std::nullopt, child.fd())) ended = child.Take();
  }
  if (!ended || child.flooded()) child.Kill();
  const ChildEnd end = child.Finish();
  session_.SetChild(0);
  if (output_ != nullptr) output_->Keep(Cp437ToUtf8(call.name), from);
  // Ctrl-C reaches the call's process as well as this one, as SIGINT, and may end it
  // before this process has seen its own: that is the break, not a crash.
  if (ended && end.kind == ChildEnd::Kind::kSignal && end.value == SIGINT) session_.SignalBreak();
  if (!ended || BreakSignalled()) return CallEnd::kReturned;  // the break ends the program
  if (child.flooded()) {
    if (output_ != nullptr) {
      output_->Note(Cp437ToUtf8(call.name) + ": sent something that is not its array.");
    }
    return CallEnd::kCrashed;
  }
  return Conclude(call, end, child.received());
}

CallEnd TerminalBackend::Conclude(const GuardedCall& call, const ChildEnd& end,
                                  const std::string& received) {
  std::size_t expected = 0;
  for (const auto& result : call.results) expected += result.size();
  if (end.kind == ChildEnd::Kind::kReturned && received.size() == expected) {
    const char* from = received.data();
    for (const auto& result : call.results) {
      std::copy_n(reinterpret_cast<const std::byte*>(from), result.size(), result.data());
      from += result.size();
    }
    return CallEnd::kReturned;
  }
  // exit(0) from within the call: the process ended before the call returned.
  const ChildEnd said =
      end.kind == ChildEnd::Kind::kReturned ? ChildEnd{ChildEnd::Kind::kExited, 0} : end;
  if (output_ != nullptr && said.kind == ChildEnd::Kind::kRefused) {
    output_->Note(Cp437ToUtf8(call.name) + ": stopped: it " + DescribeEnd(said) + ".");
  } else if (output_ != nullptr) {
    output_->Note(Cp437ToUtf8(call.name) + ": crashed (" + DescribeEnd(said) + ").");
  }
  return CallEnd::kCrashed;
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
  const auto length = static_cast<std::size_t>(n);
  const std::size_t typed_ahead = std::min(typed_ahead_left_, length);
  std::replace(buffer, buffer + typed_ahead, '\n', '\r');
  typed_ahead_left_ -= typed_ahead;
  std::string_view bytes(buffer, length);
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
      Deliver(*key);
    } else if (std::holds_alternative<BreakEvent>(event)) {
      // Ctrl-C is seen at once, by a write as well as by the next key read.
      session_.SignalBreak();
    } else {
      TakeReply(std::get<TerminalReply>(event));
    }
  }
}

void TerminalBackend::TakeReply(const TerminalReply& reply) {
  // The session's own question, asked as it started, is answered to the session.
  if (session_.TakeReply(reply)) return;
  if (SynchronizedOutputFrom(reply)) options_.synchronized_output = true;
  if (RepeatFrom(reply)) options_.repeat_glyphs = true;
  if (options_.ascii_stand_ins) return;  // the cursor answer then tells nothing of glyphs
  if (const auto wide = WideGlyphsFrom(reply); wide && *wide != options_.wide_glyphs) {
    // What was drawn trusting one cell a glyph may be askew on this terminal: redrawn
    // once the read is done.
    options_.wide_glyphs = *wide;
    redraw_pending_ = true;
  }
}

Micros TerminalBackend::Now() { return MonotonicMicros(); }

TimeOfDay TerminalBackend::ReadTimeOfDay() {
  const Micros since_midnight = (Now() - midnight_) % kMicrosPerDay;
  return TimeOfDayAt(static_cast<std::int32_t>(since_midnight / kMicrosPerHundredth));
}

}  // namespace console
