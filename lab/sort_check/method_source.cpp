/*
 * Reads C++ source as text to tell whether a function's body has been written. BodyIsEmpty works
 * on a copy in which Blanked has wiped comments and literals, finds the name with FindDefinition,
 * steps over the parameter list and looks at what stands between the braces. No real parsing is
 * done.
 */
#include "lab/sort_check/method_source.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace sortcheck {
namespace {

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// `source` with every comment, string and character literal blanked out, so that braces
// inside them do not count; line ends stay.
std::string Blanked(std::string_view source) {
  std::string text(source);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      while (i < text.size() && text[i] != '\n') text[i++] = ' ';
    } else if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
      for (; i < stop; ++i) {
        if (text[i] != '\n') text[i] = ' ';
      }
      // The loop above stops one past the comment, and the outer loop adds one again; without this
      // step back a character would be skipped.
      --i;
    } else if (text[i] == '"' || text[i] == '\'') {
      const char quote = text[i];
      // The quotes themselves stay, so a body holding just a literal does not count as empty. A
      // quote left open blanks no further than the end of its line.
      for (++i; i < text.size() && text[i] != quote && text[i] != '\n'; ++i) {
        // Blanks the backslash and moves on to the character after it, so an escaped quote does
        // not end the literal.
        if (text[i] == '\\' && i + 1 < text.size()) text[i++] = ' ';
        text[i] = ' ';
      }
    }
  }
  return text;
}

// Where the name `function` stands followed by its parameter list, or npos.
std::size_t FindDefinition(const std::string& text, std::string_view function) {
  for (std::size_t at = text.find(function); at != std::string::npos;
       at = text.find(function, at + 1)) {
    const std::size_t after = at + function.size();
    // Only whole names count: the "BubbleSort" inside "ImprovedBubbleSort" is passed over.
    if (at > 0 && IsNameCharacter(text[at - 1])) continue;
    if (after < text.size() && IsNameCharacter(text[after])) continue;
    const std::size_t open = text.find_first_not_of(" \t\r\n", after);
    if (open != std::string::npos && text[open] == '(') return open;
  }
  return std::string::npos;
}

}  // namespace

std::optional<bool> BodyIsEmpty(std::string_view source, std::string_view function) {
  const std::string text = Blanked(source);
  const std::size_t parameters = FindDefinition(text, function);
  if (parameters == std::string::npos) return std::nullopt;
  int depth = 0;
  std::size_t i = parameters;
  for (; i < text.size(); ++i) {
    // Counts nested parentheses, so that a parameter with its own pair does not end the list
    // early.
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) break;
  }
  const std::size_t open = text.find('{', i);
  if (open == std::string::npos) return std::nullopt;
  depth = 0;
  for (std::size_t j = open; j < text.size(); ++j) {
    if (text[j] == '{') ++depth;
    if (text[j] == '}' && --depth == 0) {
      // The body is empty when the first character after its opening brace that is not blank is
      // the closing brace itself.
      return text.find_first_not_of(" \t\r\n", open + 1) == j;
    }
  }
  return std::nullopt;
}

// A file that cannot be opened gives an empty text, in which BodyIsEmpty finds no function and
// answers nullopt.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace sortcheck
