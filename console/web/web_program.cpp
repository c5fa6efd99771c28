#include "console/web/web_program.h"

#include <emscripten.h>
#include <emscripten/console.h>

#include <exception>

#include "console/random_source.h"
#include "console/web/web_backend.h"
#include "console/web/web_page.h"

namespace console {
namespace {

constexpr int kFailureCode = 255;

// The backend of the program running in this page, for the page's calls below. A page
// runs one program at a time; starting it again makes a new backend.
WebBackend* running_backend = nullptr;

}  // namespace

int RunInBrowser(const ProgramBody& body) {
  int code = kFailureCode;
  {
    WebBackend backend;
    running_backend = &backend;
    Pcg32Random random;
    try {
      code = RunProgram(backend, random, body);
    } catch (const std::exception& error) {
      emscripten_console_error(error.what());
    } catch (...) {
      emscripten_console_error("The program ended with an unknown error.");
    }
    running_backend = nullptr;
    web_program_ended(code);
  }
  return code;
}

}  // namespace console

extern "C" {

// The page's keydown handler hands every key here, and so do its on-screen keys and its
// typing of pasted text: a key of the program goes straight into the running console's
// queue and 1 is returned (the page then prevents the browser's default and wakes the
// program); 0 leaves the key to the browser. `key` and `code` are KeyboardEvent's;
// `modifiers` holds Shift 1, Alt 2, Ctrl 4, Meta 8.
EMSCRIPTEN_KEEPALIVE int web_key(const char* key, const char* code, int modifiers) {
  if (console::running_backend == nullptr) return 0;
  return console::running_backend->TakeBrowserKey({key, (modifiers & 1) != 0, (modifiers & 2) != 0,
                                                   (modifiers & 4) != 0, (modifiers & 8) != 0,
                                                   code})
             ? 1
             : 0;
}

// Whether a break has come to the running program, for a page whose program waits on
// something other than a key (the lab's method in a Worker) and must stop that at once.
// Exported only by such a page.
int web_break_signalled() {
  return console::running_backend != nullptr && console::running_backend->BreakSignalled() ? 1 : 0;
}
}
