#include "console/web/web_program.h"

#include <emscripten.h>

#include <cstdio>
#include <exception>

#include "console/random_source.h"
#include "console/web/browser_keys.h"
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
      std::fprintf(stderr, "%s\n", error.what());
    } catch (...) {
      std::fputs("The program ended with an unknown error.\n", stderr);
    }
    running_backend = nullptr;
    // The page keeps the last picture for its test hook: a ^C or the blank leaving
    // screen matters as much as any other.
    web_program_ended(code, backend.DescribeShownFrame().c_str());
  }
  return code;
}

}  // namespace console

extern "C" {

// The page's keydown handler asks this for every key, to know whether the key is the
// program's (queued, browser default prevented) or the browser's; so do its on-screen
// keys and its typing of pasted text. `key` and `code` are KeyboardEvent's; `modifiers`
// holds Shift 1, Alt 2, Ctrl 4, Meta 8.
EMSCRIPTEN_KEEPALIVE int web_map_key(const char* key, const char* code, int modifiers) {
  return console::EncodeKey(
      console::KeyForBrowserKey({key, (modifiers & 1) != 0, (modifiers & 2) != 0,
                                 (modifiers & 4) != 0, (modifiers & 8) != 0, code}));
}

// The frame last shown while the program runs, as WebBackend::DescribeShownFrame gives it.
EMSCRIPTEN_KEEPALIVE const char* web_describe_frame() {
  if (console::running_backend == nullptr) return "";
  return console::running_backend->DescribeShownFrame().c_str();
}
}
