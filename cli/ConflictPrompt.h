#pragma once

#include <cstdio>
#include <string>

#include "fileops/FileOperation.h"

namespace brimsel {

// Asks on the terminal what to do with an occupied destination: the question goes to standard
// error, the answer comes from standard input. Standard input that ends means "skip all".
class TConflictPrompt {
 public:
  TConflictPrompt(std::FILE* input, std::FILE* output) : FInput(input), FOutput(output) {}

  ConflictAnswer Ask(const std::string& source, const std::string& destination);

  // The answer that a typed line means; false for a line that means none of them.
  static bool ParseAnswer(const std::string& line, ConflictAnswer& answer);

 private:
  std::FILE* FInput;
  std::FILE* FOutput;
};

}  // namespace brimsel
