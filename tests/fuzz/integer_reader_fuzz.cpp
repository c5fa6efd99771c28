// The size entry's integer reader against a reference model written from its rules, and
// the whole size entry on the scripted console against the same model.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/random_source.h"
#include "console/scripted/scripted_backend.h"
#include "sortbench/integer_reader.h"
#include "sortbench/size_entry.h"
#include "sortbench/workbench.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "integer reader: %s\n", what);
  std::abort();
}

struct ModelReading {
  bool found = false;
  std::optional<int> value;
};

bool IsDigitIn(char c, bool hex) {
  if (c >= '0' && c <= '9') return true;
  return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// Codes 0..32 before the token are skipped; the token is what follows up to the next
// code 0..32, of which only the first 32 characters count. It must be all number: an
// optional sign, then decimal digits or "$" and hexadecimal digits. Its value must fit
// -32768..32767. The value is found by comparing digit strings, not by arithmetic that
// could overflow.
ModelReading ModelRead(std::string_view line) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t start = 0;
  while (start < line.size() && blank(line[start])) ++start;
  if (start == line.size()) return {};
  std::size_t end = start;
  while (end < line.size() && !blank(line[end])) ++end;
  std::string token(line.substr(start, std::min<std::size_t>(end - start, 32)));

  ModelReading reading{true, std::nullopt};
  bool negative = false;
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) {
    negative = token[0] == '-';
    token.erase(0, 1);
  }
  const bool hex = !token.empty() && token[0] == '$';
  if (hex) token.erase(0, 1);
  if (token.empty()) return reading;
  for (const char c : token) {
    if (!IsDigitIn(c, hex)) return reading;
  }
  token.erase(0, token.find_first_not_of('0'));
  if (token.size() > 5) return reading;  // 5 digits cover both limits in either base
  const long magnitude = token.empty() ? 0 : std::stol(token, nullptr, hex ? 16 : 10);
  const long value = negative ? -magnitude : magnitude;
  if (value < -32768 || value > 32767) return reading;
  reading.value = static_cast<int>(value);
  return reading;
}

void OneLine(FuzzedDataProvider& in) {
  const std::string line = in.ConsumeRemainingBytesAsString();
  const sortbench::IntegerReading got = sortbench::ReadIntegerFromLine(line);
  const ModelReading want = ModelRead(line);
  Require(got.found == want.found, "a blank line is told otherwise");
  Require(got.value.has_value() == want.value.has_value(), "a number is told otherwise");
  if (got.value) Require(*got.value == *want.value, "the value read differs");
}

// Lines typed at the size prompt (codes 32..255 only, so that what is typed is what the
// line holds): the size becomes the first line whose reading is found and in 100..1000.
void SizeEntry(FuzzedDataProvider& in) {
  console::ScriptedBackend backend;
  std::optional<int> want;
  std::int64_t at = 0;
  while (in.remaining_bytes() > 0) {
    std::string line = in.ConsumeRandomLengthString(48);
    for (char& c : line) {
      if (static_cast<unsigned char>(c) < 32) c = ' ';
    }
    at += 10;
    backend.TypeAt(at, line + "\r");
    const ModelReading reading = ModelRead(line);
    if (!want && reading.found && reading.value && *reading.value >= 100 &&
        *reading.value <= 1000) {
      want = *reading.value;
    }
  }
  console::Pcg32Random random;
  int count = -1;
  const console::ScriptedRun run = console::RunScripted(backend, random, [&](console::Console& c) {
    sortbench::Workbench bench(c);
    sortbench::EnterArraySize(bench);
    count = bench.ElementCount;
  });
  Require(run.ended() == want.has_value(), "the size entry ended without an accepted line");
  if (want) {
    Require(count == *want, "the size taken is not the first accepted line's");
    for (int row = 1; row <= console::kRows; ++row) {
      Require(backend.TextRow(row) == std::string(console::kColumns, ' '),
              "the screen is not blank after the size entry");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    OneLine(in);
  } else {
    SizeEntry(in);
  }
  return 0;
}
