#include "batch/DuplicateFinder.h"

#include <algorithm>

#include "batch/FileList.h"
#include "batch/FolderEntries.h"
#include "fileops/FileOperation.h"
#include "platform/PathText.h"

namespace brimsel {

TDuplicateFinder::SoundPointer TDuplicateFinder::SoundOf(const std::string& path) {
  SoundPointer& sound = FSounds[path];
  if (!sound) sound = std::make_shared<Sound>();
  return sound;
}

const AudioShape* TDuplicateFinder::ShapeOf(Sound& sound, const std::string& path) {
  if (!sound.ShapeRead) {
    sound.ShapeRead = true;
    sound.HasShape = ReadAudioShape(path, sound.Shape);
  }
  return sound.HasShape ? &sound.Shape : nullptr;
}

const AudioIdentity& TDuplicateFinder::IdentityOf(Sound& sound, const std::string& path) {
  if (!sound.IdentityRead) {
    sound.IdentityRead = true;
    ReadAudioIdentity(path, sound.Identity);
  }
  return sound.Identity;
}

// The files of the list whose shapes are read at once, ahead of the batch.
constexpr std::size_t ShapesAhead = 64;

void TDuplicateFinder::ReadShapes(const std::vector<std::pair<std::string, SoundPointer>>& files) {
  std::vector<std::size_t> todo;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i].second->ShapeRead) todo.push_back(i);
  }
  FWorkers.Run(todo.size(), [&](std::size_t t) {
    const auto& [path, sound] = files[todo[t]];
    ShapeOf(*sound, path);
  });
}

TDuplicateFinder::Folder& TDuplicateFinder::Listed(const std::string& folder) {
  Folder& found = FFolders[folder];
  if (found.Listed) return found;
  found.Listed = true;
  // Read now rather than through the batch's listings: files this batch moved out of it are
  // gone by now.
  for (const FolderEntry& entry : ReadFolder(folder).Entries) {
    if (entry.Folder || entry.Link || !FFiles.IsListedName(entry.Name)) continue;
    std::string path = JoinPath(folder, entry.Name);
    // A file the batch put there already (in a dry run, only there in the batch's view) is
    // known by now.
    if (std::any_of(found.Files.begin(), found.Files.end(),
                    [&](const auto& file) { return file.first == path; })) {
      continue;
    }
    SoundPointer sound = SoundOf(path);
    found.Files.emplace_back(std::move(path), std::move(sound));
  }
  ReadShapes(found.Files);
  return found;
}

std::string TDuplicateFinder::TwinOf(std::size_t index, const std::string& source,
                                     const std::string& destination) {
  Folder& folder = Listed(FolderOf(destination));
  if (folder.Files.empty()) return {};
  // The sources' shapes, a block of the list at once.
  if (index >= FShapedAhead) {
    std::vector<std::pair<std::string, SoundPointer>> ahead;
    const std::size_t end = std::min(FFiles.Count(), index + ShapesAhead);
    for (std::size_t i = index; i < end; ++i) {
      if (!FFiles.Error(i).empty()) continue;
      std::string path = FFiles.Path(i);
      SoundPointer sound = SoundOf(path);
      ahead.emplace_back(std::move(path), std::move(sound));
    }
    ReadShapes(ahead);
    FShapedAhead = end;
  }
  const SoundPointer sound = SoundOf(source);
  const AudioShape* shape = ShapeOf(*sound, source);
  if (shape == nullptr) return {};
  for (const auto& [path, candidate] : folder.Files) {
    if (path == source || candidate->Duplicate) continue;
    const AudioShape* other = ShapeOf(*candidate, path);
    if (other == nullptr || !(*other == *shape)) continue;
    if (IdentityOf(*sound, source) == IdentityOf(*candidate, path)) return path;
  }
  return {};
}

ConvertResult TDuplicateFinder::Settle(const std::string& source, const std::string& twin,
                                       TFileOperation& operation) {
  ConvertResult result;
  result.Source = source;
  result.Destination = twin;
  result.Action = ConvertAction::Skipped;
  result.Duplicate = true;
  if (FPolicy == DuplicatePolicy::Trash) {
    const FileOpResult done = operation.Trash(source, twin);
    if (done.Outcome != FileOpOutcome::Done) {
      result.Action = ConvertAction::Failed;
      result.Duplicate = false;
      result.Reason = done.Reason;
      return result;
    }
    result.Trashed = true;
  }
  SoundOf(source)->Duplicate = true;
  return result;
}

void TDuplicateFinder::Went(const std::string& source, const std::string& destination,
                            bool copied) {
  SoundPointer sound = SoundOf(source);
  if (!copied) {
    FSounds.erase(source);
    const auto from = FFolders.find(FolderOf(source));
    if (from != FFolders.end()) {
      std::erase_if(from->second.Files, [&](const auto& file) { return file.first == source; });
    }
  }
  FSounds[destination] = sound;
  Folder& to = FFolders[FolderOf(destination)];
  std::erase_if(to.Files, [&](const auto& file) { return file.first == destination; });
  to.Files.emplace_back(destination, std::move(sound));
}

}  // namespace brimsel
