#include "batch/TagBatch.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

#include "fileops/FileMover.h"
#include "fileops/TemporaryFile.h"

namespace brimsel {

namespace {

// How many files each thread plans ahead of the writes: plans are small, and a window keeps
// memory flat however long the list.
constexpr std::size_t PlansPerThread = 32;

}  // namespace

std::size_t TagReport::Count(TagAction action) const {
  return Counts[static_cast<std::size_t>(action) % Counts.size()];
}

TagReport TTagBatch::Run(const TFileList& files, const TagCallbacks& callbacks,
                         const TCancelToken& cancel, TJournal* journal) const {
  TagReport report;
  report.Total = files.Count();

  FileOpSettings settings;
  settings.DryRun = FOptions.DryRun;
  settings.Stop = &cancel;
  std::optional<TJournal> ownJournal;
  if (!FOptions.DryRun && files.AnyFile()) {
    if (journal == nullptr) journal = &ownJournal.emplace();
    // A batch that could not be undone is not started.
    if (!journal->BeginBatch(FOptions.Origin)) {
      report.End = BatchEnd::Refused;
      report.JournalPath = journal->Path();
      return report;
    }
    settings.Journal = journal;
  }
  TFileOperation operation(std::move(settings));

  const unsigned threads = static_cast<unsigned>(
      std::clamp<std::size_t>(FOptions.Threads, 1, std::max<std::size_t>(files.Count(), 1)));
  // A dry run writes nothing, so it needs no audio identity.
  TagFromNameOptions tags = FOptions.Tags;
  tags.ReadIdentity = !FOptions.DryRun;
  std::vector<std::unique_ptr<TTagFromName>> planners;
  for (unsigned t = 0; t < threads; ++t) planners.push_back(std::make_unique<TTagFromName>(tags));
  const std::size_t window = PlansPerThread * threads;
  std::vector<TagPlan> plans;
  // Folders this batch writes into, cleared of the copies of writers that are gone first.
  std::unordered_set<std::string> swept;

  for (std::size_t first = 0; first < files.Count(); first += window) {
    if (cancel.Cancelled()) break;
    const std::size_t count = std::min(window, files.Count() - first);
    plans.assign(count, TagPlan{});
    // Plan the window on every thread: each takes the next entry until none is left.
    std::atomic<std::size_t> next{0};
    const auto plan = [&](TTagFromName& planner) {
      for (std::size_t i = next++; i < count; i = next++) {
        const std::size_t index = first + i;
        if (!files.Error(index).empty()) {
          plans[i].Source = files.Path(index);
          plans[i].Action = TagAction::Fail;
          plans[i].Reason = files.Error(index);
        } else {
          plans[i] = planner.Plan(files.Path(index));
        }
      }
    };
    if (threads == 1 || count == 1) {
      plan(*planners.front());
    } else {
      std::vector<std::jthread> running;
      for (unsigned t = 1; t < threads; ++t) running.emplace_back([&, t] { plan(*planners[t]); });
      plan(*planners.front());
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t index = first + i;
      if (cancel.Cancelled()) break;
      if (callbacks.Starting) callbacks.Starting(index, report.Total, plans[i].Source);
      if (cancel.Cancelled()) break;
      if (plans[i].Action == TagAction::Tag && !FOptions.DryRun) {
        const std::string folder = TFileMover::ParentOf(plans[i].Source);
        if (swept.insert(folder).second) TTemporaryFile::RemoveStale(folder);
      }
      const TagPlan done = planners.front()->Apply(std::move(plans[i]), operation);
      TagResult result;
      result.Path = done.Source;
      result.Action = done.Action;
      result.Reason = done.Reason;
      if (done.Action == TagAction::Tag) result.Fields = done.Values;
      ++report.Counts[static_cast<std::size_t>(done.Action) % report.Counts.size()];
      ++report.Handled;
      if (callbacks.Finished) callbacks.Finished(index, result);
    }
  }
  if (journal != nullptr && !FOptions.DryRun) journal->Sync();
  if (cancel.Cancelled() && report.Handled < report.Total) {
    report.End = BatchEnd::Cancelled;
    report.CancelReason = cancel.Why();
  }
  return report;
}

}  // namespace brimsel
