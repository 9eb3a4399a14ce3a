#include "conversion/Converter.h"

#include <sys/stat.h>

#include <algorithm>

#include "conversion/DestinationName.h"
#include "conversion/U_Funcoes.h"
#include "platform/PathText.h"
#include "platform/TextCodec.h"

namespace brimsel {

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A tag value as it may stand in a name: cut at its first NUL, forbidden characters blanked.
std::string NamePart(const std::string& value) {
  return CleanFileName(CutAtNul(value));
}

// A genre folder must stay inside the current folder: "." and ".." (and any name of dots
// only) would not, so such a genre counts as none.
bool IsDotsOnly(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; });
}

}  // namespace

std::string TConverter::ReadTags(const std::string& path) {
  if (path.empty()) return "empty path";
  const TFileReadCache::Scope shared(FCache, path);
  if (!shared.Opened() && !IsRegularFile(path)) return "no such file";
  if (!FAudio.LoadFromFile(path)) return "cannot read the file";
  if (!FAudio.StreamValid()) return "no valid MPEG audio stream";
  if (!FTagV2.LoadFromFile(path)) return "cannot read the ID3v2 tag";
  // The ID3v2 tag decides by its presence alone; ID3v1 is read only without one.
  if (FTagV2.Present()) {
    FTitle = NamePart(FTagV2.Title());
    FArtist = NamePart(FTagV2.Artist());
    FGenre = std::string(TTextCodec::TrimControls(NamePart(FTagV2.Genre())));
    return {};
  }
  if (FTagV1.LoadFromFile(path) && FTagV1.Present()) {
    FTitle = NamePart(FTagV1.Title());
    FArtist = NamePart(FTagV1.Artist());
    FGenre = std::string(TTextCodec::TrimControls(NamePart(FTagV1.GenreName())));
    return {};
  }
  return "no ID3 tag";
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
    plan.Reason = "no current folder";
    return plan;
  }
  const std::string extension = ExtensionOf(path);
  plan.Reason = ReadTags(path);
  plan.Title = FTitle;
  plan.Artist = FArtist;
  if (FTitle.empty() && FArtist.empty()) {
    if (plan.Reason.empty()) plan.Reason = "the tag has neither title nor artist";
    return plan;
  }
  if (IsDotsOnly(FGenre)) FGenre.clear();
  FGenre = ShortenUtf8(FGenre, MaxNameBytes);
  plan.Genre = FGenre;

  if (options.GenreFolders && !FGenre.empty()) {
    plan.GenreDir = JoinPath(options.CurrentDir, FGenre);
    FTargetDir = plan.GenreDir;
  }
  const std::string name = MakeFileName(FArtist, FTitle, extension);
  if (name.empty()) {
    plan.Reason = "the extension leaves no room for a name";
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
    result.Reason = "already named after its tags";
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
  result.Abandoned = done.Abandoned;
  switch (done.Outcome) {
    case FileOpOutcome::Done:
      result.Action = plan.KeepOriginal ? ConvertAction::Copied : ConvertAction::Moved;
      break;
    case FileOpOutcome::Skipped:
      // Another spelling of the source's own name (a link, "a//b") is no conflict either.
      result.Action = done.SourceItself ? ConvertAction::Unchanged : ConvertAction::Skipped;
      if (done.SourceItself) result.Reason = "already named after its tags";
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
