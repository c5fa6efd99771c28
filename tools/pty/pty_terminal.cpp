#include "tools/pty/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX's, for sigset_t and sigprocmask
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "console/cp437.h"
#include "tools/pty/openpty.h"

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Written by the harness itself into the slave once the child has gone: everything the
// child wrote comes out of the master before it, because both travel the same queue.
// An APC string, so even a stray copy would be ignored by a terminal.
constexpr std::string_view kDrainMarker = "\x1b_pty-terminal-drain\x1b\\";

[[noreturn]] void ThrowErrno(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

int MillisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// The child's environment, made before fork so the child only has to exec.
std::vector<std::string> ChildEnvironment() {
  constexpr std::array<std::string_view, 6> kReplaced = {
      "TERM=", "LANG=", "LC_ALL=", "LC_CTYPE=", "LINES=", "COLUMNS="};
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    bool replaced = std::any_of(kReplaced.begin(), kReplaced.end(),
                                [&](std::string_view name) { return text.starts_with(name); });
    if (!replaced) env.emplace_back(text);
  }
  env.emplace_back("TERM=xterm-256color");
  env.emplace_back("LANG=C.UTF-8");
  return env;
}

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Runs in the forked child: only async-signal-safe calls from here on.
[[noreturn]] void BecomeChild(int master, int slave, char** argv, char** envp) {
  close(master);
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
  if (slave > 2) close(slave);
  // The test process may block or ignore signals; the program must start as from a shell.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGWINCH})
    signal(sig, SIG_DFL);
  // Tests end programs with crash signals on purpose: no core files.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  environ = envp;  // execvp looks the program up in PATH and passes environ on
  execvp(argv[0], argv);
  constexpr std::string_view kMessage = "pty_terminal: cannot execute the program\r\n";
  ssize_t ignored = write(2, kMessage.data(), kMessage.size());
  (void)ignored;
  _exit(127);
}

void OnTerminalReply(const char* bytes, size_t length, void* user) {
  static_cast<detail::EmulatorEvents*>(user)->replies.append(bytes, length);
}

int OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* events = static_cast<detail::EmulatorEvents*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) events->cursor_visible = value->boolean;
  if (prop == VTERM_PROP_ALTSCREEN) events->alt_screen = value->boolean;
  return 1;
}

constexpr VTermScreenCallbacks kScreenCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = OnTermProp,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

}  // namespace

void PtyTerminal::VTermDeleter::operator()(VTerm* vt) const { vterm_free(vt); }

PtyTerminal::PtyTerminal(std::vector<std::string> argv, int rows, int columns)
    : vterm_(vterm_new(rows, columns)) {
  if (argv.empty()) throw std::invalid_argument("PtyTerminal needs a program to run");
  vterm_set_utf8(vterm_.get(), 1);
  vterm_output_set_callback(vterm_.get(), OnTerminalReply, &events_);
  VTermScreen* screen = vterm_obtain_screen(vterm_.get());
  vterm_screen_set_callbacks(screen, &kScreenCallbacks, &events_);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) ThrowErrno("openpty");
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  if (tcgetattr(slave_, &initial_modes_) != 0) ThrowErrno("tcgetattr");

  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> argv_pointers = PointersTo(argv);
  std::vector<char*> env_pointers = PointersTo(env);
  started_ = Clock::now();
  pid_ = fork();
  if (pid_ < 0) ThrowErrno("fork");
  if (pid_ == 0) BecomeChild(master_, slave_, argv_pointers.data(), env_pointers.data());
}

PtyTerminal::~PtyTerminal() {
  if (!exit_code_) {
    kill(pid_, SIGKILL);
    Reap(0);
  }
  if (master_ >= 0) close(master_);
  close(slave_);
}

void PtyTerminal::Send(std::string_view bytes) { WriteAll(bytes); }

bool PtyTerminal::TrySend(std::string_view bytes, std::chrono::milliseconds patience) {
  // A pty whose reader has gone may still say it has room: the limit is on time without
  // progress, not on what poll says.
  auto give_up = Clock::now() + patience;
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
      give_up = Clock::now() + patience;
      continue;
    }
    if (written < 0 && errno != EINTR && errno != EAGAIN) return false;
    if (Clock::now() >= give_up) return false;
    pollfd fd{master_, POLLOUT | POLLIN, 0};
    if (poll(&fd, 1, 1) > 0 && (fd.revents & POLLIN)) {
      Pump(0);
      FeedAll();
    }
  }
  return true;
}

void PtyTerminal::Drain(std::chrono::milliseconds duration) {
  const auto deadline = Clock::now() + duration;
  while (Clock::now() < deadline) ReadOnce(std::chrono::milliseconds(MillisecondsUntil(deadline)));
}

bool PtyTerminal::ReadOnce(std::chrono::milliseconds timeout) {
  const bool any = Pump(static_cast<int>(timeout.count()));
  FeedAll();
  return any;
}

void PtyTerminal::StopOutput() {
  if (tcflow(slave_, TCOOFF) != 0) ThrowErrno("tcflow");
  output_stopped_ = true;
}

void PtyTerminal::ResumeOutput() {
  if (tcflow(slave_, TCOON) != 0) ThrowErrno("tcflow");
  output_stopped_ = false;
}

void PtyTerminal::WriteAll(std::string_view bytes) {
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!bytes.empty()) {
    ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) ThrowErrno("write to pty");
    if (Clock::now() >= deadline) throw std::runtime_error("the program stopped reading its input");
    // The child may be blocked writing to us: keep its output flowing while we wait.
    pollfd fd{master_, POLLOUT | POLLIN, 0};
    if (poll(&fd, 1, MillisecondsUntil(deadline)) > 0 && (fd.revents & POLLIN)) Pump(0);
  }
}

void PtyTerminal::ReleaseReplies() {
  replies_held_ = false;
  std::string replies = std::move(events_.replies);
  events_.replies.clear();
  WriteAll(replies);
}

void PtyTerminal::FeedEmulator(std::string_view bytes) {
  vterm_input_write(vterm_.get(), bytes.data(), bytes.size());
  if (!replies_held_ && !events_.replies.empty()) {
    std::string replies = std::move(events_.replies);
    events_.replies.clear();
    WriteAll(replies);
    replies_sent_ += replies.size();
  }
}

bool PtyTerminal::FeedUntil(const std::function<bool(const PtyTerminal&)>& ready) {
  // Pieces end before each Esc: one control sequence at a time, and never inside a UTF-8
  // character, whose bytes are all above 0x7F.
  while (!unfed_.empty()) {
    size_t end = std::min(unfed_.find('\x1b', 1), unfed_.size());
    std::string piece = unfed_.substr(0, end);
    unfed_.erase(0, end);
    FeedEmulator(piece);
    if (ready(*this)) return true;
  }
  return false;
}

void PtyTerminal::FeedAll() {
  std::string all = std::move(unfed_);
  unfed_.clear();
  FeedEmulator(all);
}

void PtyTerminal::Received(std::string_view bytes) {
  raw_output_.append(bytes);
  unfed_.append(bytes);
}

bool PtyTerminal::Pump(int timeout_ms) {
  pollfd fd{master_, POLLIN, 0};
  int ready = poll(&fd, 1, timeout_ms);
  if (ready <= 0 || !(fd.revents & POLLIN)) return false;
  last_read_at_ = Clock::now();
  bool any = false;
  std::array<char, 4096> buffer;
  for (;;) {
    ssize_t got = read(master_, buffer.data(), buffer.size());
    if (got > 0) {
      Received(std::string_view(buffer.data(), static_cast<size_t>(got)));
      any = true;
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return any;  // EAGAIN: all read for now
    }
  }
}

void PtyTerminal::DrainOutput() {
  // With output stopped the marker would wait for it forever: take what has come.
  const ssize_t marked =
      output_stopped_ ? -1 : write(slave_, kDrainMarker.data(), kDrainMarker.size());
  if (marked != static_cast<ssize_t>(kDrainMarker.size())) {
    while (Pump(0)) {
    }
    FeedAll();
    return;
  }
  const auto deadline = Clock::now() + std::chrono::seconds(2);
  std::string tail;  // bytes that may be the start of the marker
  std::array<char, 4096> buffer;
  for (;;) {
    ssize_t got = read(master_, buffer.data(), buffer.size());
    if (got > 0) {
      tail.append(buffer.data(), static_cast<size_t>(got));
      size_t at = tail.find(kDrainMarker);
      if (at != std::string::npos) {
        tail.erase(at, kDrainMarker.size());
        Received(tail);
        FeedAll();
        return;
      }
      size_t keep = std::min(tail.size(), kDrainMarker.size() - 1);
      Received(std::string_view(tail).substr(0, tail.size() - keep));
      tail.erase(0, tail.size() - keep);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      pollfd fd{master_, POLLIN, 0};
      if (Clock::now() >= deadline || poll(&fd, 1, MillisecondsUntil(deadline)) <= 0) {
        Received(tail);
        FeedAll();
        return;
      }
    }
  }
}

bool PtyTerminal::Reap(int options) {
  int status = 0;
  pid_t done;
  do {
    done = wait4(pid_, &status, options, &usage_);
  } while (done < 0 && errno == EINTR);
  if (done != pid_) return false;
  exited_at_ = Clock::now();
  exit_code_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return true;
}

bool PtyTerminal::WaitUntil(const std::function<bool(const PtyTerminal&)>& ready,
                            std::chrono::milliseconds timeout) {
  if (ready(*this)) return true;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (FeedUntil(ready)) return true;
    if (Clock::now() >= deadline) return false;
    Pump(std::max(1, MillisecondsUntil(deadline)));
  }
}

bool PtyTerminal::WaitForText(int row, std::string_view utf8, std::chrono::milliseconds timeout) {
  return WaitUntil([&](const PtyTerminal& t) { return t.Row(row).find(utf8) != std::string::npos; },
                   timeout);
}

std::optional<int> PtyTerminal::WaitForExit(std::chrono::milliseconds timeout) {
  if (exit_code_) return exit_code_;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (Reap(WNOHANG)) {
      DrainOutput();
      return exit_code_;
    }
    if (Clock::now() >= deadline) {
      FeedAll();
      return std::nullopt;
    }
    // POSIX has no descriptor that becomes ready when a child ends: look at it again
    // every millisecond, reading its output meanwhile.
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, std::min(MillisecondsUntil(deadline), 1)) > 0 && (fd.revents & POLLIN)) {
      Pump(0);
    }
  }
}

void PtyTerminal::Signal(int sig) {
  if (!exit_code_) kill(pid_, sig);
}

void PtyTerminal::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) ThrowErrno("TIOCSWINSZ");
  vterm_set_size(vterm_.get(), rows, columns);
}

void PtyTerminal::HangUp() {
  if (master_ < 0) return;
  // What the program wrote before the hang-up still reaches the emulator.
  while (Pump(0)) {
  }
  FeedAll();
  close(master_);
  master_ = -1;
}

bool PtyTerminal::InputPending() const {
  // On Linux a poll of the slave also hands it what the master has taken but the kernel
  // has not yet passed on: a write to the master returns before its bytes can be read.
  pollfd fd{slave_, POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0;
}

bool PtyTerminal::WaitUntilPolling(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Asked in this order: once every byte sent has been taken, a program asleep waiting
    // has also answered them, since only new input or its own timer wakes it.
    const bool waiting = !InputPending() && SleepsWaiting(pid_).value_or(false);
    const std::size_t replied = replies_sent_;
    while (Pump(0)) {
    }
    FeedAll();
    // A question among that output has just been answered: the answer is input too.
    if (waiting && replies_sent_ == replied) return true;
    if (Clock::now() >= deadline) return false;
    Pump(1);
  }
}

termios PtyTerminal::CurrentModes() const {
  termios modes{};
  if (tcgetattr(slave_, &modes) != 0) ThrowErrno("tcgetattr");
  return modes;
}

std::string PtyTerminal::Cells(int column, int row, int count) const {
  VTermScreen* screen = vterm_obtain_screen(vterm_.get());
  std::string text;
  for (int c = column; c < column + count; ++c) {
    VTermScreenCell cell{};
    if (!vterm_screen_get_cell(screen, VTermPos{row - 1, c - 1}, &cell)) break;
    if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;  // right half of a wide glyph
    if (cell.chars[0] == 0) text += ' ';
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      console::AppendUtf8(text, cell.chars[i]);
    }
  }
  return text;
}

std::string PtyTerminal::Row(int row) const {
  int rows = 0, columns = 0;
  vterm_get_size(vterm_.get(), &rows, &columns);
  return Cells(1, row, columns);
}

std::string PtyTerminal::Screen() const {
  int rows = 0, columns = 0;
  vterm_get_size(vterm_.get(), &rows, &columns);
  std::string text;
  for (int row = 1; row <= rows; ++row) {
    if (row > 1) text += '\n';
    text += Row(row);
  }
  return text;
}

bool PtyTerminal::ScreenBlank() const {
  std::string screen = Screen();
  return std::all_of(screen.begin(), screen.end(), [](char c) { return c == ' ' || c == '\n'; });
}

bool PtyTerminal::Bold(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(vterm_obtain_screen(vterm_.get()), VTermPos{row - 1, column - 1}, &cell);
  return cell.attrs.bold;
}

bool PtyTerminal::Intense(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(vterm_obtain_screen(vterm_.get()), VTermPos{row - 1, column - 1}, &cell);
  bool bright_colour =
      VTERM_COLOR_IS_INDEXED(&cell.fg) && cell.fg.indexed.idx >= 8 && cell.fg.indexed.idx < 16;
  return cell.attrs.bold || bright_colour;
}

std::pair<int, int> PtyTerminal::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_.get()), &pos);
  return {pos.col + 1, pos.row + 1};
}

std::pair<int, int> PtyTerminal::Size() const {
  int rows = 0, columns = 0;
  vterm_get_size(vterm_.get(), &rows, &columns);
  return {rows, columns};
}

bool PtyTerminal::CursorVisible() const { return events_.cursor_visible; }
bool PtyTerminal::AltScreen() const { return events_.alt_screen; }

}  // namespace e2e
