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
#include "cli/ProgressLine.h"
#include "cli/ResultLines.h"
#include "cli/StopSignals.h"
#include "conversion/Converter.h"
#include "conversion/TagFromName.h"
#include "platform/PathText.h"

namespace brimsel {

unsigned DefaultReadThreads() {
  return std::max(MinDefaultReadThreads, std::thread::hardware_concurrency());
}

namespace {

// A batch this long shows a progress line when standard error is a terminal.
constexpr std::size_t LongBatch = 100;

// Without a choice: ask a person at a terminal, and skip for scripts.
ConflictPolicy UnchosenPolicy() {
  return isatty(STDIN_FILENO) != 0 ? ConflictPolicy::Ask : ConflictPolicy::Skip;
}

}  // namespace

BatchOrigin OriginOf(const std::vector<std::string>& paths) {
  BatchOrigin origin;
  origin.Program = ProgramCommandLine;
  std::set<std::string> seen;
  for (const std::string& path : paths) {
    std::string folder = AbsolutePath(path);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      folder = FolderOf(folder);
    }
    if (seen.insert(folder).second) origin.Folders.push_back(std::move(folder));
  }
  return origin;
}

BatchOptions BatchOptionsOf(const RenameSettings& settings, ConflictPolicy unchosen) {
  BatchOptions options;
  options.Convert.GenreFolders = settings.GenreFolders;
  options.Convert.KeepOriginal = settings.KeepOriginal;
  options.Convert.Formats = settings.Formats == "all" ? FormatSet::All : FormatSet::Mpeg;
  options.Convert.Pattern = settings.Pattern;
  options.Convert.TargetRoot = settings.TargetRoot;
  options.Convert.Names = settings.Names;
  options.Convert.AsciiNames = settings.AsciiNames;
  if (settings.FromName) {
    auto tags = std::make_shared<TagFromNameOptions>();
    tags->Pattern = settings.FromName;
    tags->Formats = options.Convert.Formats;
    tags->ReadIdentity = !settings.DryRun;  // a dry run writes nothing
    options.Convert.FromName = std::move(tags);
  }
  options.Policy = settings.OnConflict.value_or(unchosen);
  options.Threads = settings.Jobs;
  options.InFlight = settings.Jobs;  // -j also bounds the moves made at once
  options.DryRun = settings.DryRun;
  options.Prune = settings.Prune;
  options.Companions = settings.Companions;
  for (const std::string& folder : settings.PlaylistFolders) {
    options.PlaylistFolders.push_back(AbsolutePath(folder));
  }
  options.Duplicates = settings.Duplicates;
  return options;
}

int TRenameCommand::Run() {
  // From here on a stop signal lets the file under way finish and ends the batch after it.
  TCancelToken stop;
  const TStopSignals signals(stop);

  BatchOptions options = BatchOptionsOf(FSettings, UnchosenPolicy());
  options.Origin = OriginOf(FSettings.Paths);

  TFileList list(FSettings.Recursive, options.Convert.Formats);
  // The companion rules and the playlist search look at the folders the list reads.
  if (options.Companions) list.KeepListings();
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
  // A person sees each line as its file is done; a pipe or a file gets the lines in blocks of
  // the standard buffer (one write for dozens of files), all of them out before the summary.
  // A stop signal ends the batch the ordinary way, so no line is lost to it; the journal, not
  // the output, is the record of what was done.
  callbacks.Finished = [&](std::size_t index, const ConvertResult& result) {
    if (linesOnTerminal) progress.Wipe();
    WriteResultLine(result, FSettings.Json, FSettings.Companions);
    if (linesOnTerminal) std::fflush(stdout);
    progress.Update(index + 1);
  };
  callbacks.Companion = [&](const CompanionResult& done) {
    if (linesOnTerminal) progress.Wipe();
    WriteCompanionLine(done, FSettings.Json);
    if (linesOnTerminal) std::fflush(stdout);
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

  const std::string summary =
      SummaryLine(report, FSettings.DryRun, FSettings.Prune, report.Pruned.size(),
                  FSettings.Companions, FSettings.KeepOriginal, FSettings.Duplicates);
  std::fputs(summary.c_str(), FSettings.Json ? stderr : stdout);
  std::fflush(stdout);
  if (stop.Cancelled()) {
    const int signal = stop.Why();
    std::fprintf(stderr, "brimsel-cli: interrupted by %s after %zu of %zu files\n",
                 TStopSignals::Name(signal), report.Handled, report.Total);
    return SignalExitBase + signal;
  }
  // A companion or a playlist that could not follow is a failure as a track's is.
  return report.Count(ConvertAction::Failed) > 0 ||
                 report.CompanionCount(ConvertAction::Failed) > 0 || report.PlaylistsFailed > 0
             ? 1
             : 0;
}

}  // namespace brimsel
