// Writes the documentation's pictures of the programs' screens into a directory:
//   screen_svg DIR [JOURNEYS_DIR]
// One SVG per "picture" line of the journeys (tests/journeys by default), named after it.
// Fails, writing nothing, when a journey does not reach its screens.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/screen_svg/pictures.h"
#include "tools/screen_svg/svg_picture.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s DIRECTORY [JOURNEYS_DIRECTORY]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const screen_svg::Pictures taken = screen_svg::TakePictures(argc == 3 ? argv[2] : JOURNEYS_DIR);
  for (const std::string& failure : taken.failures) std::fprintf(stderr, "%s\n", failure.c_str());
  if (!taken.failures.empty()) return 1;
  std::filesystem::create_directories(dir);
  for (const screen_svg::Picture& picture : taken.pictures) {
    const std::filesystem::path file = dir / (picture.name + ".svg");
    std::ofstream out(file, std::ios::binary);
    out << screen_svg::FrameToSvg(picture.frame, picture.title);
    if (!out.flush()) {
      std::fprintf(stderr, "%s: cannot write\n", file.c_str());
      return 1;
    }
    std::printf("%s\n", file.c_str());
  }
  return 0;
}
