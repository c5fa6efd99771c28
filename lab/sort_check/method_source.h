// What the method file itself says: whether a method's function body is still empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sortcheck {

// Whether the body of the function template `function` in the C++ text `source` holds
// nothing but blanks and comments; nullopt when no such function is found in it.
std::optional<bool> BodyIsEmpty(std::string_view source, std::string_view function);

// The whole file at `path`; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace sortcheck
