#include "conversion/Converter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "conversion/ConvertReasons.h"
#include "conversion/DestinationName.h"
#include "conversion/U_Funcoes.h"
#include "platform/FileSystemProbe.h"
#include "platform/PathText.h"
#include "platform/TextCodec.h"

namespace brimsel {

namespace {

std::string Text(ConvertReason reason) {
  return std::string(TextOf(reason));
}

// Why a file the readers could not load was not loaded: the readers only say no, so the file
// is looked at anew.
ConvertReason UnreadableReason(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == EACCES ? ConvertReason::PermissionDenied : ConvertReason::NoSuchFile;
  }
  // A folder or a device is no file to rename.
  if (!S_ISREG(info.st_mode)) return ConvertReason::NoSuchFile;
  if (::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0 && errno == EACCES) {
    return ConvertReason::PermissionDenied;
  }
  if (info.st_size == 0) return ConvertReason::EmptyFile;
  if (info.st_size < TMPEGaudio::ShortestCheckedSize) return ConvertReason::TooShort;
  return ConvertReason::CannotRead;
}

// A tag value as it may stand in a name: cut at its first NUL, forbidden characters and
// control characters blanked.
std::string NamePart(const std::string& value) {
  return BlankControls(CleanFileName(CutAtNul(value)));
}

// A genre folder must stay inside the current folder: "." and ".." (and any name of dots
// only) would not, so such a genre counts as none.
bool IsDotsOnly(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; });
}

}  // namespace

std::string TConverter::ReadTags(const std::string& path) {
  if (path.empty()) return Text(ConvertReason::EmptyPath);
  const TFileReadCache::Scope shared(FCache, path);
  if (!shared.Opened()) return Text(UnreadableReason(path));
  if (!FAudio.LoadFromFile(path)) return Text(UnreadableReason(path));
  if (!FAudio.StreamValid()) return Text(ConvertReason::NoStream);
  if (!FTagV2.LoadFromFile(path)) return Text(ConvertReason::CannotReadID3v2);
  // The ID3v2 tag decides by its presence alone; ID3v1 is read only without one.
  if (FTagV2.Present()) {
    FTitle = NamePart(FTagV2.Title());
    FArtist = NamePart(FTagV2.Artist());
    FGenre = std::string(TTextCodec::TrimControls(NamePart(FTagV2.Genre())));
    if (!FTitle.empty() || !FArtist.empty()) return {};
    // The reason says when an ID3v1 tag would have named the file.
    const bool v1Named = FTagV1.LoadFromFile(path) && FTagV1.Present() &&
                         (!NamePart(FTagV1.Title()).empty() || !NamePart(FTagV1.Artist()).empty());
    return Text(v1Named ? ConvertReason::ID3v2NoTitleOrArtistID3v1Unused
                        : ConvertReason::ID3v2NoTitleOrArtist);
  }
  if (FTagV1.LoadFromFile(path) && FTagV1.Present()) {
    FTitle = NamePart(FTagV1.Title());
    FArtist = NamePart(FTagV1.Artist());
    FGenre = std::string(TTextCodec::TrimControls(NamePart(FTagV1.GenreName())));
    if (!FTitle.empty() || !FArtist.empty()) return {};
    return Text(ConvertReason::ID3v1NoTitleOrArtist);
  }
  return Text(ConvertReason::NoTag);
}

NameRules TConverter::RulesFor(const ConvertOptions& options) {
  switch (options.Names) {
    case NameChoice::Posix:
      return NameRules::Posix;
    case NameChoice::Windows:
      return NameRules::Windows;
    case NameChoice::Auto:
      break;
  }
  if (options.CurrentDir != FProbedDir) {
    FileSystemInfo volume;
    FProbedRules = ProbeFileSystem(options.CurrentDir, volume) &&
                           FollowsWindowsRules(volume.Type, volume.Source)
                       ? NameRules::Windows
                       : NameRules::Posix;
    FProbedDir = options.CurrentDir;
  }
  return FProbedRules;
}

ConvertPlan TConverter::Plan(const std::string& path, const ConvertOptions& options) {
  FTitle.clear();
  FArtist.clear();
  FGenre.clear();
  FTargetDir = options.CurrentDir;

  ConvertPlan plan;
  plan.Source = path;
  plan.KeepOriginal = options.KeepOriginal;
  if (options.CurrentDir.empty()) {
    plan.Reason = Text(ConvertReason::NoCurrentFolder);
    return plan;
  }
  const std::string extension = ExtensionOf(path);
  plan.Reason = ReadTags(path);
  plan.Title = FTitle;
  plan.Artist = FArtist;
  if (FTitle.empty() && FArtist.empty()) return plan;
  const NameRules rules = RulesFor(options);
  if (IsDotsOnly(FGenre)) FGenre.clear();
  // A genre that the rules leave empty (dots and blanks under Windows) is no genre either.
  FGenre = SafeNameComponent(FGenre, rules);
  plan.Genre = FGenre;

  if (options.GenreFolders && !FGenre.empty()) {
    plan.GenreDir = JoinPath(options.CurrentDir, FGenre);
    FTargetDir = plan.GenreDir;
  }
  const std::string name =
      SafeNameComponent(MakeFileName(FArtist, FTitle, extension), rules, extension);
  if (name.empty()) {
    plan.Reason = Text(ConvertReason::NoRoomForName);
    return plan;
  }
  plan.Destination = JoinPath(FTargetDir, name);
  plan.Qualifies = true;
  plan.Reason.clear();
  return plan;
}

ConvertResult TConverter::Apply(const ConvertPlan& plan, TFileOperation& operation) {
  ConvertResult result;
  result.Source = plan.Source;
  result.Destination = plan.Destination;
  if (!plan.Qualifies) {
    result.Action = ConvertAction::Skipped;
    result.Reason = plan.Reason;
    return result;
  }
  if (plan.Source == plan.Destination) {
    result.Action = ConvertAction::Unchanged;
    result.Reason = Text(ConvertReason::AlreadyNamed);
    return result;
  }
  if (!plan.GenreDir.empty()) {
    std::string reason;
    if (!operation.MakeFolder(plan.GenreDir, reason)) {
      result.Action = ConvertAction::Failed;
      result.Reason = "cannot create the genre folder: " + reason;
      return result;
    }
  }
  const FileOpResult done = plan.KeepOriginal ? operation.Copy(plan.Source, plan.Destination)
                                              : operation.Move(plan.Source, plan.Destination);
  if (!done.Destination.empty()) result.Destination = done.Destination;
  result.Reason = done.Reason;
  switch (done.Outcome) {
    case FileOpOutcome::Done:
      result.Action = plan.KeepOriginal ? ConvertAction::Copied : ConvertAction::Moved;
      break;
    case FileOpOutcome::Skipped:
      // Another spelling of the source's own name (a link, "a//b") is no conflict either.
      result.Action = done.SourceItself ? ConvertAction::Unchanged : ConvertAction::Skipped;
      if (done.SourceItself) result.Reason = Text(ConvertReason::AlreadyNamed);
      break;
    case FileOpOutcome::Failed:
      result.Action = ConvertAction::Failed;
      break;
  }
  return result;
}

ConvertResult TConverter::ConvertFile(const std::string& path, const ConvertOptions& options,
                                      TFileOperation& operation) {
  return Apply(Plan(path, options), operation);
}

}  // namespace brimsel
