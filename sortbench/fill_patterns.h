// The five fill patterns on their own, without a screen: the fill menu draws them, and the
// sort checker and the times table fill their test data with the very same generators.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "sortbench/workbench.h"

namespace sortbench {

// Writes Master[1..n] from the console's random source.
using FillPattern = void (*)(Workbench&, std::int32_t n);

// A number drawn uniformly from 0..k-1, as Console::RandomBelow draws it: the caller's
// drawing function, referred to for the one call it is passed to. A reference, not a
// std::function, which would cost the web page some 20 KB for this one parameter.
class RandomBelow {
 public:
  // clang-format 14 would indent the constructor after its requires clause as a continuation.
  // clang-format off
  template <class Draw>
    requires(!std::is_same_v<std::remove_cvref_t<Draw>, RandomBelow> &&
             std::is_invocable_r_v<std::int32_t, Draw&, std::int32_t>)
  // Not the copy or move constructor's rival: the requires clause above leaves RandomBelow
  // itself to them, which clang-tidy 14's forwarding-reference check does not read.
  // NOLINTNEXTLINE(bugprone-forwarding-reference-overload)
  RandomBelow(Draw&& draw)  // NOLINT(google-explicit-constructor): passed as a lambda
      : draw_(const_cast<void*>(static_cast<const void*>(std::addressof(draw)))),
        call_([](void* d, std::int32_t k) -> std::int32_t {
          return (*static_cast<std::remove_reference_t<Draw>*>(d))(k);
        }) {}
  // clang-format on

  std::int32_t operator()(std::int32_t k) const { return call_(draw_, k); }

 private:
  void* draw_;
  std::int32_t (*call_)(void*, std::int32_t);
};
// The same pattern into master[1..n] of any array of n + 1 elements: for the tools, which
// fill more than the program's 1000.
using FillArray = void (*)(std::int16_t* master, std::int32_t n, const RandomBelow& below);

void AscendingPattern(Workbench& bench, std::int32_t n);
void DescendingPattern(Workbench& bench, std::int32_t n);
void IdenticalPattern(Workbench& bench, std::int32_t n);
void RandomPattern(Workbench& bench, std::int32_t n);
void NearlySortedPattern(Workbench& bench, std::int32_t n);

struct NamedFillPattern {
  std::string_view MenuText;  // code page 437, as the fill menu names it
  FillPattern Fill;
  FillArray FillAny;
};

// In the fill menu's order.
std::array<NamedFillPattern, 5> FillPatterns();

}  // namespace sortbench
