/*
 * Feeds terminal input to KeyDecoder and checks the events it appends to a vector. Time is a
 * number of microseconds passed in with each call, so timeouts are tested without sleeping. Most
 * cases are table rows run through one helper that feeds all bytes in one read and then settles at
 * the deadline. Later tests drive Feed, Settle and Deadline themselves, to split keys across reads
 * and to step to either side of the timeout. The last ones flood a single decoder and use a probe
 * to check that the bytes it holds stay bounded.
 */
#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/input_printers.h"
#include "tests/support/key_decoder_probe.h"

namespace console {
namespace {

// A macro and not a constant, so that it joins neighbouring literals at compile time. Keeping it a
// literal of its own also ends the hex escape: written in one piece, "\x1ba" would take the a as a
// further hex digit, whereas ESC "a" is the escape byte and then the letter.
#define ESC "\x1b"

// Taken from the decoder, so the cases at kTimeout - 1 and kTimeout stay on the two sides of the
// boundary when its value changes.
constexpr Micros kTimeout = KeyDecoder::kEscTimeout;

// A key that gives a character code, control codes included. Characters above ASCII are code page
// 437 numbers, so é is 0x82 and not its Unicode value 0xE9.
KeyEvent C(std::uint8_t code) { return KeyEvent::Code(code); }
// A key that gives a scan code instead of a character. The same number means different things in
// the two forms: X(72) is the Up arrow, C(72) is the letter H.
KeyEvent X(std::uint8_t scan) { return KeyEvent::Extended(scan); }

// Bytes with the unprintable ones spelled out, for failure messages.
std::string Visible(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    // Where char is signed, a byte such as 0xC3 is negative, and the shift below would index the
    // hex digits out of range. As an unsigned value it splits into 12 and 3 and prints as <C3>.
    const auto b = static_cast<unsigned char>(c);
    // Tested before the general range, since 0x1B is also below 0x20 and would otherwise come out
    // as <1B>.
    if (b == 0x1B) {
      out += "<ESC>";
    } else if (b < 0x20 || b >= 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "<";
      out += kHex[b >> 4];
      out += kHex[b & 15];
      out += ">";
    } else {
      out += c;
    }
  }
  return out;
}

// Everything `bytes` gives when read at once and then left alone long enough.
std::vector<InputEvent> DecodeAll(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<InputEvent> keys;
  // The start time is arbitrary; only differences between times matter here. Keys that are
  // complete come out of this call, and a tail that could still grow is held back.
  decoder.Feed(bytes, 1000, keys);
  // This is exactly the deadline of the last byte, so whatever is still held gets its final
  // reading: a lone Esc becomes code 27, while ESC [1;5 gives nothing. Without this step both
  // would leave the vector empty and could not be told apart.
  decoder.Settle(1000 + kTimeout, keys);
  return keys;
}

// One row of the tables below: the input as one read and the complete list of events it must give,
// in order. An empty list says that the input is dropped. Rows that expect a drop often end in x,
// which shows that decoding carries on straight after the dropped part.
struct DecodeCase {
  // Becomes part of the test's name in GoogleTest, so it should hold only letters and digits and
  // must not recur within one suite. Separate suites may share a name, as several do with Home.
  const char* name;
  // A string built from a plain literal stops at the first NUL, so a row with a NUL byte has to
  // give its length, as NulIsCtrl2 does.
  std::string bytes;
  std::vector<InputEvent> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase. It prints the input with its control bytes spelled out.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << Visible(c.bytes); }

// Adds nothing to the base class; it exists to fix the parameter type and to give the suites a
// name to attach to.
class DecodeTest : public testing::TestWithParam<DecodeCase> {};

// Runs once for each row of each suite instantiated on DecodeTest. DecodeAll makes a new decoder
// every time, so no row can depend on what another left held.
TEST_P(DecodeTest, GivesTheKeys) {
  EXPECT_EQ(DecodeAll(GetParam().bytes), GetParam().expected) << Visible(GetParam().bytes);
}

std::string CaseName(const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; }

// One case a line in the tables below, where clang-format would pack several on a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SingleBytes, DecodeTest,
    testing::Values(
        DecodeCase{"CtrlCIsBreak", "\x03", {BreakEvent{}}},
        DecodeCase{"DelIsBackspace", "\x7f", {C(8)}},
        DecodeCase{"CtrlHIsBackspace", "\x08", {C(8)}},
        DecodeCase{"Enter", "\r", {C(13)}},
        DecodeCase{"Tab", "\t", {C(9)}},
        DecodeCase{"CtrlAAndCtrlZ", "\x01\x1a", {C(1), C(26)}},
        DecodeCase{"CtrlBackslash", "\x1c", {C(28)}},
        DecodeCase{"NulIsCtrl2", std::string("\0a", 2), {X(3), C('a')}},
        DecodeCase{"PrintableAscii", " Az~", {C(' '), C('A'), C('z'), C('~')}}),
    CaseName);

// Rows from each family and each modifier column, enough to catch a wrong column, a wrong
// key or a family read as another.
INSTANTIATE_TEST_SUITE_P(
    Xterm, DecodeTest,
    testing::Values(
        DecodeCase{"F1Ss3", ESC "OP", {X(59)}},
        DecodeCase{"F4Ss3", ESC "OS", {X(62)}},
        DecodeCase{"F5", ESC "[15~", {X(63)}},
        DecodeCase{"F6", ESC "[17~", {X(64)}},
        DecodeCase{"F10", ESC "[21~", {X(68)}},
        DecodeCase{"F11", ESC "[23~", {X(133)}},
        DecodeCase{"F12", ESC "[24~", {X(134)}},
        DecodeCase{"CtrlF1", ESC "[1;5P", {X(94)}},
        DecodeCase{"ShiftF2", ESC "[1;2Q", {X(85)}},
        DecodeCase{"AltF4", ESC "[1;3S", {X(107)}},
        DecodeCase{"CtrlF9", ESC "[20;5~", {X(102)}},
        DecodeCase{"AltF9", ESC "[20;3~", {X(112)}},
        DecodeCase{"ShiftF10", ESC "[21;2~", {X(93)}},
        DecodeCase{"ShiftF12", ESC "[24;2~", {X(136)}},
        DecodeCase{"CtrlF11", ESC "[23;5~", {X(137)}},
        DecodeCase{"AltF12", ESC "[24;3~", {X(140)}},
        DecodeCase{"Up", ESC "[A", {X(72)}},
        DecodeCase{"Down", ESC "[B", {X(80)}},
        DecodeCase{"Right", ESC "[C", {X(77)}},
        DecodeCase{"Left", ESC "[D", {X(75)}},
        DecodeCase{"UpApplicationMode", ESC "OA", {X(72)}},
        DecodeCase{"LeftApplicationMode", ESC "OD", {X(75)}},
        DecodeCase{"CtrlUp", ESC "[1;5A", {X(141)}},
        DecodeCase{"CtrlRight", ESC "[1;5C", {X(116)}},
        DecodeCase{"AltDown", ESC "[1;3B", {X(160)}},
        DecodeCase{"ShiftLeftIsLeft", ESC "[1;2D", {X(75)}},
        DecodeCase{"Home", ESC "[H", {X(71)}},
        DecodeCase{"End", ESC "[F", {X(79)}},
        DecodeCase{"HomeSs3", ESC "OH", {X(71)}},
        DecodeCase{"EndSs3", ESC "OF", {X(79)}},
        DecodeCase{"CtrlHome", ESC "[1;5H", {X(119)}},
        DecodeCase{"AltEnd", ESC "[1;3F", {X(159)}},
        DecodeCase{"Insert", ESC "[2~", {X(82)}},
        DecodeCase{"Delete", ESC "[3~", {X(83)}},
        DecodeCase{"PageUp", ESC "[5~", {X(73)}},
        DecodeCase{"PageDown", ESC "[6~", {X(81)}},
        DecodeCase{"CtrlInsert", ESC "[2;5~", {X(146)}},
        DecodeCase{"AltDelete", ESC "[3;3~", {X(163)}},
        DecodeCase{"CtrlPageUp", ESC "[5;5~", {X(132)}},
        DecodeCase{"ShiftPageUpIsPageUp", ESC "[5;2~", {X(73)}},
        DecodeCase{"ShiftTab", ESC "[Z", {X(15)}},
        DecodeCase{"OlderVteShiftF1", ESC "O1;2P", {X(84)}},
        DecodeCase{"KittyCtrlF3", ESC "[13;5~", {X(96)}},
        DecodeCase{"AltLowerA", ESC "a", {X(30)}},
        DecodeCase{"AltUpperA", ESC "A", {X(30)}},
        DecodeCase{"AltQ", ESC "q", {X(16)}},
        DecodeCase{"AltP", ESC "p", {X(25)}},
        DecodeCase{"AltL", ESC "l", {X(38)}},
        DecodeCase{"AltZ", ESC "z", {X(44)}},
        DecodeCase{"AltM", ESC "M", {X(50)}},
        DecodeCase{"Alt1", ESC "1", {X(120)}},
        DecodeCase{"Alt9", ESC "9", {X(128)}},
        DecodeCase{"Alt0", ESC "0", {X(129)}}),
    CaseName);

// m = 1 + Shift 1 + Alt 2 + Ctrl 4; with several held, Alt beats Ctrl beats Shift.
INSTANTIATE_TEST_SUITE_P(
    ModifierPrecedence, DecodeTest,
    testing::Values(
        DecodeCase{"NoModifier", ESC "[15;1~", {X(63)}},
        DecodeCase{"ShiftAlt", ESC "[15;4~", {X(108)}},
        DecodeCase{"CtrlShift", ESC "[15;6~", {X(98)}},
        DecodeCase{"CtrlAlt", ESC "[15;7~", {X(108)}},
        DecodeCase{"CtrlAltShift", ESC "[15;8~", {X(108)}},
        DecodeCase{"CtrlShiftUp", ESC "[1;6A", {X(141)}},
        DecodeCase{"MetaBitIgnored", ESC "[1;9A", {X(72)}}),
    CaseName);

// Home and End come here as numbers with a tilde, 1 and 4, where the Xterm suite has the letters H
// and F; the modifier numbers are the same, so 6;5 is Ctrl-PageDown. ESC [1;2R also has the shape
// of a cursor position report for row 1, column 2. With no report asked for it is read as
// Shift-F3, while 2;2R in the EightBitControls suite gives nothing.
INSTANTIATE_TEST_SUITE_P(
    TmuxAndScreen, DecodeTest,
    testing::Values(
        DecodeCase{"Home", ESC "[1~", {X(71)}},
        DecodeCase{"End", ESC "[4~", {X(79)}},
        DecodeCase{"ShiftF3", ESC "[1;2R", {X(86)}},
        DecodeCase{"CtrlPageDown", ESC "[6;5~", {X(118)}},
        DecodeCase{"AltHome", ESC "[1;3~", {X(151)}}),
    CaseName);

// The low function keys have a second bracket, so after ESC [ another [ does not end the sequence:
// one more letter follows, A for F1 up to E for F5. An unknown letter there is swallowed too,
// which is why Z is not typed. Shifted function keys have numbers of their own, with gaps: 26 is
// Shift-F4 (scan code 87) but Shift-F5 (88) is 28, so a scan code cannot be found by adding a
// constant to the number.
INSTANTIATE_TEST_SUITE_P(
    LinuxConsole, DecodeTest,
    testing::Values(
        DecodeCase{"F1", ESC "[[A", {X(59)}},
        DecodeCase{"F3", ESC "[[C", {X(61)}},
        DecodeCase{"F5", ESC "[[E", {X(63)}},
        DecodeCase{"ShiftF3", ESC "[25~", {X(86)}},
        DecodeCase{"ShiftF4", ESC "[26~", {X(87)}},
        DecodeCase{"ShiftF5", ESC "[28~", {X(88)}},
        DecodeCase{"ShiftF7", ESC "[31~", {X(90)}},
        DecodeCase{"ShiftF10", ESC "[34~", {X(93)}},
        DecodeCase{"UnknownLetterDropped", ESC "[[Zx", {C('x')}}),
    CaseName);

// The modifier sits in the last byte instead of a parameter: $ is Shift, ^ is Ctrl and @ is both.
// Lower-case arrow letters mean Shift after [ and Ctrl after O. Alt is one more Esc in front.
// Modifiers then combine by the usual precedence: 25 is already Shift-F3, so 25^ is Ctrl-Shift-F3
// and gives Ctrl-F3's 96; ESC ESC [11^ holds Alt and Ctrl on F1, and Alt wins with 104.
INSTANTIATE_TEST_SUITE_P(
    Rxvt, DecodeTest,
    testing::Values(
        DecodeCase{"F1", ESC "[11~", {X(59)}},
        DecodeCase{"F4", ESC "[14~", {X(62)}},
        DecodeCase{"Home", ESC "[7~", {X(71)}},
        DecodeCase{"End", ESC "[8~", {X(79)}},
        DecodeCase{"ShiftF11", ESC "[23$", {X(135)}},
        DecodeCase{"ShiftF12", ESC "[24$", {X(136)}},
        DecodeCase{"CtrlF1", ESC "[11^", {X(94)}},
        DecodeCase{"CtrlF8", ESC "[19^", {X(101)}},
        DecodeCase{"CtrlF12", ESC "[24^", {X(138)}},
        DecodeCase{"CtrlShiftF3", ESC "[25^", {X(96)}},
        DecodeCase{"ShiftInsertIsInsert", ESC "[2$", {X(82)}},
        DecodeCase{"CtrlInsert", ESC "[2^", {X(146)}},
        DecodeCase{"CtrlShiftDelete", ESC "[3@", {X(147)}},
        DecodeCase{"CtrlPageDown", ESC "[6^", {X(118)}},
        DecodeCase{"ShiftUp", ESC "[a", {X(72)}},
        DecodeCase{"ShiftLeft", ESC "[d", {X(75)}},
        DecodeCase{"CtrlUp", ESC "Oa", {X(141)}},
        DecodeCase{"CtrlDown", ESC "Ob", {X(145)}},
        DecodeCase{"CtrlRight", ESC "Oc", {X(116)}},
        DecodeCase{"CtrlLeft", ESC "Od", {X(115)}},
        DecodeCase{"AltCtrlF1", ESC ESC "[11^", {X(104)}},
        DecodeCase{"AltUp", ESC ESC "[A", {X(152)}},
        DecodeCase{"AltF2Ss3", ESC ESC "OQ", {X(105)}},
        DecodeCase{"AltPageUp", ESC ESC "[5~", {X(153)}},
        DecodeCase{"AltLinuxF1", ESC ESC "[[A", {X(104)}}),
    CaseName);

// What an Esc means depends on what follows it.
INSTANTIATE_TEST_SUITE_P(
    EscFollowedBy, DecodeTest,
    testing::Values(
        DecodeCase{"Nothing", ESC, {C(27)}},
        DecodeCase{"Esc", ESC ESC, {C(27), C(27)}},
        DecodeCase{"EscAndLetter", ESC ESC "a", {C(27), X(30)}},
        DecodeCase{"CtrlA", ESC "\x01", {C(27), C(1)}},
        DecodeCase{"Space", ESC " ", {C(' ')}},  // Alt-Space: a plain space
        DecodeCase{"CtrlC", ESC "\x03", {C(27), BreakEvent{}}},
        DecodeCase{"LoneStringIntroducerWithoutAltKey", ESC "^", {C(27), C('^')}},
        DecodeCase{"Utf8Letter", ESC "\xc3\xa9", {C(27), C(0x82)}},
        DecodeCase{"UnfinishedSs3IsAltShiftO", ESC "O", {X(24)}},
        DecodeCase{"UnfinishedCsiIsAltBracket", ESC "[", {X(26)}},
        DecodeCase{"UnfinishedParametersDropped", ESC "[1;5", {}},
        DecodeCase{"SeveralKeysInOneRead", ESC "[A" ESC "OB" "x" ESC "[15~",
                   {X(72), X(80), C('x'), X(63)}}),
    CaseName);

// The enhanced keyboard's Alt with punctuation and with keys that send a control code:
// extended keys, never Esc and a character.
INSTANTIATE_TEST_SUITE_P(
    AltWithOtherKeys, DecodeTest,
    testing::Values(DecodeCase{"Bracket", ESC "[", {X(26)}},
                    DecodeCase{"ClosingBracket", ESC "]", {X(27)}},
                    DecodeCase{"Enter", ESC "\r", {X(28)}},
                    DecodeCase{"Semicolon", ESC ";", {X(39)}},
                    DecodeCase{"Quote", ESC "'", {X(40)}},
                    DecodeCase{"Backquote", ESC "`", {X(41)}},
                    DecodeCase{"Backslash", ESC "\\", {X(43)}},
                    DecodeCase{"Comma", ESC ",", {X(51)}},
                    DecodeCase{"Period", ESC ".", {X(52)}},
                    DecodeCase{"Slash", ESC "/", {X(53)}},
                    DecodeCase{"Minus", ESC "-", {X(130)}},
                    DecodeCase{"Equals", ESC "=", {X(131)}},
                    DecodeCase{"Delete", ESC "\x7f", {X(14)}},
                    DecodeCase{"Backspace", ESC "\b", {X(14)}},
                    DecodeCase{"Tab", ESC "\t", {X(165)}},
                    DecodeCase{"P", ESC "P", {X(25)}},
                    // konsole's modified F1..F4: the modifier as the only parameter.
                    DecodeCase{"KonsoleShiftF3", ESC "O2R", {X(86)}},
                    DecodeCase{"KonsoleAltF3", ESC "O3R", {X(106)}},
                    DecodeCase{"KonsoleCtrlF3", ESC "O5R", {X(96)}},
                    DecodeCase{"KonsoleShiftF1", ESC "O2P", {X(84)}}),
    CaseName);

// st in its normal keypad mode, as it sends its edit keys. `ESC [M` alone is Ctrl-Delete;
// with bytes straight after it, an X10 mouse report (below).
INSTANTIATE_TEST_SUITE_P(
    St, DecodeTest,
    testing::Values(
        DecodeCase{"Insert", ESC "[4h", {X(82)}},
        DecodeCase{"ShiftInsert", ESC "[4l", {X(82)}},
        DecodeCase{"CtrlInsert", ESC "[L", {X(146)}},
        DecodeCase{"Delete", ESC "[P", {X(83)}},
        DecodeCase{"ShiftDelete", ESC "[2K", {X(83)}},
        DecodeCase{"CtrlDelete", ESC "[M", {X(147)}},
        DecodeCase{"CtrlDeleteThenEnter", ESC "[M\r", {X(147), C(13)}},
        DecodeCase{"ShiftHome", ESC "[2J", {X(71)}},
        DecodeCase{"ShiftEnd", ESC "[K", {X(79)}},
        DecodeCase{"CtrlEnd", ESC "[J", {X(117)}},
        DecodeCase{"ShiftF1StaysF1", ESC "[1;2P", {X(84)}},
        DecodeCase{"KeypadBeginDropped", ESC "[Ex", {C('x')}}),
    CaseName);

// Strings a terminal may send and no key sends are skipped to their end, however long;
// the key after them arrives. An X10 mouse report's three raw bytes go with it.
INSTANTIATE_TEST_SUITE_P(
    TerminalStrings, DecodeTest,
    testing::Values(
        DecodeCase{"OscEndedByBell", ESC "]11;rgb:0000/0000/0000\ax", {C('x')}},
        DecodeCase{"OscEndedByStringTerminator", ESC "]0;title" ESC "\\x", {C('x')}},
        DecodeCase{"LongOsc", ESC "]" + std::string(5000, 'a') + "\ax", {C('x')}},
        DecodeCase{"Dcs", ESC "P1$r0m" ESC "\\x", {C('x')}},
        DecodeCase{"Apc", ESC "_Gi=1;OK" ESC "\\x", {C('x')}},
        DecodeCase{"EscInsideStringStartsAKey", ESC "]0;t" ESC "[Ax", {X(72), C('x')}},
        DecodeCase{"X10Mouse", ESC "[M !!x", {C('x')}},
        DecodeCase{"X10MouseWithHighBytes", ESC "[M\xff\x80\x1bx", {C('x')}},
        DecodeCase{"UnendedStringDropped", ESC "]0;title", {}}),
    CaseName);

// A terminal set for 8-bit controls writes C1 controls, as bytes or in UTF-8: CSI and SS3
// start sequences, DCS, SOS, OSC, PM and APC strings, ST ends a string. Neither form is
// ever a typed character (a typed code page 437 character 80..9F is its own Unicode
// character's UTF-8), so nothing in them is typed.
INSTANTIATE_TEST_SUITE_P(
    EightBitControls, DecodeTest,
    testing::Values(
        DecodeCase{"CsiKey", "\x9b" "A", {X(72)}},
        DecodeCase{"Ss3Key", "\x8f" "P", {X(59)}},
        DecodeCase{"CsiInUtf8", "\xc2\x9b" "B", {X(80)}},
        DecodeCase{"ModeReport", "\x9b?7;1$yx",
                   {TerminalReply{TerminalReply::Kind::kMode, 7, 1}, C('x')}},
        DecodeCase{"ModeReportInUtf8", "\xc2\x9b?7;2$yx",
                   {TerminalReply{TerminalReply::Kind::kMode, 7, 2}, C('x')}},
        DecodeCase{"UnaskedCursorReport", "\x9b" "2;2Rx", {C('x')}},
        DecodeCase{"OscToSt", "\x9d" "0;title\x9cx", {C('x')}},
        DecodeCase{"OscToBell", "\x9d" "0;title\ax", {C('x')}},
        DecodeCase{"OscToEscBackslash", "\x9d" "0;title" ESC "\\x", {C('x')}},
        DecodeCase{"OscInUtf8ToStInUtf8", "\xc2\x9d" "0;title\xc2\x9cx", {C('x')}},
        // C5 9C is a letter (U+015C): its 9C does not end the string.
        DecodeCase{"OscWithUtf8Text", "\x9d" "0;\xc5\x9cR\xc3\xa9\x9cx", {C('x')}},
        DecodeCase{"Dcs", "\x90" "1$r0m\x9cx", {C('x')}},
        DecodeCase{"Sos", "\x98" "RPF\x9cx", {C('x')}},
        DecodeCase{"SosSevenBit", ESC "XRPF" ESC "\\x", {C('x')}},
        DecodeCase{"Pm", "\x9e" "RPF\x9cx", {C('x')}},
        DecodeCase{"Apc", "\x9f" "Gi=1;OK\x9cx", {C('x')}},
        DecodeCase{"OtherControlsDropped", "\x84\x85\x8d\x9c\xc2\x85x", {C('x')}},
        DecodeCase{"ControlCutsSequence", ESC "[2\x9b" "B", {X(80)}},
        DecodeCase{"UnfinishedCsiDropped", "\x9b", {}},
        DecodeCase{"UnfinishedCsiInUtf8Dropped", "\xc2\x9b" "1;", {}},
        // What stays a key: ESC X alone is Alt-X, a typed cent sign is code 9B.
        DecodeCase{"AltShiftX", ESC "X", {X(45)}},
        DecodeCase{"TypedCentSign", "\xc2\xa2", {C(0x9B)}}),
    CaseName);

// kitty's keyboard protocol and xterm's modifyOtherKeys send every key as a character
// code and modifiers; each is the PC key it stands for.
INSTANTIATE_TEST_SUITE_P(
    KeyboardProtocols, DecodeTest,
    testing::Values(
        DecodeCase{"KittyCtrlC", ESC "[99;5u", {BreakEvent{}}},
        DecodeCase{"KittyEsc", ESC "[27u", {C(27)}},
        DecodeCase{"KittyAltEsc", ESC "[27;3u", {X(1)}},
        DecodeCase{"KittyEnter", ESC "[13u", {C(13)}},
        DecodeCase{"KittyAltEnter", ESC "[13;3u", {X(28)}},
        DecodeCase{"KittyCtrlEnter", ESC "[13;5u", {C(10)}},
        DecodeCase{"KittyTab", ESC "[9u", {C(9)}},
        DecodeCase{"KittyShiftTab", ESC "[9;2u", {X(15)}},
        DecodeCase{"KittyAltTab", ESC "[9;3u", {X(165)}},
        DecodeCase{"KittyBackspace", ESC "[127u", {C(8)}},
        DecodeCase{"KittyAltBackspace", ESC "[127;3u", {X(14)}},
        DecodeCase{"KittyCtrlBackspace", ESC "[127;5u", {C(127)}},
        DecodeCase{"KittyCtrl2", ESC "[50;5u", {X(3)}},
        DecodeCase{"KittyLetter", ESC "[97u", {C('a')}},
        DecodeCase{"KittyShiftLetter", ESC "[97;2u", {C('A')}},
        DecodeCase{"KittyCapsLockLetter", ESC "[97;65u", {C('A')}},
        DecodeCase{"KittyShiftedAlternate", ESC "[49:33;2u", {C('!')}},
        DecodeCase{"KittyWithText", ESC "[97;2;65u", {C('A')}},
        DecodeCase{"KittyCtrlA", ESC "[97;5u", {C(1)}},
        DecodeCase{"KittyCtrlZ", ESC "[122;5u", {C(26)}},
        DecodeCase{"KittyCtrlShiftZ", ESC "[122;6u", {C(26)}},
        DecodeCase{"KittyCtrlBracket", ESC "[91;5u", {C(27)}},
        DecodeCase{"KittyAltX", ESC "[120;3u", {X(45)}},
        DecodeCase{"KittyCtrlAltXIsAltX", ESC "[120;7u", {X(45)}},
        DecodeCase{"KittyAlt1", ESC "[49;3u", {X(120)}},
        DecodeCase{"KittyAltSpace", ESC "[32;3u", {C(' ')}},
        DecodeCase{"KittyCtrlSpaceDropped", ESC "[32;5ux", {C('x')}},
        DecodeCase{"KittyCtrl1Dropped", ESC "[49;5ux", {C('x')}},
        DecodeCase{"KittyAccentedLetter", ESC "[233u", {C(0x82)}},
        DecodeCase{"KittyCtrlAccentDropped", ESC "[233;5ux", {C('x')}},
        DecodeCase{"KittyRepeat", ESC "[97;1:2u", {C('a')}},
        DecodeCase{"KittyReleaseDropped", ESC "[97;1:3ux", {C('x')}},
        DecodeCase{"KittyKeypadDigit", ESC "[57400u", {C('1')}},
        DecodeCase{"KittyKeypadEnter", ESC "[57414u", {C(13)}},
        DecodeCase{"KittyKeypadUp", ESC "[57419u", {X(72)}},
        DecodeCase{"KittyCtrlKeypadEnd", ESC "[57424;5u", {X(117)}},
        DecodeCase{"KittyModifierKeyDropped", ESC "[57441;2ux", {C('x')}},
        DecodeCase{"KittyFlagsReplyDropped", ESC "[?1ux", {C('x')}},
        // Function and cursor keys keep their forms, with kitty's event type added.
        DecodeCase{"KittyCtrlF1Press", ESC "[1;5:1P", {X(94)}},
        DecodeCase{"KittyF5ReleaseDropped", ESC "[15;1:3~x", {C('x')}},
        DecodeCase{"KittyUpReleaseDropped", ESC "[1;1:3Ax", {C('x')}},
        DecodeCase{"ModifyOtherKeysCtrlC", ESC "[27;5;99~", {BreakEvent{}}},
        DecodeCase{"ModifyOtherKeysCtrlA", ESC "[27;5;97~", {C(1)}},
        DecodeCase{"ModifyOtherKeysCtrlShiftA", ESC "[27;6;65~", {C(1)}},
        DecodeCase{"ModifyOtherKeysAltA", ESC "[27;3;97~", {X(30)}},
        DecodeCase{"ModifyOtherKeysCtrlEnter", ESC "[27;5;13~", {C(10)}},
        DecodeCase{"ModifyOtherKeysCtrlBackspace", ESC "[27;5;127~", {C(127)}},
        DecodeCase{"ModifyOtherKeysShiftTab", ESC "[27;2;9~", {X(15)}},
        DecodeCase{"ModifyOtherKeysAltEsc", ESC "[27;3;27~", {X(1)}},
        DecodeCase{"ModifyOtherKeysOtherFirstNumberDropped", ESC "[28;5;99~x", {C('x')}}),
    CaseName);

// Sequences no key sends vanish whole; the key after them still arrives.
INSTANTIATE_TEST_SUITE_P(
    UnknownSequences, DecodeTest,
    testing::Values(
        DecodeCase{"BracketedPaste", ESC "[200~x", {C('x')}},
        DecodeCase{"SgrMouseReport", ESC "[<0;10;20Mx", {C('x')}},
        DecodeCase{"DeviceAttributes", ESC "[?1;2cx", {C('x')}},
        DecodeCase{"ModeReportWithDollar", ESC "[1;2$yx", {C('x')}},
        DecodeCase{"UnusedNumber", ESC "[99~x", {C('x')}},
        DecodeCase{"NumberWithoutTilde", ESC "[~x", {C('x')}},
        DecodeCase{"ThreeParameters", ESC "[1;5;2Ax", {C('x')}},
        DecodeCase{"SubParameter", ESC "[1:5Ax", {C('x')}},
        DecodeCase{"Intermediate", ESC "[ Ax", {C('x')}},
        DecodeCase{"UnknownFinal", ESC "[1;5Yx", {C('x')}},
        DecodeCase{"UnknownSs3", ESC "Ozx", {C('x')}},
        DecodeCase{"OverlongNumber", ESC "[" + std::string(100, '1') + "~x", {C('x')}},
        DecodeCase{"OverlongParameterList", ESC "[" + std::string(200, ';') + "Ax", {C('x')}},
        // A byte that cannot be inside a sequence ends it and is read as itself.
        DecodeCase{"CutByEnter", ESC "[1;5\rx", {C(13), C('x')}},
        DecodeCase{"CutByCtrlC", ESC "[2\x03", {BreakEvent{}}},
        DecodeCase{"CutByEsc", ESC "[2" ESC "[B", {X(80)}},
        DecodeCase{"CutByUtf8", ESC "[2\xc3\xa1", {C(0xA0)}},
        DecodeCase{"OverlongCutByEnter", ESC "[" + std::string(50, '2') + "\r", {C(13)}}),
    CaseName);

// A character is decoded to Unicode first and then looked up in code page 437. C3 A9 gives 3 * 64
// + 0x29 = 0xE9, which is é, code 0x82; a character the page lacks gives nothing. Malformed input
// is dropped without eating what follows: in C3 x only the C3 goes, and in C3 C3 A9 the second
// lead byte starts a new character. A half character left at the end vanishes at the deadline,
// unlike a lone Esc, which becomes a key.
INSTANTIATE_TEST_SUITE_P(
    Utf8, DecodeTest,
    testing::Values(
        DecodeCase{"HungarianLetters", "\xc3\xa9\xc3\xa1\xc3\xad\xc3\xb3\xc3\xb6\xc3\xbc\xc3\xb4",
                   {C(0x82), C(0xA0), C(0xA1), C(0xA2), C(0x94), C(0x81), C(0x93)}},
        DecodeCase{"CapitalEAcute", "\xc3\x89", {C(0x90)}},
        DecodeCase{"ThreeByteBoxDrawing", "\xe2\x94\x80", {C(0xC4)}},
        DecodeCase{"MissingFromCodePageDropped", "\xc5\x91x", {C('x')}},  // o double acute
        DecodeCase{"EuroDropped", "\xe2\x82\xacx", {C('x')}},
        DecodeCase{"FourByteDropped", "\xf0\x9f\x98\x80x", {C('x')}},
        DecodeCase{"C1ControlDropped", "\xc2\x85x", {C('x')}},
        DecodeCase{"StrayContinuation", "\x80\xbfx", {C('x')}},
        DecodeCase{"OverlongTwoByte", "\xc0\xafx", {C('x')}},
        DecodeCase{"OverlongThreeByte", "\xe0\x80\xafx", {C('x')}},
        DecodeCase{"OverlongFourByte", "\xf0\x80\x80\xafx", {C('x')}},
        DecodeCase{"Surrogate", "\xed\xa0\x80x", {C('x')}},
        DecodeCase{"BeyondUnicode", "\xf4\x90\x80\x80x", {C('x')}},
        DecodeCase{"BadLeads", "\xf5\xf8\xfex", {C('x')}},
        DecodeCase{"TruncatedBeforeAscii", "\xc3x", {C('x')}},
        DecodeCase{"TruncatedThreeByte", "\xe2\x94x", {C('x')}},
        DecodeCase{"LeadRestartsCharacter", "\xc3\xc3\xa9", {C(0x82)}},
        DecodeCase{"TruncatedBeforeEsc", "\xc3" ESC "[A", {X(72)}},
        DecodeCase{"TruncatedAtEnd", "\xc3", {}}),
    CaseName);
// clang-format on

// A key split across reads at any point, each part within the timeout of the last,
// decodes as when read whole, and at the moment its last byte arrives.
TEST(KeyDecoderSplitTest, EverySplitPointGivesTheSameKey) {
  // The rows cover different reasons to wait: parameters, a doubled Esc, SS3 with parameters, a
  // second bracket, a $ ending, Alt with a letter, and a multi-byte character. A row belongs here
  // only if no shorter beginning of it gives a key at once, because the test expects nothing from
  // the first part.
  const DecodeCase cases[] = {
      {"CtrlUp", ESC "[1;5A", {X(141)}},         {"AltCtrlF1", ESC ESC "[11^", {X(104)}},
      {"OlderVteShiftF1", ESC "O1;2P", {X(84)}}, {"LinuxF2", ESC "[[B", {X(60)}},
      {"RxvtShiftF11", ESC "[23$", {X(135)}},    {"AltA", ESC "a", {X(30)}},
      {"BoxDrawing", "\xe2\x94\x80", {C(0xC4)}},
  };
  for (const auto& c : cases) {
    // Runs from 1 to size - 1, so neither part is empty: the six bytes of ESC [1;5A are split in
    // five ways.
    for (std::size_t split = 1; split < c.bytes.size(); ++split) {
      SCOPED_TRACE(std::string(c.name) + " split at " + std::to_string(split));
      KeyDecoder decoder;
      std::vector<InputEvent> keys;
      decoder.Feed(std::string_view(c.bytes).substr(0, split), 0, keys);
      // Some beginnings would be keys if nothing followed, such as ESC [ for Alt-[. They must not
      // be given out while the rest may still arrive.
      EXPECT_TRUE(keys.empty());
      // The last moment at which the second part still joins the first, which was fed at time 0
      // and is due at kTimeout. There is no Settle afterwards, so the key has to come out of this
      // call.
      decoder.Feed(std::string_view(c.bytes).substr(split), kTimeout - 1, keys);
      EXPECT_EQ(keys, c.expected);
      // With the key complete nothing may stay held. A deadline left behind would tell the caller
      // to wake up for input that is already finished.
      EXPECT_EQ(decoder.Deadline(), std::nullopt);
    }
    SCOPED_TRACE(std::string(c.name) + " byte by byte");
    KeyDecoder decoder;
    std::vector<InputEvent> keys;
    Micros now = 0;
    for (const char byte : c.bytes) {
      // Settles before feeding, as an input loop does when it wakes with new bytes. It comes one
      // microsecond before the deadline each time, so it must release nothing.
      decoder.Settle(now, keys);
      decoder.Feed(std::string_view(&byte, 1), now, keys);
      // The deadline has to move with each byte. The sixth byte of ESC [1;5A arrives at 5 *
      // (kTimeout - 1), long after the first byte's own deadline, and must still complete the key.
      now += kTimeout - 1;
    }
    EXPECT_EQ(keys, c.expected);
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
  }
}

// Held bytes wait exactly kEscTimeout after the last byte: one microsecond less and the
// next bytes still join them.
struct TimeoutCase {
  const char* name;
  std::string first;
  std::string second;
  // Time between the two reads. The second is fed at 5000 + gap, so a gap of kTimeout lands
  // exactly on the deadline of the first.
  Micros gap;
  // The events of both reads together, including those the first one gives up when the second
  // comes too late.
  std::vector<InputEvent> expected;
};

void PrintTo(const TimeoutCase& c, std::ostream* os) {
  *os << Visible(c.first) << " then after " << c.gap << " us " << Visible(c.second);
}

class KeyDecoderTimeoutTest : public testing::TestWithParam<TimeoutCase> {};

// No Settle is called between the reads, so the second Feed has to notice by itself that the
// deadline has passed and deal with the held bytes before it reads the new ones. Otherwise a late
// [A would still join the Esc and turn into the Up key.
TEST_P(KeyDecoderTimeoutTest, SecondReadAfterGap) {
  const auto& c = GetParam();
  KeyDecoder decoder;
  std::vector<InputEvent> keys;
  decoder.Feed(c.first, 5000, keys);
  decoder.Feed(c.second, 5000 + c.gap, keys);
  // Counted from the second read, since new bytes start a new wait. It releases anything that read
  // left held, so the comparison covers the whole input.
  decoder.Settle(5000 + c.gap + kTimeout, keys);
  EXPECT_EQ(keys, c.expected);
}

// The rows come in pairs, one microsecond apart. The deadline itself counts as too late. What
// becomes of stale bytes depends on what they are: a lone Esc turns into key 27, but half a
// sequence or half a character is dropped, and the second read is then decoded from scratch. That
// is why 5A is typed as two characters. A late A9 is a stray continuation byte and gives nothing,
// so an x follows it to show that decoding goes on.
INSTANTIATE_TEST_SUITE_P(
    Boundary, KeyDecoderTimeoutTest,
    testing::Values(
        TimeoutCase{"EscThenSequenceJustInTime", ESC, "[A", kTimeout - 1, {X(72)}},
        TimeoutCase{"EscThenSequenceTooLate", ESC, "[A", kTimeout, {C(27), C('['), C('A')}},
        TimeoutCase{"EscThenLetterJustInTime", ESC, "x", kTimeout - 1, {X(45)}},
        TimeoutCase{"EscThenLetterTooLate", ESC, "x", kTimeout, {C(27), C('x')}},
        TimeoutCase{"HalfSequenceJustInTime", ESC "[1;", "5A", kTimeout - 1, {X(141)}},
        TimeoutCase{"HalfSequenceTooLateDropped", ESC "[1;", "5A", kTimeout, {C('5'), C('A')}},
        TimeoutCase{"HalfCharacterJustInTime", "\xc3", "\xa9", kTimeout - 1, {C(0x82)}},
        TimeoutCase{"HalfCharacterTooLateDropped", "\xc3", "\xa9x", kTimeout, {C('x')}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(KeyDecoderDeadlineTest, SettlesAtTheDeadlineNotBefore) {
  KeyDecoder decoder;
  std::vector<InputEvent> keys;
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  // A plain letter cannot be the start of anything longer, so it is given at once and sets no
  // deadline.
  decoder.Feed("a", 100, keys);
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  decoder.Feed(ESC, 200, keys);
  // Compares the optional itself with the time, so a missing deadline fails the test instead of
  // being dereferenced. It is an assertion because the steps below are meaningless without this
  // deadline.
  ASSERT_EQ(decoder.Deadline(), 200 + kTimeout);
  // Settling early must change nothing, which lets a caller settle at any time without checking
  // the deadline first.
  decoder.Settle(200 + kTimeout - 1, keys);
  EXPECT_EQ(keys, (std::vector<InputEvent>{C('a')}));
  decoder.Settle(200 + kTimeout, keys);
  EXPECT_EQ(keys, (std::vector<InputEvent>{C('a'), C(27)}));
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

// The wait runs from the last byte and not from the first: after reads at 0 and 30 the deadline is
// 30 + kTimeout. An empty read must not extend it, or repeated empty reads could hold a lone Esc
// back for ever. The gaps of 30 have to stay below kTimeout, or the bracket would arrive too late
// and be typed as a character.
TEST(KeyDecoderDeadlineTest, EachByteRestartsTheWait) {
  KeyDecoder decoder;
  std::vector<InputEvent> keys;
  decoder.Feed(ESC, 0, keys);
  decoder.Feed("[", 30, keys);
  EXPECT_EQ(decoder.Deadline(), 30 + kTimeout);
  decoder.Feed("", 60, keys);  // an empty read is no byte
  EXPECT_EQ(decoder.Deadline(), 30 + kTimeout);
}

// Past the limit the decoder cannot keep the digits, but it still has to know that it is inside a
// sequence, and that state needs a deadline like any other. Without one, a sequence that never
// ends would go on swallowing the keys typed after it.
TEST(KeyDecoderDeadlineTest, OverlongSequenceStillHasADeadline) {
  KeyDecoder decoder;
  std::vector<InputEvent> keys;
  // Twice the limit in a single read, so the bound has to hold within one Feed and not just
  // between calls.
  decoder.Feed(ESC "[" + std::string(KeyDecoder::kMaxHeldBytes * 2, '1'), 0, keys);
  EXPECT_LE(console::KeyDecoderProbe::HeldBytes(decoder), KeyDecoder::kMaxHeldBytes);
  ASSERT_EQ(decoder.Deadline(), kTimeout);
  decoder.Settle(kTimeout, keys);
  // The sequence was given up by the Settle above, so this tilde no longer ends anything and is
  // typed. Had it come in time it would have been swallowed with the digits, as in the
  // OverlongNumber row.
  decoder.Feed("~x", kTimeout, keys);
  EXPECT_EQ(keys, (std::vector<InputEvent>{C('~'), C('x')}));
}

// Every scan code a PC key in the key list has: nothing else may ever come out.
std::set<int> KnownScanCodes() {
  // Ctrl-2 (3); Alt with punctuation, Enter, Backspace and Tab among them (14, 26..28,
  // 39..41, 43, 51..53, 130, 131, 165).
  std::set<int> codes = {3,  14, 15, 43, 71,  72,  73,  75,  77,  79,
                         80, 81, 82, 83, 130, 131, 132, 155, 157, 165};
  // Both ends are included. The function keys fill whole blocks: 59 to 68 are F1 to F10, and 84 to
  // 113 are the same ten with Shift, then Ctrl, then Alt. The range from 133 holds F11 and F12 in
  // their four states up to 140, and then Ctrl-Up at 141. A key given a new scan code has to be
  // added here or the flood test may reject it.
  const std::pair<int, int> ranges[] = {{16, 28},   {30, 41},   {44, 53},   {59, 68},
                                        {84, 113},  {115, 119}, {120, 129}, {133, 141},
                                        {145, 147}, {151, 153}, {159, 163}};
  for (const auto& [first, last] : ranges) {
    for (int code = first; code <= last; ++code) codes.insert(code);
  }
  return codes;
}

// Random bytes, weighted towards the ones sequences are made of, in random reads at
// random times: every key that comes out is one a keyboard can give, and the held bytes
// stay within their bound.
TEST(KeyDecoderFloodTest, RandomBytesGiveOnlyRealKeys) {
  const std::set<int> scan_codes = KnownScanCodes();
  // Repeated characters are weights: Esc, [, O and ; stand three times each, so that sequences
  // start and go on often. The 0x03 is there so that breaks occur, which the end of the test
  // requires.
  const std::string alphabet = ESC ESC ESC "[[[OOO;;;0123456789~~$^@ABCDHFPQRSZabcd\x03\x7f\r";
  // The fixed seed makes a failure repeat on the same standard library. Another library may turn
  // the same generator output into different numbers, as the standard leaves the distributions'
  // method open.
  std::mt19937 random(20240611);
  // One decoder serves all the reads, so whatever one read leaves half finished is carried into
  // the next.
  KeyDecoder decoder;
  std::vector<InputEvent> keys;
  Micros now = 0;
  for (int read = 0; read < 20000; ++read) {
    std::string bytes;
    const int length = std::uniform_int_distribution<int>(1, 12)(random);
    for (int i = 0; i < length; ++i) {
      // True for 1, 2 and 3 out of 0 to 3, so three bytes in four come from the alphabet and the
      // fourth may be any value, NUL and broken UTF-8 included.
      const bool from_alphabet = std::uniform_int_distribution<int>(0, 3)(random) != 0;
      bytes +=
          from_alphabet
              ? alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)]
              : static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    }
    // Gaps run from 0 to twice the timeout, so about half the reads can still join held bytes and
    // the others find them expired. Time never runs backwards.
    now += std::uniform_int_distribution<Micros>(0, 2 * kTimeout)(random);
    decoder.Settle(now, keys);
    decoder.Feed(bytes, now, keys);
    // Checked after each read and not just at the end, because a later key or timeout would empty
    // the buffer and hide a moment when it had grown too far.
    ASSERT_LE(console::KeyDecoderProbe::HeldBytes(decoder), KeyDecoder::kMaxHeldBytes);
  }
  std::set<KeyEvent::Kind> kinds;  // so the check below is not passed by making no keys
  bool saw_break = false;
  for (const auto& event : keys) {
    saw_break = saw_break || std::holds_alternative<BreakEvent>(event);
    // Null for a BreakEvent as well as for a reply. The break was already noted above, so both can
    // be passed over here.
    const auto* key_event = std::get_if<KeyEvent>(&event);
    if (key_event == nullptr) continue;  // a reply the random bytes happened to form
    const KeyEvent& key = *key_event;
    SCOPED_TRACE(testing::PrintToString(key));
    kinds.insert(key.kind);
    switch (key.kind) {
      case KeyEvent::Kind::kCode:
        // A NUL byte is Ctrl-2 and must come out as scan code 3, not as character code 0.
        EXPECT_NE(key.code, 0);
        EXPECT_NE(key.code, 3);    // Ctrl-C is a break, never a code
        EXPECT_NE(key.code, 127);  // Backspace is 8
        break;
      case KeyEvent::Kind::kExtended:
        EXPECT_TRUE(scan_codes.contains(key.code));
        break;
    }
  }
  EXPECT_EQ(kinds, (std::set{KeyEvent::Kind::kCode, KeyEvent::Kind::kExtended}));
  EXPECT_TRUE(saw_break);
}

// Stretches one sequence over 1000 reads of ten bytes, one microsecond apart, so it never times
// out and only the decoder's own limit can keep the held bytes down.
TEST(KeyDecoderFloodTest, EndlessParametersStayBounded) {
  KeyDecoder decoder;
  std::vector<InputEvent> keys;
  decoder.Feed(ESC "[", 0, keys);
  for (int i = 0; i < 1000; ++i) {
    decoder.Feed("1;2;3;4;5;", i, keys);
    ASSERT_LE(console::KeyDecoderProbe::HeldBytes(decoder), KeyDecoder::kMaxHeldBytes);
  }
  // The tilde arrives in time and ends the sequence, so all 10,000 parameter bytes vanish with it
  // and only the x is typed. This is the counterpart of OverlongSequenceStillHasADeadline, where
  // the wait runs out first and the tilde is typed.
  decoder.Feed("~x", 1000, keys);
  EXPECT_EQ(keys, (std::vector<InputEvent>{C('x')}));
}

}  // namespace
}  // namespace console
