#pragma once

#include <map>
#include <string>
#include <vector>

// GCC 12 reports a false "potential null pointer dereference" inside CLI11's string helpers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop

#include "cli/RenameCommand.h"

namespace brimsel {

// The one list of the options that name files after their tags: `rename` and `watch` both take
// them from here, so an option added here reaches both commands. The object holds the tables
// the options translate through and must live until the command line is parsed and finished.
class TRenameOptions {
 public:
  // Adds every option (and the pattern language's help as the command's footer) to `command`;
  // parsing fills `settings`.
  TRenameOptions(CLI::App& command, RenameSettings& settings);
  TRenameOptions(const TRenameOptions&) = delete;
  TRenameOptions& operator=(const TRenameOptions&) = delete;

  // After parsing: reads the pattern and makes --to absolute. A pattern that cannot be read is
  // reported on standard error as a usage error (false); `command` names the command for help.
  bool Finish(const char* command);

 private:
  RenameSettings& FSettings;
  std::map<std::string, ConflictPolicy> FPolicies;
  std::vector<std::string> FPolicyNames;
  std::map<std::string, NameChoice> FNameChoices;
  std::vector<std::string> FNameWords;
  std::map<std::string, DuplicatePolicy> FDuplicatePolicies;
  std::vector<std::string> FDuplicateWords;
  std::string FPatternText;
  CLI::Option* FPatternOption = nullptr;
  std::string FFromNameText;
  CLI::Option* FFromNameOption = nullptr;
};

}  // namespace brimsel
