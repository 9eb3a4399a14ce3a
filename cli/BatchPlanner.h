#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "cli/FileList.h"
#include "conversion/Converter.h"

namespace brimsel {

// Reads and plans the files of a batch on several threads (one TConverter each) and hands the
// plans to the caller one at a time, in list order, on the caller's thread. Planning runs at
// most a bounded window ahead of the caller, so memory stays flat however long the batch.
class TBatchPlanner {
 public:
  using Consumer = std::function<void(std::size_t index, const ConvertPlan& plan)>;

  // `options` holds the batch's choices; each file gets its own folder as the current one.
  TBatchPlanner(const TFileList& files, const ConvertOptions& options, unsigned threads);

  // Calls `consume` once for every entry, in order. Entries with an error are not read: their
  // plan holds only the path and the error as its reason.
  void Run(const Consumer& consume);

 private:
  ConvertPlan PlanEntry(TConverter& converter, std::size_t index) const;
  void RunOnOneThread(const Consumer& consume);
  void RunOnThreads(const Consumer& consume);

  const TFileList& FFiles;
  ConvertOptions FOptions;
  unsigned FThreads;
};

}  // namespace brimsel
