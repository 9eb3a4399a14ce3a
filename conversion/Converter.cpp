#include "conversion/Converter.h"

#include "conversion/TagFromName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <span>

#include "conversion/ConvertReasons.h"
#include "conversion/DestinationName.h"
#include "conversion/TagFields.h"
#include "platform/FileSnapshot.h"
#include "platform/FileSystemProbe.h"
#include "platform/PathText.h"

namespace brimsel {

namespace {

std::string Text(ConvertReason reason) {
  return std::string(TextOf(reason));
}

// The pattern of options that name none: the default one, made once.
const TNamePattern& DefaultPattern() {
  static const TNamePattern pattern;
  return pattern;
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

}  // namespace

TConverter::TConverter() = default;
TConverter::~TConverter() = default;

bool TConverter::TagFromName(ConvertPlan& plan, const ConvertOptions& options) {
  if (!FTagger) FTagger = std::make_unique<TTagFromName>(*options.FromName);
  auto tagging = std::make_shared<TagPlan>(FTagger->Plan(plan.Source, FFields, FFromID3v1Only));
  tagging->RoomForTag = MpegWithoutID3v2();
  if (tagging->Action != TagAction::Tag) {
    // The file stays as its tags leave it; the reason says why the name did not help.
    const std::string own = plan.Reason.empty() ? NoNameReason() : plan.Reason;
    plan.Reason = own + "; " + tagging->Reason;
    return false;
  }
  // Named after the values it will hold once written.
  const std::string fileName = FFields[NameField::FileName];
  FFields = tagging->Expected;
  FFields[NameField::FileName] = fileName;
  plan.Reason.clear();
  plan.Tagging = std::move(tagging);
  plan.TagOptions = options.FromName;
  return true;
}

std::string TConverter::ReadFields(const std::string& path) {
  // One open and two reads serve every reader of the file.
  TFileSnapshot file;
  file.Load(path);
  return ReadFields(file, path);
}

std::string TConverter::ReadFields(const TFileSnapshot& file, const std::string& path) {
  FFields.Clear();
  FV1WouldName = false;
  FFromID3v1Only = false;
  FFields[NameField::FileName] = FileNameField(path);
  if (!FTagV2.LoadFromSnapshot(file)) return Text(ConvertReason::CannotReadID3v2);
  // The ID3v2 tag decides by its presence alone; ID3v1 is read only without one.
  if (FTagV2.Present()) {
    FillFieldsFromID3v2(FTagV2, FFields);
    const bool nameless = Title().empty() && Artist().empty();
    const bool yearless = FFields[NameField::Year].empty();
    if (!nameless && !yearless) return {};
    const bool v1 = FTagV1.LoadFromSnapshot(file) && FTagV1.Present();
    // The year chain ends in the ID3v1 year, though the ID3v2 tag gives every other value.
    if (v1 && yearless) FillYearFromID3v1(FTagV1, FFields);
    // Whether the ID3v1 tag, which the ID3v2 tag overrules, would have named the file.
    FV1WouldName = nameless && v1 &&
                   (!FieldValue(FTagV1.Title()).empty() || !FieldValue(FTagV1.Artist()).empty());
    return {};
  }
  if (FTagV1.LoadFromSnapshot(file) && FTagV1.Present()) {
    FillFieldsFromID3v1(FTagV1, FFields);
    FFromID3v1Only = true;
    return {};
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
  // The names land under the target root when there is one, else in the file's own folder.
  const std::string& destination =
      options.TargetRoot.empty() ? options.CurrentDir : options.TargetRoot;
  if (destination != FProbedDir) {
    FileSystemInfo volume;
    FProbedRules =
        ProbeFileSystem(destination, volume) && FollowsWindowsRules(volume.Type, volume.Source)
            ? NameRules::Windows
            : NameRules::Posix;
    FProbedDir = destination;
  }
  return FProbedRules;
}

std::string TConverter::ReadTags(const std::string& path, FormatSet formats) {
  FFields.Clear();
  FFromID3v1Only = false;
  FOtherFormat = false;
  FSourceIdentity = {};
  FSourceIsFile = false;
  FSourceShapeRead = false;
  FSourceShape = {};
  if (path.empty()) return Text(ConvertReason::EmptyPath);
  // One open and two reads serve every reader of the file.
  TFileSnapshot file;
  if (!file.Load(path)) return Text(UnreadableReason(path));
  if (FWantShape) {
    ReadAudioShape(file, FSourceShape);
    FSourceShapeRead = true;
  }
  // The open looked at the file: who it is, when the name is no link.
  FSourceIsFile = !file.ThroughLink();
  if (FSourceIsFile) FSourceIdentity = TFileMover::IdentityOf(file.Opened());
  // A file whose first bytes announce another format (FLAC, Ogg, MP4, ...) goes to TagLib
  // first when every format is asked for; only when that format does not take it does the MPEG
  // stream check follow, so such a file no longer pays for a check it always fails.
  std::optional<std::string> otherReason;
  if (formats == FormatSet::All) {
    std::array<std::uint8_t, SignatureSize> head{};
    std::size_t count = 0;
    if (file.ReadAt(0, head, count) && AnnouncesOtherFormat(std::span(head).first(count))) {
      otherReason = ReadOtherFormat(file, path);
      if (otherReason->empty()) return {};
    }
  }
  const bool loaded = FAudio.LoadFromSnapshot(file);
  // A file whose MPEG stream check passes always goes the designed way; only the others are
  // offered to TagLib, and only when every format is asked for.
  if ((!loaded || !FAudio.StreamValid()) && formats == FormatSet::All) {
    return otherReason ? *otherReason : ReadOtherFormat(file, path);
  }
  if (!loaded) return Text(UnreadableReason(path));
  if (!FAudio.StreamValid()) return Text(ConvertReason::NoStream);
  return ReadFields(file, path);
}

std::string TConverter::NoNameReason() const {
  if (FOtherFormat) return Text(ConvertReason::TagNoTitleOrArtist);
  if (!FTagV2.Present()) return Text(ConvertReason::ID3v1NoTitleOrArtist);
  // The reason says when an ID3v1 tag would have named the file.
  return Text(FV1WouldName ? ConvertReason::ID3v2NoTitleOrArtistID3v1Unused
                           : ConvertReason::ID3v2NoTitleOrArtist);
}

std::string TConverter::ReadOtherFormat(const TFileSnapshot& file, const std::string& path) {
  const bool qualifies = FOther.LoadFromSnapshot(file, path);
  // Our own stream check alone judges MPEG streams: one it refused stays refused.
  if (FOther.Format() == MpegFormatName) return "no valid MPEG audio stream";
  if (FOther.Format().empty()) return FOther.Reason();
  if (!qualifies) return FOther.Format() + " file: " + FOther.Reason();
  // The values go the ID3 values' way from here on.
  FOtherFormat = true;
  for (std::size_t i = 0; i < NameFieldCount; ++i) {
    const auto field = static_cast<NameField>(i);
    const std::string_view value = FOther.Value(NameFieldNames[i]);
    FFields[field] = field == NameField::Genre ? GenreFieldValue(value) : FieldValue(value);
  }
  FFields[NameField::FileName] = FileNameField(path);
  return {};
}

ConvertPlan TConverter::Plan(const std::string& path, const ConvertOptions& options) {
  FTargetDir = options.CurrentDir;

  ConvertPlan plan;
  plan.Source = path;
  plan.KeepOriginal = options.KeepOriginal;
  if (options.CurrentDir.empty()) {
    FFields.Clear();
    plan.Reason = Text(ConvertReason::NoCurrentFolder);
    return plan;
  }
  const TNamePattern& pattern = options.Pattern ? *options.Pattern : DefaultPattern();
  const std::string extension = ExtensionOf(path);
  FWantShape = options.AudioShapes;
  plan.Reason = ReadTags(path, options.Formats);
  FWantShape = false;
  plan.SourceIdentity = FSourceIdentity;
  plan.SourceIsFile = FSourceIsFile;
  plan.SourceShapeRead = FSourceShapeRead;
  plan.SourceShape = FSourceShape;
  if (options.FromName && Title().empty() && Artist().empty() &&
      (plan.Reason.empty() || plan.Reason == Text(ConvertReason::NoTag)) &&
      !TagFromName(plan, options)) {
    return plan;
  }
  plan.Title = Title();
  plan.Artist = Artist();
  if (!plan.Reason.empty()) return plan;
  // The default name needs a title or an artist; another pattern needs only a name.
  if (pattern.IsDefault() && Title().empty() && Artist().empty()) {
    plan.Reason = NoNameReason();
    return plan;
  }
  const NameRules rules = RulesFor(options);
  // A genre that the rules leave empty (dots and blanks under Windows) is no genre either; so
  // is one that ASCII leaves of dots only ("…" gives "...").
  plan.Genre = SafeNameComponent(
      options.AsciiNames ? GenreFieldValue(AsciiNameText(Genre())) : Genre(), rules);

  FTargetDir = options.TargetRoot.empty() ? options.CurrentDir : options.TargetRoot;
  if (options.GenreFolders && !plan.Genre.empty()) {
    plan.GenreDir = JoinPath(FTargetDir, plan.Genre);
    FTargetDir = plan.GenreDir;
  }
  std::vector<std::string> levels = pattern.Expand(FFields, extension, rules, options.AsciiNames);
  const std::string name = std::move(levels.back());
  levels.pop_back();
  if (name.empty()) {
    plan.Reason = Text(pattern.IsDefault() || extension.size() >= MaxNameBytes
                           ? ConvertReason::NoRoomForName
                           : ConvertReason::PatternEmptyName);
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
  if (!plan.Qualifies || !plan.Tagging || !plan.TagOptions) return Place(plan, operation);
  // The tags first, as a step of the same batch: the name was made from them.
  TTagFromName tagger(*plan.TagOptions);
  const TagPlan written = tagger.Apply(*plan.Tagging, operation);
  if (written.Action != TagAction::Tag) {
    ConvertResult result;
    result.Source = plan.Source;
    result.Action = ConvertAction::Failed;
    result.Reason = "cannot tag the file from its name: " + written.Reason;
    return result;
  }
  ConvertResult result = Place(plan, operation);
  result.Tags = written.Values;
  return result;
}

ConvertResult TConverter::Place(const ConvertPlan& plan, TFileOperation& operation) {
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
  return Outcome(plan, plan.KeepOriginal
                           ? operation.Copy(plan.Source, plan.Destination)
                           : operation.Move(plan.Source, plan.Destination,
                                            plan.SourceIsFile ? &plan.SourceIdentity : nullptr));
}

ConvertResult TConverter::Outcome(const ConvertPlan& plan, const FileOpResult& done) {
  ConvertResult result;
  result.Source = plan.Source;
  result.Destination = plan.Destination;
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
