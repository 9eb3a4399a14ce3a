/*
 * Asks the user about one occupied destination and turns the typed line into a ConflictAnswer. Ask
 * writes the question, reads a line and passes it to ParseAnswer, repeating until a line is
 * understood or the input ends. It remembers nothing between calls, so acting on the "all" answers
 * is left to the caller.
 */
#include "cli/ConflictPrompt.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/TextCodec.h"

namespace brimsel {

namespace {

struct AnswerWord {
  std::string_view Text;
  ConflictAnswer Answer;
};

// What the user may type: the short letter shown in the question or the whole words.
constexpr std::array<AnswerWord, 8> AnswerWords = {{
    {"r", ConflictAnswer::Replace},
    {"replace", ConflictAnswer::Replace},
    {"s", ConflictAnswer::Skip},
    {"skip", ConflictAnswer::Skip},
    {"a", ConflictAnswer::ReplaceAll},
    {"replace all", ConflictAnswer::ReplaceAll},
    {"k", ConflictAnswer::SkipAll},
    {"skip all", ConflictAnswer::SkipAll},
}};

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

// Ignores case and outer blanks but not inner ones: " Replace All\r" becomes "replace all" and
// matches. On false, `answer` is left untouched.
bool TConflictPrompt::ParseAnswer(const std::string& line, ConflictAnswer& answer) {
  std::string word = Trimmed(line);
  std::transform(word.begin(), word.end(), word.begin(), TTextCodec::LowerAscii);
  const auto found = std::find_if(AnswerWords.begin(), AnswerWords.end(),
                                  [&](const AnswerWord& item) { return item.Text == word; });
  if (found == AnswerWords.end()) return false;
  answer = found->Answer;
  return true;
}

ConflictAnswer TConflictPrompt::Ask(const std::string& source, const std::string& destination) {
  for (;;) {
    std::fprintf(FOutput,
                 "%s -> %s: the destination exists.\n"
                 "[r]eplace (the old file goes to the trash), [s]kip, replace [a]ll, s[k]ip all? ",
                 source.c_str(), destination.c_str());
    std::fflush(FOutput);
    std::string line;
    // An int, so that EOF stays distinct from a byte of value 0xFF.
    int c = 0;
    while ((c = std::fgetc(FInput)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    // Text typed before the end of input still counts as an answer; an empty read at the end must
    // return here, or the loop would ask forever.
    if (c == EOF && line.empty()) {
      std::fputs("\n", FOutput);
      return ConflictAnswer::SkipAll;
    }
    ConflictAnswer answer = ConflictAnswer::Skip;
    if (ParseAnswer(line, answer)) return answer;
    std::fputs("Please answer r, s, a or k.\n", FOutput);
  }
}

}  // namespace brimsel
