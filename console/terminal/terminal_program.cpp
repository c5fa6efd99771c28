#include "console/terminal/terminal_program.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>

#include "console/random_source.h"
#include "console/terminal/call_output.h"
#include "console/terminal/sanitizer_report.h"
#include "console/terminal/terminal_backend.h"
#include "console/terminal/terminal_session.h"

#include "console/terminal/posix_only.h"  // last: it forbids what the headers above may declare

namespace console {
namespace {

constexpr int kFailureCode = 255;

// The character set the terminal is taken to use, from the locale the user set.
Charset TerminalCharset() {
  std::setlocale(LC_CTYPE, "");
  return CharsetForCodeset(nl_langinfo(CODESET));
}

int RunInSession(const ProgramBody& body, Charset charset, CallOutput& output) {
  // The session is gone (the terminal restored) before any exception leaves this scope.
  TerminalSession session(STDIN_FILENO, STDOUT_FILENO);
  TerminalBackend backend(session, charset, &output);
  Pcg32Random random;
  return RunProgram(backend, random, body);
}

// What students' methods printed, now that the terminal is the shell's again: below the
// program's last picture, which stays on screen.
void ShowKept(const CallOutput& output) {
  if (output.Empty()) return;
  std::fputs("\x1b[25;1H\r\n", stdout);
  std::fflush(stdout);
  output.WriteTo(STDOUT_FILENO);
}

}  // namespace

int RunOnTerminal(const ProgramBody& body) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs(
        "This program needs a terminal: standard input and standard output must both "
        "be a terminal.\n",
        stderr);
    return kFailureCode;
  }
  SanitizerReportAfterRestore report(&TerminalSession::RestoreActive);
  CallOutput output;
  int code = kFailureCode;
  try {
    code = RunInSession(body, TerminalCharset(), output);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
  } catch (...) {
    std::fputs("The program ended with an unknown error.\n", stderr);
  }
  ShowKept(output);
  return code;
}

}  // namespace console
