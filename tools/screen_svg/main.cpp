// Writes the documentation's pictures of the programs' screens into a directory:
//   screen_svg DIR
// One SVG per picture, named after it. Fails, writing nothing more, when a journey does
// not reach the screen its picture is meant to show.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/screen_svg/journeys.h"
#include "tools/screen_svg/svg_picture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  for (const screen_svg::Picture& picture : screen_svg::Pictures()) {
    const console::Frame frame = picture.draw();
    const std::string name(picture.name);
    if (!screen_svg::Shows(frame, picture.must_show)) {
      std::fprintf(stderr, "%s: the journey did not reach its screen (no \"%.*s\")\n",
                   name.c_str(), static_cast<int>(picture.must_show.size()),
                   picture.must_show.data());
      return 1;
    }
    const std::filesystem::path file = dir / (name + ".svg");
    std::ofstream out(file, std::ios::binary);
    out << screen_svg::FrameToSvg(frame, picture.title);
    if (!out.flush()) {
      std::fprintf(stderr, "%s: cannot write\n", file.c_str());
      return 1;
    }
    std::printf("%s\n", file.c_str());
  }
  return 0;
}
