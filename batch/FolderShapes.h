#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "identity/AudioIdentity.h"

namespace brimsel {

class TFileList;

// The audio shapes of the files in the folders a batch files into, read ahead of it by the
// threads that plan it: a thread that has planned a file reads the shapes of its destination
// folder's files, sharing the work with every other thread that wants the same folder, so that
// the batch's own thread, looking for the file's twins, finds them read. What a folder held
// when it was read is only a hint: the batch lists it again when it looks (files may have come
// and gone), and a shape is only the cheap test before an identity, which is always read from
// the file as it is then. Every member may be called from any thread.
class TFolderShapes {
 public:
  struct Shape {
    bool Has = false;  // the file has a shape (an audio identity at all)
    AudioShape Value;
  };
  struct Folder {
    bool Listed = false;
    std::vector<std::string> Names;  // the listed files, sorted byte for byte
    std::vector<Shape> Shapes;       // by the index of Names
    // The files with a shape by ShapeKey: (key, index of Names), sorted; made once every shape
    // is read, by the thread that read the last.
    std::vector<std::pair<std::uint64_t, std::size_t>> Keys;
    std::atomic<std::size_t> Next{0};
    std::size_t Done = 0;  // shapes read, under the mutex
    bool Indexed = false;  // Keys made, under the mutex
  };

  explicit TFolderShapes(const TFileList& files) : FFiles(files) {}

  // Reads the shapes of the listed files in `folder` that no thread has taken yet; returns when
  // none is left to take (other threads may still be reading theirs).
  void Help(const std::string& folder);
  // The folder with every shape read (helping first, then waiting for the other threads); null
  // when no thread read it ahead (it is not read now).
  const Folder* Finished(const std::string& folder);
  // The index of the file `name` in a finished folder's Names; false when it did not hold it.
  static bool IndexOf(const Folder& folder, std::string_view name, std::size_t& index);
  // The entries of a finished folder's Keys whose shape has the key `key`.
  static std::span<const std::pair<std::uint64_t, std::size_t>> WithKey(const Folder& folder,
                                                                        std::uint64_t key);
  // Whether a thread has listed `folder`, or is listing it.
  bool Has(const std::string& folder);

 private:
  // The folder, listed by the first thread that asked for it (the others wait for its list).
  Folder& Listed(const std::string& folder);
  void Work(Folder& folder, const std::string& path);

  const TFileList& FFiles;
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::unordered_map<std::string, std::unique_ptr<Folder>> FFolders;
};

}  // namespace brimsel
