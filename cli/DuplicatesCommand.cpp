/*
 * Finds files with the same audio among the given paths, reports them group by group and, on
 * request, moves all but the first of each group to the trash. Run works in strict stages: build
 * the list, search it, describe the files found, trash, then print. Describe has to come before
 * trashing because it reads the files from disk, while printing comes last so that each line can
 * carry its file's outcome. Diagnostics go to standard error, and groups to standard output.
 */
#include "cli/DuplicatesCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "batch/DuplicateSearch.h"
#include "batch/FileList.h"
#include "cli/JsonText.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignals.h"
#include "formats/FormatReader.h"
#include "mpeg/MPEGaudio.h"
#include "platform/CancelToken.h"
#include "platform/FileSnapshot.h"
#include "platform/StepWorkers.h"
#include "tags/ID3v1.h"
#include "tags/ID3v2.h"

namespace brimsel {

namespace {

// A search over this many files shows a progress line when standard error is a terminal.
constexpr std::size_t LongSearch = 100;

// What the user sees of one file of a group, to tell the copies apart.
struct ShownFile {
  std::string Path;
  std::string Format;
  int BitRate = 0;        // kbit/s
  double Duration = 0.0;  // seconds
  std::int64_t Size = 0;
  std::string Artist;
  std::string Title;
};

// An MPEG file is described by our own readers, as rename and inspect see it: the stream check's
// bit rate and duration, the ID3v2 tag's artist and title (the ID3v1 tag's when the ID3v2 tag
// names neither); every other format by TagLib. All read one snapshot of the file.
ShownFile Describe(const std::string& path) {
  ShownFile shown;
  shown.Path = path;
  TFileSnapshot file;
  // A file that cannot be loaded keeps the defaults, so Details shows it as "?, 0 kbit/s, 0:00, 0
  // bytes, no artist or title" and the group still lists it.
  if (!file.Load(path)) return shown;
  shown.Size = file.Size();
  TMPEGaudio audio;
  if (audio.LoadFromSnapshot(file) && audio.StreamValid()) {
    shown.Format = std::string(MpegFormatName);
    shown.BitRate = audio.BitRate();
    shown.Duration = audio.Duration();
    TID3v2 v2;
    TID3v1 v1;
    v2.LoadFromSnapshot(file);
    v1.LoadFromSnapshot(file);
    // Artist and title are taken from the same tag, never mixed: an ID3v2 tag with only a title
    // leaves the artist empty even if the ID3v1 tag has one.
    const bool fromV2 = !v2.Artist().empty() || !v2.Title().empty();
    shown.Artist = fromV2 ? v2.Artist() : v1.Artist();
    shown.Title = fromV2 ? v2.Title() : v1.Title();
    return shown;
  }
  TFormatReader reader;
  reader.LoadFromSnapshot(file, path);
  shown.Format = reader.Format();
  shown.BitRate = reader.Stream().BitRate;
  shown.Duration = static_cast<double>(reader.Stream().LengthMs) / 1000.0;
  shown.Artist = reader.Tags().Artist;
  shown.Title = reader.Tags().Title;
  return shown;
}

// "MPEG, 128 kbit/s, 3:25, 4920113 bytes, Band - Song"
std::string Details(const ShownFile& file) {
  // Adding 0.5 before the cast rounds to the nearest second: 204.6 becomes 205, shown as 3:25.
  const auto seconds = static_cast<long long>(file.Duration + 0.5);
  char length[32];
  std::snprintf(length, sizeof length, "%lld:%02lld", seconds / 60, seconds % 60);
  std::string text = (file.Format.empty() ? std::string("?") : file.Format) + ", " +
                     std::to_string(file.BitRate) + " kbit/s, " + length + ", " +
                     std::to_string(file.Size) + " bytes, ";
  text += file.Artist.empty() && file.Title.empty() ? "no artist or title"
                                                    : file.Artist + " - " + file.Title;
  return text;
}

void Write(const std::string& text, std::FILE* stream = stdout) {
  // Writing by length keeps "%" signs and zero bytes from paths or tags as they are.
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

int TDuplicatesCommand::Run() {
  // The token is declared before the signal handling that refers to it, so it is also destroyed
  // after it.
  TCancelToken stop;
  const TStopSignals signals(stop);

  TFileList list(FSettings.Recursive,
                 FSettings.Formats == "all" ? FormatSet::All : FormatSet::Mpeg);
  for (const std::string& path : FSettings.Paths) list.Add(path);
  // A file reached through two paths must stay one entry; listed twice it would count as its own
  // twin, and trashing the second entry would take the kept file too.
  list.RemoveDuplicates();

  // The progress of each pass: the shapes of all files, then the identities of the candidates.
  const bool showProgress = isatty(STDERR_FILENO) != 0 && list.Count() >= LongSearch;
  // Empty until the first callback, since the total of a pass is known only then.
  std::optional<TProgressLine> progress;
  std::size_t shownTotal = 0;
  const DuplicateSearch search =
      FindDuplicates(list, FSettings.Jobs, stop, [&](std::size_t done, std::size_t total) {
        // A changed total marks the next pass and needs a new line object, because a progress
        // line's total is fixed when it is made.
        if (!progress || total != shownTotal) {
          if (progress) progress->Wipe();
          progress.emplace(stderr, total, showProgress);
          shownTotal = total;
        }
        progress->Update(done);
      });
  if (progress) progress->Wipe();
  progress.reset();

  int status = 0;
  for (const auto& [index, reason] : search.Unreadable) {
    std::fprintf(stderr, "brimsel-cli: cannot read %s: %s\n", list.Path(index).c_str(),
                 reason.c_str());
    status = 1;
  }
  // Damaged files are only reported; unlike unreadable ones they leave the exit status alone.
  for (const auto& [index, reason] : search.Damaged) {
    std::fprintf(stderr, "brimsel-cli: damaged, nobody's twin: %s: %s\n", list.Path(index).c_str(),
                 reason.c_str());
  }
  // Leaving here, ahead of the trash step, is what makes "nothing was changed" true.
  if (search.Cancelled) {
    const int signal = stop.Why();
    std::fprintf(stderr, "brimsel-cli: interrupted by %s; nothing was changed\n",
                 TStopSignals::Name(signal));
    return SignalExitBase + signal;
  }

  // What each file of a group is, seen before any goes to the trash, on the -j threads.
  std::vector<std::vector<ShownFile>> shown(search.Groups.size());
  // Flattens the groups into one numbered list of jobs, so that the workers share files evenly
  // whatever the group sizes. Groups of 2 and 3 files give jobs 0 to 4, and job 2 is (1, 0).
  std::vector<std::pair<std::size_t, std::size_t>> places;  // (group, file)
  for (std::size_t g = 0; g < search.Groups.size(); ++g) {
    shown[g].resize(search.Groups[g].Files.size());
    for (std::size_t i = 0; i < shown[g].size(); ++i) places.emplace_back(g, i);
  }
  // Each job writes only its own slot. The slots were all sized beforehand, so no vector grows
  // while the threads run and no lock is needed.
  TStepWorkers(std::max(1U, FSettings.Jobs)).Run(places.size(), [&](std::size_t p) {
    const auto [g, i] = places[p];
    shown[g][i] = Describe(list.Path(search.Groups[g].Files[i]));
  });

  // The others of each group go to the trash, as one batch; their outcomes by path.
  std::unordered_map<std::string, ConvertResult> trashed;
  if (FSettings.Trash && !search.Groups.empty()) {
    const bool begun = TrashDuplicates(
        list, search.Groups, OriginOf(FSettings.Paths),
        [&](const ConvertResult& result) { trashed.emplace(result.Source, result); });
    if (!begun) {
      std::fprintf(stderr, "brimsel-cli: cannot write the journal; nothing was changed\n");
      return 1;
    }
  }

  std::size_t duplicates = 0;
  std::size_t failed = 0;
  bool first = true;
  for (std::size_t g = 0; g < search.Groups.size(); ++g) {
    const DuplicateGroup& group = search.Groups[g];
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    std::string block = group.Identity.Hex() + " (" +
                        std::string(AudioIdentityKindName(group.Identity.Kind)) + ")\n";
    for (std::size_t i = 0; i < group.Files.size(); ++i) {
      const ShownFile& file = shown[g][i];
      const bool kept = i == 0;
      std::string word = kept ? "kept" : "duplicate";
      std::string failure;
      if (!kept) {
        ++duplicates;
        // Without --trash the map is empty and the word stays "duplicate". The lookup relies on a
        // result's Source being spelled exactly as the list's path.
        const auto outcome = trashed.find(file.Path);
        if (outcome != trashed.end()) {
          if (outcome->second.Trashed) {
            word = "trashed";
          } else {
            word = "failed";
            failure = "; " + outcome->second.Reason;
            ++failed;
          }
        }
      }
      block += "  " + word + ": " + file.Path + " (" + Details(file) + failure + ")\n";
      nlohmann::ordered_json object;
      object["path"] = file.Path;
      object["format"] = file.Format;
      object["bitrate"] = file.BitRate;
      object["duration"] = file.Duration;
      object["size"] = file.Size;
      object["artist"] = file.Artist;
      object["title"] = file.Title;
      object["kept"] = kept;
      files.push_back(std::move(object));
    }
    if (FSettings.Json) {
      nlohmann::ordered_json object;
      object["identity"] = group.Identity.Hex();
      object["files"] = std::move(files);
      Write(JsonLine(object) + "\n");
    } else {
      Write((first ? "" : "\n") + block);
    }
    first = false;
  }
  // The JSON objects have no field for a failed move, so failures are told here as well. The map
  // is unordered, and so are these lines.
  for (const auto& [path, result] : trashed) {
    if (!result.Trashed) {
      std::fprintf(stderr, "brimsel-cli: cannot trash %s: %s\n", path.c_str(),
                   result.Reason.c_str());
    }
  }
  std::fflush(stdout);
  // A group of three with one failed move gives duplicates 2 and failed 1: "1 group, 1 duplicates
  // trashed, 1 failed".
  std::string summary = std::to_string(search.Groups.size()) +
                        (search.Groups.size() == 1 ? " group, " : " groups, ") +
                        std::to_string(duplicates - failed) + " duplicates" +
                        (FSettings.Trash ? " trashed" : "");
  if (failed > 0) summary += ", " + std::to_string(failed) + " failed";
  if (!FSettings.Json && !search.Groups.empty()) summary = "\n" + summary;
  // With JSON the summary goes to standard error, leaving standard output one object per line for
  // a parser.
  Write(summary + "\n", FSettings.Json ? stderr : stdout);
  std::fflush(stdout);
  return failed > 0 ? 1 : status;
}

}  // namespace brimsel
