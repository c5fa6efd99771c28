#include "sortbench/size_entry.h"

#include "console/cp437.h"
#include "sortbench/frames.h"
#include "sortbench/integer_reader.h"

namespace sortbench {
namespace {

using namespace console::literals;

constexpr std::int16_t kMinElements = 100;
constexpr std::uint8_t kPromptColumn = 20;
constexpr std::uint8_t kPromptRow = 12;
// Blanks after the prompt: they wipe out an earlier entry of up to this many characters.
constexpr std::string_view kEntryBlank = "                      ";
static_assert(kEntryBlank.size() == 22);

// One integer from the keyboard. Lines holding only blanks do not count: reading goes on
// with the next line. The rest of the line after the number is discarded. Nothing is
// returned for a token that is not a 16-bit number.
std::optional<std::int16_t> ReadInteger(console::Console& console) {
  while (true) {
    const IntegerReading reading = ReadIntegerFromLine(console.ReadLineInput());
    if (reading.found) return reading.value;
  }
}

bool IsElementCount(std::optional<std::int16_t> value) {
  return value && *value >= kMinElements && *value <= kMaxElements;
}

}  // namespace

void EnterArraySize(Workbench& bench) {
  console::Console& console = bench.console;
  DrawActionFrame(console);
  std::optional<std::int16_t> value;
  do {
    console.MoveCursor(kPromptColumn, kPromptRow);
    console.WriteText("Tömbméret (100.."_cp437, console::Number{kMaxElements}, "):"_cp437);
    const std::uint8_t column = console.CursorColumn();
    console.WriteText(kEntryBlank);
    console.MoveCursor(column, kPromptRow);
    value = ReadInteger(console);
  } while (!IsElementCount(value));
  bench.ElementCount = *value;
  console.ClearWindow();
}

}  // namespace sortbench
