#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "batch/BatchOptions.h"
#include "batch/FileList.h"
#include "conversion/Converter.h"

namespace brimsel {

class TFolderShapes;

// Reads and plans the files of a batch on several threads (one TConverter each) and hands the
// plans to the caller one at a time, in list order, on the caller's thread. Planning runs at
// most a bounded window ahead of the caller, so memory stays flat however long the batch.
class TBatchPlanner {
 public:
  // Returns false to stop: no further plan is handed over and the threads end.
  using Consumer = std::function<bool(std::size_t index, const ConvertPlan& plan)>;

  // `aheadShapes`: where a batch that looks for duplicates has the shapes of each planned
  // file's destination folder read, by the planning threads (none: not read ahead).
  TBatchPlanner(const TFileList& files, const BatchOptions& options,
                TFolderShapes* aheadShapes = nullptr);

  // Calls `consume` for every entry, in order, until it returns false. Entries with an error
  // are not read: their plan holds only the path and the error as its reason. An exception
  // from `consume` ends the threads and goes on to the caller.
  void Run(const Consumer& consume);
  // How many threads Run plans on.
  unsigned Threads() const;

 private:
  ConvertPlan PlanEntry(TConverter& converter, std::size_t index) const;
  void RunOnOneThread(const Consumer& consume);
  void RunOnThreads(const Consumer& consume);
  // Whether the files are read from a remote file system (a folder the list was given lies on
  // one; each device probed once), or are to be taken as if (BatchOptions::OverlapLocal): there
  // a real run reads only a short lead ahead of its moves.
  bool ReadsFromAfar() const;

  const TFileList& FFiles;
  ConvertOptions FOptions;
  bool FGrouped;    // a real run, whose moves are made in groups
  bool FAsOnShare;  // the moves are made as on a share, also on a local disk
  unsigned FThreads;
  TFolderShapes* FAheadShapes;
};

}  // namespace brimsel
