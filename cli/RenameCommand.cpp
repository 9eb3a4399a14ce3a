#include "cli/RenameCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>
#include <thread>

#include "batch/BatchEngine.h"
#include "batch/FileList.h"
#include "cli/ConflictPrompt.h"
#include "cli/JsonText.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignals.h"
#include "conversion/Converter.h"

namespace brimsel {

unsigned DefaultReadThreads() {
  return std::max(MinDefaultReadThreads, std::thread::hardware_concurrency());
}

namespace {

// A batch this long shows a progress line when standard error is a terminal.
constexpr std::size_t LongBatch = 100;

// A program stopped by a signal exits with 128 plus the signal's number.
constexpr int SignalExitBase = 128;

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

// Without a choice: ask a person at a terminal, and skip for scripts.
ConflictPolicy UnchosenPolicy() {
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

// The action word of a folder that --prune removed.
constexpr std::string_view PruneAction = "prune";

// "/path/folder (prune)", or the JSON object of the same keys as a file's line.
void WritePruneLine(const std::string& folder, bool json) {
  std::string line;
  if (json) {
    nlohmann::ordered_json object;
    object["source"] = folder;
    object["action"] = PruneAction;
    object["destination"] = nullptr;
    object["reason"] = nullptr;
    line = JsonLine(object);
  } else {
    line = folder + " (" + std::string(PruneAction) + ")";
  }
  line += "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

// The journal's record of who made the batch: this program, on the folders it was given (the
// folder of each file given).
BatchOrigin OriginOf(const std::vector<std::string>& paths) {
  BatchOrigin origin;
  origin.Program = ProgramCommandLine;
  std::set<std::string> seen;
  for (const std::string& path : paths) {
    std::string folder = TFileList::Absolute(path);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      folder = TFileList::Folder(folder);
    }
    if (seen.insert(folder).second) origin.Folders.push_back(std::move(folder));
  }
  return origin;
}

}  // namespace

BatchOptions BatchOptionsOf(const RenameSettings& settings, ConflictPolicy unchosen) {
  BatchOptions options;
  options.Convert.GenreFolders = settings.GenreFolders;
  options.Convert.KeepOriginal = settings.KeepOriginal;
  options.Convert.Formats = settings.Formats == "all" ? FormatSet::All : FormatSet::Mpeg;
  options.Convert.Pattern = settings.Pattern;
  options.Convert.TargetRoot = settings.TargetRoot;
  options.Convert.Names = settings.Names;
  options.Convert.AsciiNames = settings.AsciiNames;
  options.Policy = settings.OnConflict.value_or(unchosen);
  options.Threads = settings.Jobs;
  options.DryRun = settings.DryRun;
  options.Prune = settings.Prune;
  return options;
}

int TRenameCommand::Run() {
  // From here on a stop signal lets the file under way finish and ends the batch after it.
  TCancelToken stop;
  const TStopSignals signals(stop);

  BatchOptions options = BatchOptionsOf(FSettings, UnchosenPolicy());
  options.Origin = OriginOf(FSettings.Paths);

  TFileList list(FSettings.Recursive, options.Convert.Formats);
  for (const std::string& path : FSettings.Paths) list.Add(path);
  list.RemoveDuplicates();
  const std::size_t count = list.Count();

  TProgressLine progress(stderr, count, isatty(STDERR_FILENO) != 0 && count >= LongBatch);
  // Lines on the same terminal would run into the progress line: wipe it before each one.
  const bool linesOnTerminal = isatty(STDOUT_FILENO) != 0;
  TConflictPrompt prompt(stdin, stderr);

  BatchCallbacks callbacks;
  callbacks.Ask = [&](const std::string& source, const std::string& destination) {
    std::fflush(stdout);
    progress.Wipe();
    return prompt.Ask(source, destination);
  };
  callbacks.Finished = [&](std::size_t index, const ConvertResult& result) {
    if (linesOnTerminal) progress.Wipe();
    if (FSettings.Json) {
      WriteJsonLine(result);
    } else {
      WriteTextLine(result);
    }
    // Each line is out before the next file is touched, whatever ends the program after it.
    std::fflush(stdout);
    progress.Update(index + 1);
  };
  const BatchReport report = TBatchEngine(options).Run(list, callbacks, stop);
  progress.Wipe();
  std::fflush(stdout);
  if (report.End == BatchEnd::Refused) {
    std::fprintf(stderr, "brimsel-cli: cannot write the journal %s; nothing was changed\n",
                 report.JournalPath.c_str());
    return 1;
  }

  for (const std::string& folder : report.Pruned) WritePruneLine(folder, FSettings.Json);

  std::string summary = FSettings.DryRun ? "dry run, nothing changed: " : "";
  for (std::size_t i = 0; i < ActionNames.size(); ++i) {
    if (i > 0) summary += ", ";
    summary +=
        std::to_string(report.Count(ActionNames[i].Action)) + " " + std::string(SummaryWords[i]);
  }
  if (FSettings.Prune) summary += ", " + std::to_string(report.Pruned.size()) + " pruned";
  summary += "\n";
  std::fputs(summary.c_str(), FSettings.Json ? stderr : stdout);
  std::fflush(stdout);
  if (stop.Cancelled()) {
    const int signal = stop.Why();
    std::fprintf(stderr, "brimsel-cli: interrupted by %s after %zu of %zu files\n",
                 TStopSignals::Name(signal), report.Handled, report.Total);
    return SignalExitBase + signal;
  }
  return report.Count(ConvertAction::Failed) > 0 ? 1 : 0;
}

}  // namespace brimsel
