// Every journey file on the scripted backend: keys pressed as each screen before them has
// shown, every screen compared whole (text, attribute digits, cursor), on the virtual clock.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "tests/journeys/journey_test_name.h"
#include "tools/journeys/journey.h"
#include "tools/journeys/scripted_journey.h"

namespace journeys {
namespace {

class ScriptedJourney : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(ScriptedJourney, ShowsEveryScreenItExpects) {
  const Journey journey = Load(GetParam());
  if (const auto why = journey.SkippedBy("scripted")) GTEST_SKIP() << *why;
  for (const Step& step : journey.steps) {
    ASSERT_FALSE(step.kind == Step::Kind::kScreen && step.screen.placeholder)
        << "line " << step.line << ": screen \"" << step.screen.name
        << "\" has no rows yet; journey_record fills them in";
  }
  const ScriptedResult result = RunOnScript(journey);
  if (!result.failure.empty())
    ADD_FAILURE() << GetParam().filename().string() << ":" << result.failure;
}

INSTANTIATE_TEST_SUITE_P(Files, ScriptedJourney, ::testing::ValuesIn(JourneyFiles(JOURNEYS_DIR)),
                         TestName);

}  // namespace
}  // namespace journeys
