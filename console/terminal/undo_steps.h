// The steps that undo a setup, run in reverse: on destruction or on a failed setup.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace console {

class UndoSteps {
 public:
  UndoSteps() = default;
  UndoSteps(const UndoSteps&) = delete;
  UndoSteps& operator=(const UndoSteps&) = delete;
  ~UndoSteps() { RunAll(); }

  void Push(std::function<void()> step) { steps_.push_back(std::move(step)); }

  // Runs every step, the last pushed first; one that throws does not stop the others.
  void RunAll() noexcept {
    while (!steps_.empty()) {
      try {
        steps_.back()();
      } catch (...) {
        // An undo that fails cannot be helped; the others still run.
      }
      steps_.pop_back();
    }
  }

 private:
  std::vector<std::function<void()>> steps_;
};

}  // namespace console
