#include "conversion/Converter.h"

#include <sys/stat.h>

#include <algorithm>

#include "conversion/DestinationName.h"
#include "conversion/TagFields.h"
#include "platform/PathText.h"

namespace brimsel {

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The pattern of options that name none: the default one, made once.
const TNamePattern& DefaultPattern() {
  static const TNamePattern pattern;
  return pattern;
}

}  // namespace

std::string TConverter::ReadFields(const std::string& path) {
  FFields.Clear();
  FFields[NameField::FileName] = FileNameField(path);
  if (!FTagV2.LoadFromFile(path)) return "cannot read the ID3v2 tag";
  // The ID3v2 tag decides by its presence alone; ID3v1 is read only without one.
  if (FTagV2.Present()) {
    FillFieldsFromID3v2(FTagV2, FFields);
    return {};
  }
  if (FTagV1.LoadFromFile(path) && FTagV1.Present()) {
    FillFieldsFromID3v1(FTagV1, FFields);
    return {};
  }
  return "no ID3 tag";
}

std::string TConverter::ReadTags(const std::string& path) {
  FFields.Clear();
  if (path.empty()) return "empty path";
  const TFileReadCache::Scope shared(FCache, path);
  if (!shared.Opened() && !IsRegularFile(path)) return "no such file";
  if (!FAudio.LoadFromFile(path)) return "cannot read the file";
  if (!FAudio.StreamValid()) return "no valid MPEG audio stream";
  return ReadFields(path);
}

ConvertPlan TConverter::Plan(const std::string& path, const ConvertOptions& options) {
  FTargetDir = options.CurrentDir;

  ConvertPlan plan;
  plan.Source = path;
  plan.KeepOriginal = options.KeepOriginal;
  if (options.CurrentDir.empty()) {
    FFields.Clear();
    plan.Reason = "no current folder";
    return plan;
  }
  const TNamePattern& pattern = options.Pattern ? *options.Pattern : DefaultPattern();
  const std::string extension = ExtensionOf(path);
  plan.Reason = ReadTags(path);
  plan.Title = Title();
  plan.Artist = Artist();
  if (!plan.Reason.empty()) return plan;
  // The default name needs a title or an artist; another pattern needs only a name.
  if (pattern.IsDefault() && Title().empty() && Artist().empty()) {
    plan.Reason = "the tag has neither title nor artist";
    return plan;
  }
  plan.Genre = Genre();

  FTargetDir = options.TargetRoot.empty() ? options.CurrentDir : options.TargetRoot;
  if (options.GenreFolders && !plan.Genre.empty()) {
    plan.GenreDir = JoinPath(FTargetDir, plan.Genre);
    FTargetDir = plan.GenreDir;
  }
  std::vector<std::string> levels = pattern.Expand(FFields, extension);
  const std::string name = std::move(levels.back());
  levels.pop_back();
  if (name.empty()) {
    plan.Reason = pattern.IsDefault() || extension.size() >= MaxNameBytes
                      ? "the extension leaves no room for a name"
                      : "the pattern gives the file an empty name";
    return plan;
  }
  for (const std::string& level : levels) {
    FTargetDir = JoinPath(FTargetDir, level);
    plan.PatternDirs.push_back(FTargetDir);
  }
  plan.Destination = JoinPath(FTargetDir, name);
  plan.Qualifies = true;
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
  std::string reason;
  if (!plan.GenreDir.empty() && !operation.MakeFolder(plan.GenreDir, reason)) {
    result.Action = ConvertAction::Failed;
    result.Reason = "cannot create the genre folder: " + reason;
    return result;
  }
  // The folders of the pattern's path, outermost first, each journaled as it is made.
  for (const std::string& folder : plan.PatternDirs) {
    if (!operation.MakeFolder(folder, reason)) {
      result.Action = ConvertAction::Failed;
      result.Reason = "cannot create the folder: " + reason;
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
