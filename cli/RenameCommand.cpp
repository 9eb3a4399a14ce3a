#include "cli/RenameCommand.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>

#include "cli/BatchPlanner.h"
#include "cli/ConflictPrompt.h"
#include "cli/FileList.h"
#include "cli/JsonText.h"
#include "cli/ProgressLine.h"
#include "conversion/Converter.h"
#include "fileops/FileOperation.h"
#include "fileops/Journal.h"

namespace brimsel {

unsigned DefaultReadThreads() {
  return std::max(MinDefaultReadThreads, std::thread::hardware_concurrency());
}

namespace {

// A batch this long shows a progress line when standard error is a terminal.
constexpr std::size_t LongBatch = 100;

struct PolicyName {
  std::string_view Name;
  ConflictPolicy Policy;
};

// The values of --on-conflict.
constexpr std::array<PolicyName, 4> PolicyNames = {{
    {"skip", ConflictPolicy::Skip},
    {"overwrite", ConflictPolicy::Replace},
    {"number", ConflictPolicy::Number},
    {"ask", ConflictPolicy::Ask},
}};

struct ActionName {
  ConvertAction Action;
  std::string_view Name;
};

// The action words of the output, in the order of the summary.
constexpr std::array<ActionName, 5> ActionNames = {{
    {ConvertAction::Moved, "move"},
    {ConvertAction::Copied, "copy"},
    {ConvertAction::Unchanged, "unchanged"},
    {ConvertAction::Skipped, "skip"},
    {ConvertAction::Failed, "fail"},
}};

// The summary's words for the same actions, in the same order.
constexpr std::array<std::string_view, 5> SummaryWords = {"moved", "copied", "unchanged", "skipped",
                                                          "failed"};

std::size_t ActionIndex(ConvertAction action) {
  const auto found = std::find_if(ActionNames.begin(), ActionNames.end(),
                                  [&](const ActionName& item) { return item.Action == action; });
  return static_cast<std::size_t>(found - ActionNames.begin()) % ActionNames.size();
}

ConflictPolicy PolicyFor(const std::string& name) {
  const auto found = std::find_if(PolicyNames.begin(), PolicyNames.end(),
                                  [&](const PolicyName& item) { return item.Name == name; });
  if (found != PolicyNames.end()) return found->Policy;
  // Without a choice: ask a person at a terminal, and skip for scripts.
  return isatty(STDIN_FILENO) != 0 ? ConflictPolicy::Ask : ConflictPolicy::Skip;
}

void WriteTextLine(const ConvertResult& result) {
  std::string line = result.Source;
  if (!result.Destination.empty()) line += " -> " + result.Destination;
  line += " (";
  line += ActionNames[ActionIndex(result.Action)].Name;
  if (!result.Reason.empty()) line += ": " + result.Reason;
  line += ")\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

void WriteJsonLine(const ConvertResult& result) {
  nlohmann::ordered_json object;
  object["source"] = result.Source;
  object["action"] = ActionNames[ActionIndex(result.Action)].Name;
  object["destination"] = result.Destination.empty() ? nlohmann::ordered_json(nullptr)
                                                     : nlohmann::ordered_json(result.Destination);
  object["reason"] = result.Reason.empty() ? nlohmann::ordered_json(nullptr)
                                           : nlohmann::ordered_json(result.Reason);
  const std::string line = JsonLine(object) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

int TRenameCommand::Run() {
  TFileList list(FSettings.Recursive);
  for (const std::string& path : FSettings.Paths) list.Add(path);
  list.RemoveDuplicates();
  const std::size_t count = list.Count();

  TProgressLine progress(stderr, count, isatty(STDERR_FILENO) != 0 && count >= LongBatch);
  // Lines on the same terminal would run into the progress line: wipe it before each one.
  const bool linesOnTerminal = isatty(STDOUT_FILENO) != 0;
  TConflictPrompt prompt(stdin, stderr);

  FileOpSettings operationSettings;
  operationSettings.Policy = PolicyFor(FSettings.OnConflict);
  operationSettings.DryRun = FSettings.DryRun;
  operationSettings.Ask = [&](const std::string& source, const std::string& destination) {
    std::fflush(stdout);
    progress.Wipe();
    return prompt.Ask(source, destination);
  };
  std::optional<TJournal> journal;
  if (!FSettings.DryRun && list.AnyFile()) {
    journal.emplace();
    // A batch that could not be undone is not started.
    if (!journal->BeginBatch()) {
      std::fprintf(stderr, "brimsel-cli: cannot write the journal %s; nothing was changed\n",
                   journal->Path().c_str());
      return 1;
    }
    operationSettings.Journal = &*journal;
  }
  TFileOperation operation(std::move(operationSettings));

  std::array<std::size_t, 5> counts{};
  TBatchPlanner planner(list, FSettings.GenreFolders, FSettings.KeepOriginal, FSettings.Jobs);
  planner.Run([&](std::size_t index, const ConvertPlan& plan) {
    ConvertResult result;
    if (list.Error(index).empty()) {
      result = TConverter::Apply(plan, operation);
    } else {
      result.Source = plan.Source;
      result.Action = ConvertAction::Failed;
      result.Reason = plan.Reason;
    }
    ++counts[ActionIndex(result.Action)];
    if (linesOnTerminal) progress.Wipe();
    if (FSettings.Json) {
      WriteJsonLine(result);
    } else {
      WriteTextLine(result);
    }
    if (linesOnTerminal) std::fflush(stdout);
    progress.Update(index + 1);
  });
  progress.Wipe();
  std::fflush(stdout);

  std::string summary = FSettings.DryRun ? "dry run, nothing changed: " : "";
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (i > 0) summary += ", ";
    summary += std::to_string(counts[i]) + " " + std::string(SummaryWords[i]);
  }
  summary += "\n";
  std::fputs(summary.c_str(), FSettings.Json ? stderr : stdout);
  std::fflush(stdout);
  return counts[ActionIndex(ConvertAction::Failed)] > 0 ? 1 : 0;
}

}  // namespace brimsel
