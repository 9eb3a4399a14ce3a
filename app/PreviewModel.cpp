#include "app/PreviewModel.h"

#include <algorithm>
#include <utility>

#include "app/CoreReasons.h"
#include "app/ShownText.h"
#include "batch/BatchEngine.h"
#include "batch/FileList.h"
#include "platform/PathText.h"

namespace brimsel {

namespace {

// The folder and the file name joined with one "/".
std::string PathIn(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// `path` relative to `folder` when it lies below it (a genre folder or a pattern's folders),
// else as it is.
std::string RelativeTo(const std::string& path, const std::string& folder) {
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  if (!prefix.empty() && path.size() > prefix.size() &&
      path.compare(0, prefix.size(), prefix) == 0) {
    return path.substr(prefix.size());
  }
  return path;
}

// What decides a preview besides the file list: a run with the same key keeps the outcomes
// shown so far until its own arrive.
std::string KeyOf(const std::string& folder, const BatchOptions& options) {
  const ConvertOptions& convert = options.Convert;
  std::string key = folder;
  key += '\n';
  key += convert.GenreFolders ? 'g' : '-';
  key += convert.KeepOriginal ? 'k' : '-';
  key += convert.Formats == FormatSet::All ? 'a' : '-';
  key += options.Companions ? 'c' : '-';
  key += options.Prune ? 'p' : '-';
  key += options.Duplicates == DuplicatePolicy::Off ? '-' : 'd';
  key += '\n';
  key += convert.TargetRoot;
  key += '\n';
  if (convert.Pattern) key += convert.Pattern->Text();
  for (const std::string& playlists : options.PlaylistFolders) key += '\n' + playlists;
  return key;
}

}  // namespace

TPreviewModel::TPreviewModel(QObject* parent) : QObject(parent) {
  FDebounce.setSingleShot(true);
  FDebounce.setInterval(DebounceMs);
  connect(&FDebounce, &QTimer::timeout, this, &TPreviewModel::Start);
}

TPreviewModel::~TPreviewModel() {
  StopWorker();
}

void TPreviewModel::StopWorker() {
  if (FCancel) FCancel->Cancel();
  if (FWorker.joinable()) FWorker.join();
}

void TPreviewModel::Request(std::string folder, std::vector<std::string> names,
                            BatchOptions options) {
  // Outcomes planned for another folder or other options are wrong for this one: they go now,
  // not when the next run starts, so that a file of the same name never shows them.
  const std::string key = KeyOf(folder, options);
  const bool otherPlan = key != FKey;
  if (otherPlan) {
    ClearResults();
    FKey = key;
  }
  FPending = Pending{std::move(folder), std::move(names), std::move(options)};
  // The run under way is out of date already; the next starts once the changes settle.
  if (FCancel) FCancel->Cancel();
  ++FGeneration;
  FReady = false;
  FDebounce.start();
  if (otherPlan) emit Changed();
}

void TPreviewModel::Clear() {
  FDebounce.stop();
  if (FCancel) FCancel->Cancel();
  ++FGeneration;
  ClearResults();
  FReady = false;
  emit Changed();
}

void TPreviewModel::ClearResults() {
  FResults.clear();
  if (FCompanions.empty()) return;
  FCompanions.clear();
  ++FCompanionSerial;
}

void TPreviewModel::Start() {
  Pending pending = std::move(FPending);
  FPending = Pending{};
  const std::string key = KeyOf(pending.Folder, pending.Options);
  if (key != FKey) {
    ClearResults();
    FKey = key;
    emit Changed();
  }
  FFolder = pending.Folder;
  FTargetRoot = pending.Options.Convert.TargetRoot;
  const std::uint64_t generation = ++FGeneration;

  // A dry run: nothing on disk changes, and a taken name is a skip that names its reason.
  BatchOptions options = std::move(pending.Options);
  options.DryRun = true;
  options.Policy = ConflictPolicy::Skip;
  // The folder shown is named, as the batch names it: the playlists there are looked at, and
  // nothing above it would be pruned.
  TFileList files(false, options.Convert.Formats);
  files.NameFolder(pending.Folder);
  for (const std::string& name : pending.Names) files.AddListed(PathIn(pending.Folder, name));
  if (files.Count() == 0) {
    ClearResults();
    FReady = true;
    emit Changed();
    emit Done();
    return;
  }

  if (FCancel) FCancel->Cancel();
  auto cancel = std::make_shared<TCancelToken>();
  FCancel = cancel;
  std::thread previous = std::move(FWorker);
  FWorker = std::thread([this, previous = std::move(previous), cancel, generation,
                         files = std::move(files), options]() mutable {
    // One run at a time: the run before this one was cancelled and ends after its file.
    if (previous.joinable()) previous.join();
    if (cancel->Cancelled()) return;
    std::vector<Delivered> chunk;
    chunk.reserve(ChunkSize);
    const auto hand = [&](bool last) {
      QMetaObject::invokeMethod(
          this,
          [this, generation, results = std::move(chunk), last]() mutable {
            Deliver(generation, std::move(results), last);
          },
          Qt::QueuedConnection);
      chunk = {};
      chunk.reserve(ChunkSize);
    };
    BatchCallbacks callbacks;
    // A full chunk goes before the next file's outcome, so that a file and the companions
    // reported after it always travel together (and the last file with the playlists).
    callbacks.Finished = [&](std::size_t, const ConvertResult& result) {
      if (chunk.size() >= ChunkSize) hand(false);
      chunk.push_back(Delivered{result, {}});
    };
    if (options.Companions) {
      callbacks.Companion = [&](const CompanionResult& companion) {
        if (!chunk.empty()) chunk.back().Companions.push_back(companion);
      };
    }
    TBatchEngine(options).Run(files, callbacks, *cancel);
    if (!cancel->Cancelled()) hand(true);
  });
}

void TPreviewModel::Deliver(std::uint64_t generation, std::vector<Delivered> results, bool last) {
  // A late result of a run that a newer request replaced.
  if (generation != FGeneration) return;
  const std::string prefix = FFolder.empty() || FFolder.back() == '/' ? FFolder : FFolder + "/";
  for (Delivered& delivered : results) {
    ConvertResult& result = delivered.Result;
    std::string name = result.Source.compare(0, prefix.size(), prefix) == 0
                           ? result.Source.substr(prefix.size())
                           : result.Source;
    // The file's companions of an earlier run go with its new outcome.
    if (!delivered.Companions.empty()) {
      FCompanions.insert_or_assign(
          name, PreviewCompanions{++FCompanionSerial, std::move(delivered.Companions)});
    } else if (!FCompanions.empty() && FCompanions.erase(name) > 0) {
      ++FCompanionSerial;
    }
    FResults.insert_or_assign(std::move(name), std::move(result));
  }
  if (last) FReady = true;
  emit Changed();
  if (last) emit Done();
}

const ConvertResult* TPreviewModel::Find(const std::string& name) const {
  const auto found = FResults.find(name);
  return found == FResults.end() ? nullptr : &found->second;
}

const PreviewCompanions* TPreviewModel::Companions(const std::string& name) const {
  if (FCompanions.empty()) return nullptr;
  const auto found = FCompanions.find(name);
  return found == FCompanions.end() ? nullptr : &found->second;
}

QString TPreviewModel::Text(const std::string& name) const {
  const ConvertResult* result = Find(name);
  return result == nullptr ? QString() : Text(*result, FFolder, FTargetRoot);
}

QString TPreviewModel::ToolTip(const std::string& name) const {
  const ConvertResult* result = Find(name);
  if (result == nullptr) return {};
  if (result->Duplicate) return Shown(result->Destination);
  return Text(*result, FFolder, FTargetRoot);
}

PreviewOutcome TPreviewModel::OutcomeOf(const ConvertResult& result) {
  if (result.Duplicate) return PreviewOutcome::Duplicate;
  switch (result.Action) {
    case ConvertAction::Moved:
      return PreviewOutcome::Move;
    case ConvertAction::Copied:
      return PreviewOutcome::Copy;
    case ConvertAction::Unchanged:
      return PreviewOutcome::Unchanged;
    case ConvertAction::Skipped:
      // A name that another file has, or will have first, in this batch.
      return result.Destination.empty() ? PreviewOutcome::Skip : PreviewOutcome::Conflict;
    case ConvertAction::Failed:
      return PreviewOutcome::Fail;
  }
  return PreviewOutcome::Fail;
}

PreviewOutcome TPreviewModel::OutcomeOf(const CompanionResult& companion) {
  // Companions that stay, and a playlist left alone, are skips; a rewritten playlist went along.
  return OutcomeOf(companion.Result);
}

QString TPreviewModel::MoreCompanions(std::size_t count) {
  return tr("+ %n companion file(s)", "", ShownCount(count));
}

QString TPreviewModel::CompanionName(const CompanionResult& companion) const {
  if (companion.What == CompanionResult::Kind::FolderKept) return tr("companion files");
  // Below the folder shown, from there; else below the destination, from its own name on.
  const std::string& path = companion.Result.Source;
  std::string shown = RelativeTo(path, FFolder);
  if (shown == path && !FTargetRoot.empty()) {
    shown = RelativeTo(path, FolderOf(FTargetRoot));
  }
  return Shown(shown);
}

QString TPreviewModel::CompanionText(const CompanionResult& companion) const {
  const ConvertResult& result = companion.Result;
  switch (companion.What) {
    case CompanionResult::Kind::Sidecar:
    case CompanionResult::Kind::FolderFile:
      return Text(result, FFolder, FTargetRoot);
    case CompanionResult::Kind::FolderKept:
      return tr("kept: %1").arg(TCoreReasons::Shown(result.Reason));
    case CompanionResult::Kind::Playlist:
      switch (result.Action) {
        case ConvertAction::Moved:
          return tr("playlist: %n entries rewritten", "", ShownCount(companion.Entries));
        case ConvertAction::Failed:
          return tr("fails: %1").arg(TCoreReasons::Shown(result.Reason));
        default:
          return tr("playlist left alone: %1").arg(TCoreReasons::Shown(result.Reason));
      }
  }
  return {};
}

QString TPreviewModel::Text(const ConvertResult& result, const std::string& folder,
                            const std::string& targetRoot) {
  // Below a destination folder, from the destination's own name on; else from the file's folder.
  const std::string base = targetRoot.empty() ? folder : FolderOf(targetRoot);
  const QString destination = Shown(RelativeTo(result.Destination, base));
  const QString reason = TCoreReasons::Shown(result.Reason);
  // The file holds the audio of its twin, which stays: named by its name alone (the whole path
  // is the tooltip's).
  if (result.Duplicate) return tr("duplicate of %1").arg(ShownFileName(result.Destination));
  switch (result.Action) {
    case ConvertAction::Moved:
      return destination;
    case ConvertAction::Copied:
      return tr("copy: %1").arg(destination);
    case ConvertAction::Unchanged:
      return tr("unchanged");
    case ConvertAction::Skipped:
      // A name that another file has, or will have first, in this batch.
      if (!result.Destination.empty()) return tr("conflict: %1 (%2)").arg(destination, reason);
      return tr("skip: %1").arg(reason);
    case ConvertAction::Failed:
      return tr("fails: %1").arg(reason);
  }
  return {};
}

}  // namespace brimsel
