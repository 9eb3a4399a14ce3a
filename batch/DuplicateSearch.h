#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "conversion/Converter.h"
#include "fileops/Journal.h"
#include "identity/AudioIdentity.h"

namespace brimsel {

class TCancelToken;
class TFileList;

// Files of the same audio, by their places in the list, in list order: the first is the one
// kept (files of an earlier path first, then by name, as the list holds them).
struct DuplicateGroup {
  AudioIdentity Identity;
  std::vector<std::size_t> Files;
};

struct DuplicateSearch {
  std::vector<DuplicateGroup> Groups;  // in the order of their first files
  // Entries that could not be read (or named nothing usable), with the reason.
  std::vector<std::pair<std::size_t, std::string>> Unreadable;
  // FLAC files whose audio does not decode to their own signature: nobody's twin.
  std::vector<std::pair<std::size_t, std::string>> Damaged;
  bool Cancelled = false;
};

// Finds the groups of files of the same audio in `files`, as the byte-level finders do: first by
// what costs little to know (each file's shape: its kind of identity, its audio's length and
// format, from its headers), then, among the files of equal shape only, by their identities,
// each file read whole once. Both passes run on `threads` threads; `progress` (on the calling
// thread, between blocks of files) hears how many of the files to look at are done. The cancel
// token stops the search between two blocks.
DuplicateSearch FindDuplicates(
    const TFileList& files, unsigned threads, const TCancelToken& cancel,
    const std::function<void(std::size_t done, std::size_t total)>& progress = {});

// Sends every file of `groups` but the first of each to the trash, as one journaled batch that
// undo reverses (`origin` names who made it). `done` hears each file's outcome (Duplicate and
// Trashed set, the kept file as destination; Failed with the reason). False when the journal
// could not begin the batch: then nothing was trashed.
bool TrashDuplicates(const TFileList& files, const std::vector<DuplicateGroup>& groups,
                     BatchOrigin origin, const std::function<void(const ConvertResult&)>& done);

}  // namespace brimsel
