// journeys_json DIR OUT: every journey of DIR and every screen of its "*.screens" files,
// read by the one reader the C++ runners use, written to OUT as JSON for the browser suite
// (tests/web), which so needs no reader of its own.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/journeys/journey.h"

namespace journeys {
namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string Strings(const std::vector<std::string>& list) {
  std::string out = "[";
  for (const std::string& s : list) out += (out.size() > 1 ? "," : "") + Quoted(s);
  return out + "]";
}

std::string ScreenJson(const ExpectedScreen& e) {
  std::string out = "{\"name\":" + Quoted(e.name) + ",\"line\":" + std::to_string(e.line);
  out += ",\"text\":" + Strings(e.screen.text) + ",\"attributes\":" + Strings(e.screen.attributes);
  out += ",\"varies\":" + Strings(e.varies);
  out += ",\"waiting\":" + std::string(e.waiting ? "true" : "false") + ",\"cursor\":";
  out += e.cursor_given ? "{\"column\":" + std::to_string(e.screen.cursor_column) +
                              ",\"row\":" + std::to_string(e.screen.cursor_row) + "}"
                        : "null";
  return out + "}";
}

constexpr const char* kKindNames[] = {"key", "type", "wait", "change", "picture", "screen", "exit"};

std::string StepJson(const Step& step) {
  std::string out = "{\"kind\":" + Quoted(kKindNames[static_cast<int>(step.kind)]) +
                    ",\"line\":" + std::to_string(step.line) + ",\"text\":" + Quoted(step.text);
  if (step.kind == Step::Kind::kExit) out += ",\"exitCode\":" + std::to_string(step.exit_code);
  if (step.kind == Step::Kind::kScreen) out += ",\"screen\":" + ScreenJson(step.screen);
  return out + "}";
}

std::string JourneyJson(const Journey& j) {
  std::string out = "{\"name\":" + Quoted(j.name) + ",\"program\":" + Quoted(j.program);
  out += ",\"rows\":" + std::to_string(j.rows) + ",\"columns\":" + std::to_string(j.columns);
  out += ",\"skips\":{";
  for (const auto& [runner, why] : j.skips) {
    out += (out.back() == '{' ? "" : ",") + Quoted(runner) + ":" + Quoted(why);
  }
  out += "},\"steps\":[";
  for (const Step& step : j.steps) out += (out.back() == '[' ? "" : ",") + StepJson(step);
  return out + "]}";
}

std::string AllJson(const std::filesystem::path& dir) {
  std::string out = "{\"screens\":[";
  for (const auto& [name, screen] : LoadScreens(dir)) {
    out += (out.back() == '[' ? "" : ",") + ScreenJson(screen);
  }
  out += "],\"journeys\":[";
  for (const auto& file : JourneyFiles(dir)) {
    out += (out.back() == '[' ? "" : ",") + JourneyJson(Load(file));
  }
  return out + "]}\n";
}

}  // namespace
}  // namespace journeys

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s JOURNEYS_DIRECTORY OUTPUT_FILE\n", argv[0]);
    return 2;
  }
  try {
    const std::string json = journeys::AllJson(argv[1]);
    std::ofstream out(argv[2], std::ios::binary);
    out << json;
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
