// The floor of the batch benchmark: the least a renamer must ask of the system for each file of
// a folder. It lists the folder's audio files (.mp3, .wav, .wma, .flac) sorted by name, and for
// each one opens it, learns its size, reads its head (the ID3v2 tag), the first window of audio
// after the tag and the tail (the last window with the ID3v1 tag), closes it and, unless
// --read-only, renames it.
// No tag or frame is decoded: this is what the system calls alone cost. With --recursive the
// files of the sub-folders follow, folder by folder (names sorted).
//
//   floor_batch [--read-only] [--recursive] FOLDER
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t HeadSize = 4096;              // the ID3v2 tag header and a small tag
constexpr std::size_t WindowSize = 3458;            // one frame-search window
constexpr std::size_t TailSize = WindowSize + 128;  // the last window and the ID3v1 tag

// The designed three, and FLAC for the run with every format.
bool IsAudioName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  const auto dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return extension == "mp3" || extension == "wav" || extension == "wma" || extension == "flac";
}

// The size of an ID3v2 tag from its header: four 7-bit bytes, plus the header.
std::int64_t TagEnd(const std::array<std::uint8_t, HeadSize>& head, ssize_t got) {
  if (got < 10 || head[0] != 'I' || head[1] != 'D' || head[2] != '3') return 0;
  std::int64_t size = 0;
  for (std::size_t i = 6; i < 10; ++i) size = (size << 7) | (head[i] & 0x7F);
  return size + 10;
}

}  // namespace

int main(int argc, char** argv) {
  bool readOnly = false;
  bool recursive = false;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--read-only") {
      readOnly = true;
    } else if (arg == "--recursive") {
      recursive = true;
    } else {
      folder = arg;
    }
  }
  if (folder.empty()) {
    std::fputs("usage: floor_batch [--read-only] [--recursive] FOLDER\n", stderr);
    return 2;
  }

  // The paths of the audio files, folder by folder.
  std::vector<std::string> names;
  std::vector<std::string> folders{folder};
  for (std::size_t at = 0; at < folders.size(); ++at) {
    const std::string current = folders[at];
    DIR* dir = opendir(current.c_str());
    if (dir == nullptr) {
      std::perror(current.c_str());
      return 1;
    }
    std::vector<std::string> files;
    std::vector<std::string> below;
    while (const dirent* item = readdir(dir)) {
      const std::string_view name = item->d_name;
      if (recursive && item->d_type == DT_DIR && name != "." && name != "..") {
        below.push_back(current + "/" + item->d_name);
      } else if (IsAudioName(name)) {
        files.push_back(current + "/" + item->d_name);
      }
    }
    closedir(dir);
    std::sort(files.begin(), files.end());
    std::sort(below.begin(), below.end());
    names.insert(names.end(), files.begin(), files.end());
    folders.insert(folders.end(), below.begin(), below.end());
  }

  std::array<std::uint8_t, HeadSize> head{};
  std::array<std::uint8_t, WindowSize> window{};
  std::array<std::uint8_t, TailSize> tail{};
  std::size_t done = 0;
  std::uint64_t checksum = 0;  // keeps the reads from being optimised away
  for (std::size_t index = 0; index < names.size(); ++index) {
    const std::string& path = names[index];
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (fstat(fd, &info) == 0) {
      const ssize_t got = pread(fd, head.data(), head.size(), 0);
      const std::int64_t audio = TagEnd(head, got);
      if (pread(fd, window.data(), window.size(), audio) > 0) checksum += window[0];
      const std::int64_t tailStart =
          std::max<std::int64_t>(0, info.st_size - std::int64_t{TailSize});
      if (pread(fd, tail.data(), tail.size(), tailStart) > 0) checksum += tail[0];
    }
    close(fd);
    if (!readOnly) {
      const std::string target =
          path.substr(0, path.rfind('/')) + "/floor " + std::to_string(index) + ".mp3";
      if (rename(path.c_str(), target.c_str()) != 0) continue;
    }
    ++done;
  }
  std::printf("%zu files%s (checksum %llu)\n", done, readOnly ? " read" : " read and renamed",
              static_cast<unsigned long long>(checksum));
  return 0;
}
