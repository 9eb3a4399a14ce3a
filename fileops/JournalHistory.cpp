#include "fileops/JournalHistory.h"

#include <algorithm>
#include <functional>
#include <set>
#include <span>
#include <string_view>
#include <utility>

#include "fileops/FileMover.h"
#include "fileops/JournalLine.h"
#include "platform/ReadOnlyFile.h"

namespace brimsel {

namespace {

// The journal's text; empty when it cannot be read.
std::string ReadText(const std::string& path) {
  std::string text;
  ReadWholeFile(path, text);
  return text;
}

// A step that touched one of the batch's files: a move or a copy, a write of its tags (marked
// so; a playlist's rewrite is not), or a duplicate sent to the trash. A trash that freed a name or
// kept a replaced file, a folder step and a rewrite only follow the files.
bool TouchesAFile(const HistoryStep& step) {
  switch (step.Step.Action) {
    case JournalStep::Kind::Move:
    case JournalStep::Kind::Copy:
      return true;
    case JournalStep::Kind::Write:
      return step.Noted && IsTagWrite(step.Intent);
    case JournalStep::Kind::Trash:
      return !step.Step.Twin.empty();
    case JournalStep::Kind::MakeFolder:
    case JournalStep::Kind::RemoveFolder:
      return false;
  }
  return false;
}

// What a batch counts, once all its lines are read.
void Count(HistoryBatch& batch, std::size_t maxFolders) {
  JournalBatch& info = batch.Info;
  const bool knownFolders = !info.Origin.Folders.empty();
  // The names written in place so far: a file tagged and then moved or copied is one file.
  std::set<std::string, std::less<>> written;
  for (auto& [number, step] : batch.Steps) {
    if (!step.Counts()) continue;
    if (!step.Made) step.Step = step.Intent;
    ++info.Steps;
    if (!batch.Pending(step)) ++info.Undone;
    if (!TouchesAFile(step)) continue;
    const JournalStep::Kind kind = step.Step.Action;
    if (kind == JournalStep::Kind::Write) {
      if (written.insert(step.Step.Destination).second) ++info.Files;
      continue;
    }
    if (written.erase(step.Step.Source) == 0) ++info.Files;
    if (kind == JournalStep::Kind::Trash) continue;
    // A batch that did not say where it worked: the folders its files came from.
    const std::string folder = TFileMover::ParentOf(step.Step.Source);
    std::vector<std::string>& folders = info.Origin.Folders;
    if (knownFolders || std::find(folders.begin(), folders.end(), folder) != folders.end()) {
      continue;
    }
    if (folders.size() < maxFolders) {
      folders.push_back(folder);
    } else {
      ++info.MoreFolders;
    }
  }
}

}  // namespace

std::vector<HistoryBatch> ReadHistory(const std::string& path, std::size_t maxFolders) {
  std::vector<HistoryBatch> batches;
  std::map<std::string, std::size_t, std::less<>> index;
  // The text is a temporary that lives until this call returns, so the views stay valid during the
  // pass; what outlasts it is held in the strings of `line`.
  ForEachJournalLine(ReadText(path), [&](std::string_view text) {
    JournalLine line;
    if (!ParseJournalLine(text, line)) return;
    // The index keeps positions, not pointers, since the vector moves its batches as it grows. The
    // size before the new batch is added is that batch's position.
    auto [at, added] = index.try_emplace(line.Batch, batches.size());
    if (added) {
      batches.emplace_back();
      batches.back().Info.Id = line.Batch;
      batches.back().Info.Time = TimeOfBatchId(line.Batch);
    }
    HistoryBatch& batch = batches[at->second];
    // Made lines of the first format carry no number, so they are numbered from 1 as they are
    // read: the third one becomes step 3.
    const std::uint64_t number = line.FirstFormat && line.What == JournalLine::Type::Made
                                     ? ++batch.FirstFormatSteps
                                     : line.Number;
    switch (line.What) {
      case JournalLine::Type::Begin:
        batch.Info.Time = line.Time;
        batch.Info.Origin = std::move(line.Origin);
        batch.Info.MoreFolders = line.MoreFolders;
        break;
      case JournalLine::Type::BatchUndone:
        batch.WholeUndone = true;
        break;
      case JournalLine::Type::Intent:
        batch.Steps[number].Noted = true;
        batch.Steps[number].Intent = std::move(line.Step);
        break;
      case JournalLine::Type::Made:
        batch.Steps[number].Made = true;
        batch.Steps[number].Step = std::move(line.Step);
        break;
      case JournalLine::Type::Dropped:
        batch.Steps[number].Dropped = true;
        break;
      case JournalLine::Type::Undone:
        batch.Steps[number].Undone = true;
        break;
    }
  });
  for (HistoryBatch& batch : batches) Count(batch, maxFolders);
  std::erase_if(batches, [](const HistoryBatch& batch) { return batch.Info.Steps == 0; });
  return batches;
}

}  // namespace brimsel
