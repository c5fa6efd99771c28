// Builds a page's shell with its program's first frame in it (a tool of the web build, run
// by node): the frame's attribute rules replace %FRAME_RULES% and its rows %FRAME_ROWS%.
//   first_frame PROGRAM SHELL_IN SHELL_OUT      (PROGRAM: sortbench or movecount)
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "console/web/page_frame.h"
#include "movecount/experiment.h"
#include "sortbench/main_menu.h"

namespace {

bool Replace(std::string& text, std::string_view marker, const std::string& with) {
  const auto at = text.find(marker);
  if (at == std::string::npos) return false;
  text.replace(at, marker.size(), with);
  return true;
}

int Fail(const std::string& why) {
  std::cerr << "first_frame: " << why << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: first_frame PROGRAM SHELL_IN SHELL_OUT");
  const std::string program = argv[1];
  console::ProgramBody body;
  if (program == "sortbench") body = sortbench::RunSortbench;
  if (program == "movecount") body = movecount::RunExperiment;
  if (!body) return Fail("no program named " + program);
  // A page must not be built with a screen its program would not show on every run.
  const auto frame = console::FirstKeyWaitFrame(body);
  if (!frame) return Fail(program + "'s first screen is not the same on every run");

  std::ifstream in(argv[2], std::ios::binary);
  std::stringstream shell;
  shell << in.rdbuf();
  std::string page = shell.str();
  if (!in || !Replace(page, "%FRAME_RULES%", console::PageAttributeRules(*frame)) ||
      !Replace(page, "%FRAME_ROWS%", console::PageRowsHtml(*frame))) {
    return Fail(std::string("no shell with %FRAME_RULES% and %FRAME_ROWS% in ") + argv[2]);
  }
  std::ofstream out(argv[3], std::ios::binary);
  out << page;
  return out ? 0 : Fail(std::string("cannot write ") + argv[3]);
}
