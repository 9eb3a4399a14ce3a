/*
 * Turns each useful line of a file into one or two words appended to the caller's list, as a
 * command line would give them but without a shell: quotes, backslashes and variables stay plain
 * text. A line is trimmed, split at most once, and its path part then passes through WithHome.
 */
#include "cli/OptionsFile.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

namespace brimsel {

namespace {

// The carriage return is here because getline leaves it at the end of a line that closes with CR
// LF.
constexpr std::string_view Blanks = " \t\r";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// "~/Music" -> "$HOME/Music"; "--to=~/Music" -> "--to=$HOME/Music".
std::string WithHome(std::string_view word) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return std::string(word);
  std::size_t at = 0;
  if (word.substr(0, 1) == "-") {
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos) return std::string(word);
    at = equals + 1;
  }
  if (word.substr(at, 2) != "~/") return std::string(word);
  // Skips only the tilde and keeps its slash: in "--to=~/Music" at is 5, so "--to=", home and
  // "/Music" are joined.
  return std::string(word.substr(0, at)) + home + std::string(word.substr(at + 1));
}

}  // namespace

bool ReadOptionsFile(const std::string& path, std::vector<std::string>& words, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path + ": " + std::system_category().message(errno);
    return false;
  }
  std::string line;
  while (std::getline(file, line)) {
    const std::string_view text = Trimmed(line);
    if (text.empty() || text.front() == '#') continue;
    const std::size_t blank = text.find_first_of(Blanks);
    // "--to /My Music" splits into two words, while "--to=/My Music" and "/My Music" keep their
    // blanks and stay whole.
    const bool optionWithValue = text.front() == '-' && blank != std::string_view::npos &&
                                 text.substr(0, blank).find('=') == std::string_view::npos;
    if (optionWithValue) {
      words.emplace_back(text.substr(0, blank));
      words.push_back(WithHome(Trimmed(text.substr(blank))));
    } else {
      words.push_back(WithHome(text));
    }
  }
  return true;
}

}  // namespace brimsel
