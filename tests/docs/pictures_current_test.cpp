// The pictures under docs/screens must be what the programs draw today: each is drawn again
// from its journey in tests/journeys and compared byte for byte with the committed file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "tools/screen_svg/pictures.h"
#include "tools/screen_svg/svg_picture.h"

namespace screen_svg {

// Names a picture in gtest's messages instead of dumping its bytes.
void PrintTo(const Picture& picture, std::ostream* out) { *out << picture.name; }

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kRefresh =
    "refresh the pictures with: cmake --build build/default --target screens";

class CommittedPictureTest : public ::testing::TestWithParam<Picture> {};

const Pictures& Taken() {
  static const Pictures taken = TakePictures(JOURNEYS_DIR);
  return taken;
}

// A journey that no longer reaches its screens takes no pictures at all.
TEST(PictureJourneysTest, EveryJourneyReachesItsPictures) {
  for (const std::string& failure : Taken().failures) ADD_FAILURE() << failure;
}

TEST_P(CommittedPictureTest, MatchesWhatTheProgramDrawsNow) {
  const Picture& picture = GetParam();
  const console::Frame& frame = picture.frame;

  const std::string name = std::string(picture.name) + ".svg";
  const std::filesystem::path committed = std::filesystem::path(SCREENS_DIR) / name;
  ASSERT_TRUE(std::filesystem::exists(committed))
      << "docs/screens/" << name << " is missing; " << kRefresh;

  const std::string fresh = FrameToSvg(frame, picture.title);
  if (ReadFile(committed) != fresh) {
    const std::filesystem::path drawn = std::filesystem::path(::testing::TempDir()) / name;
    std::ofstream(drawn, std::ios::binary) << fresh;
    FAIL() << "docs/screens/" << name << " no longer matches what the program draws.\n"
           << "Drawn now: " << drawn.string() << "\n"
           << "If the change is meant, " << kRefresh << " and commit the pictures.";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, CommittedPictureTest, ::testing::ValuesIn(Taken().pictures),
                         [](const auto& tc) {
                           std::string name(tc.param.name);
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

// A picture left behind by a journey that is gone would go on showing an old screen.
TEST(CommittedPicturesTest, EverySvgUnderDocsScreensHasAJourney) {
  std::set<std::string> known;
  for (const Picture& picture : Taken().pictures) known.insert(std::string(picture.name) + ".svg");
  for (const auto& entry : std::filesystem::directory_iterator(SCREENS_DIR)) {
    if (entry.path().extension() != ".svg") continue;
    EXPECT_TRUE(known.count(entry.path().filename().string()))
        << "docs/screens/" << entry.path().filename().string()
        << " has no \"picture\" line in tests/journeys; delete it or add one";
  }
}

}  // namespace
}  // namespace screen_svg
