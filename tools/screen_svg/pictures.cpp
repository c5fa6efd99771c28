/*
 * Turns the journey files of a directory into finished frames. Each file is loaded, run on the
 * script only when it has a picture step, and its shots are then copied into the result. A failed
 * run or an exception becomes a line in the failures, and the loop goes on with the next file.
 */
#include "tools/screen_svg/pictures.h"

#include <exception>

#include "tools/journeys/journey.h"
#include "tools/journeys/scripted_journey.h"

namespace screen_svg {

Pictures TakePictures(const std::filesystem::path& dir) {
  Pictures taken;
  for (const std::filesystem::path& file : journeys::JourneyFiles(dir)) {
    try {
      const journeys::Journey journey = journeys::Load(file);
      bool has_pictures = false;
      for (const journeys::Step& step : journey.steps) {
        has_pictures = has_pictures || step.kind == journeys::Step::Kind::kPicture;
      }
      if (!has_pictures) continue;
      const journeys::ScriptedResult result = journeys::RunOnScript(journey);
      if (!result.failure.empty()) {
        // Shots taken before the failure are dropped with the rest of the journey.
        taken.failures.push_back(file.filename().string() + ": " + result.failure);
        continue;
      }
      for (const journeys::Shot& shot : result.pictures) {
        taken.pictures.push_back({shot.name, shot.title, shot.frame});
      }
    } catch (const std::exception& error) {
      taken.failures.push_back(error.what());
    }
  }
  return taken;
}

}  // namespace screen_svg
