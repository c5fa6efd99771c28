// Fills in the screens a journey file leaves open: journey_record FILE...
// A block "screen NAME" ... "end" with no rows gets the screen shown when the program next
// waits at that point of the journey; its other lines ("vary") stay. Written screens are
// left as they are. The file is rewritten in place; check the pictures before committing.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/journeys/journey.h"
#include "tools/journeys/scripted_journey.h"

namespace {

int Record(const char* path) {
  const journeys::Journey journey = journeys::Load(path);
  const journeys::ScriptedResult result = journeys::RunOnScript(journey);
  std::map<int, std::string> screens;  // start line -> the rows, attributes and cursor
  for (const auto& [line, frame] : result.recorded) {
    const std::string block = journeys::Format(journeys::ScreenOf(frame), "");
    // Between the "screen" line and the "end" line of the formatted block.
    const std::size_t first = block.find('\n') + 1;
    screens[line] = block.substr(first, block.rfind("end\n") - first);
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::ostringstream out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out << lines[i] << '\n';
    if (const auto found = screens.find(static_cast<int>(i + 1)); found != screens.end()) {
      out << found->second;
    }
  }
  std::ofstream(path, std::ios::binary) << out.str();
  std::printf("%s: %zu screens recorded%s%s\n", path, screens.size(),
              result.failure.empty() ? "" : "; ", result.failure.c_str());
  return result.failure.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    try {
      status |= Record(argv[i]);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
      status = 1;
    }
  }
  return status;
}
