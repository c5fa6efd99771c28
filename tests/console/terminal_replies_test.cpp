// The terminal's answers to the backend's questions: decoded as replies, never as keys,
// however they are split; and what each answer says.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_queries.h"
#include "tests/support/input_printers.h"

namespace console {
namespace {

#define ESC "\x1b"

constexpr Micros kStart = 1'000'000;

TerminalReply Position(int row, int column) {
  return {TerminalReply::Kind::kCursorPosition, row, column};
}
TerminalReply Mode(int mode, int state) { return {TerminalReply::Kind::kMode, mode, state}; }
TerminalReply Repeat() { return {TerminalReply::Kind::kRepeat, 1, 0}; }

// What `bytes` decode to, fed one piece at a time at `split` (the whole at once when 0),
// after the backend asked for the cursor position when `asked`.
std::vector<InputEvent> Decode(std::string_view bytes, bool asked, std::size_t split = 0) {
  KeyDecoder decoder;
  if (asked) decoder.ExpectCursorReport(kStart);
  std::vector<InputEvent> events;
  if (split == 0) split = bytes.size();
  decoder.Feed(bytes.substr(0, split), kStart, events);
  decoder.Feed(bytes.substr(split), kStart + 1000, events);
  decoder.Settle(kStart + 1000 + KeyDecoder::kEscTimeout, events);
  return events;
}

TEST(TerminalReplies, ReplyIsNeverAKeyHoweverItIsSplit) {
  const struct {
    const char* name;
    std::string bytes;
    bool asked;
    std::vector<InputEvent> events;
  } cases[] = {
      {"cursor report asked for", ESC "[2;3R", true, {Position(2, 3)}},
      // A one-row terminal answers from row 1: the same bytes as xterm's Shift-F3.
      {"cursor report from row 1", ESC "[1;2R", true, {Position(1, 2)}},
      {"cursor report among keys",
       "a" ESC "[1;2R"
       "b",
       true,
       {KeyEvent::Code('a'), Position(1, 2), KeyEvent::Code('b')}},
      {"Shift-F3 when nothing was asked", ESC "[1;2R", false, {KeyEvent::Extended(86)}},
      {"mode report", ESC "[?2026;2$y", false, {Mode(2026, 2)}},
      {"autowrap report", ESC "[?7;1$y", false, {Mode(7, 1)}},
      // An Esc typed just before the terminal answered is read with the answer.
      {"Esc typed before the cursor report",
       ESC ESC "[2;3R",
       true,
       {KeyEvent::Code(27), Position(2, 3)}},
      {"Esc typed before a mode report",
       ESC ESC "[?7;1$y",
       false,
       {KeyEvent::Code(27), Mode(7, 1)}},
      {"mode report and cursor report",
       ESC "[?7;2$y" ESC "[2;2R",
       true,
       {Mode(7, 2), Position(2, 2)}},
      // XTGETTCAP's answers to the question for `rep`: kitty's and foot's as they send
      // them, another value, one without the value, one ended by BEL, the 8-bit forms.
      {"kitty has REP",
       ESC "P1+r726570=25703125635c455b257032257b317d252d256462" ESC "\\",
       false,
       {Repeat()}},
      {"foot has REP",
       ESC "P1+r726570=25703125635C455B257032257B317D252D256462" ESC "\\",
       false,
       {Repeat()}},
      {"has REP", ESC "P1+r726570=256370253264255C455B25703225" ESC "\\", false, {Repeat()}},
      {"has REP, a long value",
       ESC "P1+r726570=" + std::string(240, '5') + ESC "\\",
       false,
       {Repeat()}},
      {"has REP, no value", ESC "P1+r726570" ESC "\\", false, {Repeat()}},
      {"has REP, ended by BEL", ESC "P1+r726570=00\a", false, {Repeat()}},
      {"has REP, 8-bit",
       "\x90"
       "1+r726570=00\x9c",
       false,
       {Repeat()}},
      {"has REP, 8-bit in UTF-8",
       "\xc2\x90"
       "1+r726570\xc2\x9c",
       false,
       {Repeat()}},
      {"has REP among keys",
       "a" ESC "P1+r726570" ESC "\\b",
       false,
       {KeyEvent::Code('a'), Repeat(), KeyEvent::Code('b')}},
      // No REP: the terminal says so, answers of another name, another DCS, a string
      // that is not a DCS, an answer cut short by an ESC, a value that is no hex, and one
      // too long to be ours.
      {"has no REP", ESC "P0+r726570" ESC "\\", false, {}},
      {"another capability", ESC "P1+r636F6C6F7273=323536" ESC "\\", false, {}},
      {"a longer name", ESC "P1+r72657070" ESC "\\", false, {}},
      {"DECRQSS answer", ESC "P1$r0m" ESC "\\", false, {}},
      {"OSC that says the same", ESC "]1+r726570" ESC "\\", false, {}},
      {"cut short by an ESC", ESC "P1+r726570" ESC "[A", false, {KeyEvent::Extended(72)}},
      {"value no hex", ESC "P1+r726570=2570x1" ESC "\\", false, {}},
      {"too long", ESC "P1+r726570=" + std::string(300, '0') + ESC "\\", false, {}},
  };
  for (const auto& c : cases) {
    for (std::size_t split = 0; split < c.bytes.size(); ++split) {
      SCOPED_TRACE(std::string(c.name) + ", split at " + std::to_string(split));
      EXPECT_EQ(Decode(c.bytes, c.asked, split), c.events);
    }
  }
}

TEST(TerminalReplies, OnlyOneCursorReportIsTakenPerQuestionAndOnlyForAWhile) {
  KeyDecoder decoder;
  decoder.ExpectCursorReport(kStart);
  std::vector<InputEvent> events;
  decoder.Feed(ESC "[1;2R" ESC "[1;2R", kStart, events);
  EXPECT_EQ(events, (std::vector<InputEvent>{Position(1, 2), KeyEvent::Extended(86)}));

  // A terminal that never answers: once the patience has run out, Shift-F3 is a key again.
  KeyDecoder silent;
  silent.ExpectCursorReport(kStart);
  events.clear();
  silent.Feed(ESC "[1;2R", kStart + KeyDecoder::kReplyPatience + 1, events);
  EXPECT_EQ(events, (std::vector<InputEvent>{KeyEvent::Extended(86)}));
}

TEST(TerminalReplies, EachAnswerSaysWhatItShould) {
  EXPECT_EQ(WideGlyphsFrom(Position(2, 2)), false);
  EXPECT_EQ(WideGlyphsFrom(Position(1, 2)), false);
  EXPECT_EQ(WideGlyphsFrom(Position(2, 3)), true);
  EXPECT_EQ(WideGlyphsFrom(Mode(2026, 1)), std::nullopt);

  const struct {
    TerminalReply reply;
    bool synchronized;
    std::optional<bool> autowrap;
  } cases[] = {
      {Mode(2026, 1), true, std::nullopt},
      {Mode(2026, 2), true, std::nullopt},
      {Mode(2026, 3), true, std::nullopt},
      {Mode(2026, 0), false, std::nullopt},
      {Mode(2026, 4), false, std::nullopt},
      {Mode(2027, 1), false, std::nullopt},
      {Mode(7, 1), false, true},
      {Mode(7, 3), false, true},
      {Mode(7, 2), false, false},
      {Mode(7, 4), false, false},
      {Mode(7, 0), false, std::nullopt},
      {Position(7, 1), false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.reply.first) + ";" + std::to_string(c.reply.second));
    EXPECT_EQ(SynchronizedOutputFrom(c.reply), c.synchronized);
    EXPECT_EQ(AutowrapFoundFrom(c.reply), c.autowrap);
  }
}

}  // namespace
}  // namespace console
