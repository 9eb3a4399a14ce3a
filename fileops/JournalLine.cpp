/*
 * Turns journal lines from JSON text into JournalLine values and back. Reading takes the batch and
 * the "step" member first, then lets the version choose between the two formats and the value of
 * "step" choose the type of line. Writing always uses the current format, and the members that
 * AddStep puts in are the ones GetStep takes out, so the two must change together. Batch ids are
 * built here too, and their leading time is read back with the same time format.
 */
#include "fileops/JournalLine.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "fileops/JsonLine.h"
#include "platform/RandomBits.h"

namespace brimsel {

namespace {

// The format written now; lines without "v" are of the first format, lines of a higher version
// are passed over.
constexpr std::uint64_t Version = 2;

// The values of "step" that are not a made step.
constexpr std::string_view BeginMark = "begin";
constexpr std::string_view IntentMark = "intent";
constexpr std::string_view DroppedMark = "dropped";
constexpr std::string_view UndoneMark = "undone";

// The members of a journal line.
constexpr std::string_view VersionKey = "v";
constexpr std::string_view BatchKey = "batch";
constexpr std::string_view NumberKey = "n";
constexpr std::string_view StepKey = "step";
constexpr std::string_view KindKey = "kind";
constexpr std::string_view SourceKey = "source";
constexpr std::string_view DestinationKey = "destination";
constexpr std::string_view TrashInfoKey = "trashinfo";
constexpr std::string_view TwinKey = "twin";
constexpr std::string_view TagsKey = "tags";
constexpr std::string_view ModeKey = "mode";
constexpr std::string_view DeviceKey = "device";
constexpr std::string_view InodeKey = "inode";
constexpr std::string_view BirthKey = "birth";
constexpr std::string_view SizeKey = "size";  // first format only
constexpr std::string_view TimeKey = "time";
constexpr std::string_view ProgramKey = "program";
constexpr std::string_view FoldersKey = "folders";
constexpr std::string_view MoreFoldersKey = "more_folders";

// The batch ids of the first format begin with the time in UTC, as batch ids still do.
constexpr const char* IdTimeFormat = "%Y%m%dT%H%M%SZ";

// Searches the same table as NameOf, so a name written for a kind is found again on reading. On
// false, `kind` keeps its old value.
bool KindOf(std::string_view name, JournalStep::Kind& kind) {
  for (const StepKindName& item : StepKindNames) {
    if (item.Name == name) {
      kind = item.Kind;
      return true;
    }
  }
  return false;
}

std::string_view NameOf(JournalStep::Kind kind) {
  for (const StepKindName& item : StepKindNames) {
    if (item.Kind == kind) return item.Name;
  }
  return {};
}

// The names and the identity of a step line (intent or made).
void GetStep(const TJsonLine& json, JournalStep& step) {
  json.Get(SourceKey, step.Source);
  json.Get(DestinationKey, step.Destination);
  json.Get(TrashInfoKey, step.TrashInfo);
  // The caller must have set step.Action before this point, since it decides whether the twin and
  // the tags mark are read at all.
  if (step.Action == JournalStep::Kind::Trash) json.Get(TwinKey, step.Twin);
  std::uint64_t tags = 0;
  // Any number other than zero counts as the mark; AddStep writes 1 and leaves the member out
  // otherwise.
  if (step.Action == JournalStep::Kind::Write && json.Get(TagsKey, tags)) step.Tags = tags != 0;
  json.Get(DeviceKey, step.Device);
  json.Get(InodeKey, step.Inode);
  json.Get(BirthKey, step.Birth);
  std::uint64_t mode = 0;
  // Keeps the permission bits with setuid, setgid and sticky, and drops file type bits: 0100755
  // becomes 0755.
  if (json.Get(ModeKey, mode)) step.Mode = static_cast<std::uint32_t>(mode & 07777U);
}

// With `identity` false the line ends after the names and marks, without device, inode and birth.
void AddStep(TJsonLine& json, const JournalStep& step, bool identity) {
  json.Add(SourceKey, step.Source);
  json.Add(DestinationKey, step.Destination);
  if (step.Action == JournalStep::Kind::Trash && !step.TrashInfo.empty()) {
    json.Add(TrashInfoKey, step.TrashInfo);
  }
  if (step.Action == JournalStep::Kind::Trash && !step.Twin.empty()) json.Add(TwinKey, step.Twin);
  if (IsTagWrite(step)) json.Add(TagsKey, std::uint64_t{1});
  if (step.Action == JournalStep::Kind::RemoveFolder) json.Add(ModeKey, step.Mode);
  if (!identity) return;
  json.Add(DeviceKey, step.Device);
  json.Add(InodeKey, step.Inode);
  // A birth time of 0 stands for none and is not written.
  if (step.Birth != 0) json.Add(BirthKey, step.Birth);
}

// A line of the first format: a made step with its size, or the mark of an undone batch.
bool ParseFirstFormat(const TJsonLine& json, const std::string& step, JournalLine& line) {
  line.FirstFormat = true;
  // Here "undone" covers the whole batch, while in the current format it marks one numbered step.
  if (step == UndoneMark) {
    line.What = JournalLine::Type::BatchUndone;
    return true;
  }
  std::uint64_t size = 0;
  line.What = JournalLine::Type::Made;
  // A made step needs its destination, device, inode and size to be accepted. The size is only
  // checked for being there; its value is not kept.
  if (!KindOf(step, line.Step.Action) || !json.Get(DestinationKey, line.Step.Destination) ||
      !json.Get(DeviceKey, line.Step.Device) || !json.Get(InodeKey, line.Step.Inode) ||
      !json.Get(SizeKey, size)) {
    return false;
  }
  // Adds the source and the optional members. The number stays 0, and ReadHistory numbers these
  // lines by counting them within their batch.
  GetStep(json, line.Step);
  return true;
}

// The members every line of the format written now opens with.
TJsonLine LineOf(const std::string& batch, std::uint64_t number) {
  TJsonLine line;
  line.Add(VersionKey, Version);
  line.Add(BatchKey, batch);
  line.Add(NumberKey, number);
  return line;
}

}  // namespace

// Expects a fresh `line`: FirstFormat is set here but never cleared, and a false result can leave
// some members already filled.
bool ParseJournalLine(std::string_view text, JournalLine& line) {
  TJsonLine json;
  std::string step;
  if (!json.Parse(text) || !json.Get(BatchKey, line.Batch) || line.Batch.empty() ||
      !json.Get(StepKey, step)) {
    return false;
  }
  std::uint64_t version = 0;
  if (!json.Get(VersionKey, version)) return ParseFirstFormat(json, step, line);
  if (version > Version) return false;
  // Handled before the number is asked for, because a "begin" line carries none and would be
  // refused below.
  if (step == BeginMark) {
    line.What = JournalLine::Type::Begin;
    std::uint64_t time = 0;
    std::uint64_t more = 0;
    json.Get(TimeKey, time);
    json.Get(ProgramKey, line.Origin.Program);
    json.Get(FoldersKey, line.Origin.Folders);
    json.Get(MoreFoldersKey, more);
    line.Time = static_cast<std::int64_t>(time);
    line.MoreFolders = static_cast<std::size_t>(more);
    return true;
  }
  // Step numbers start at 1, so 0 is refused like a missing number.
  if (!json.Get(NumberKey, line.Number) || line.Number == 0) return false;
  if (step == DroppedMark || step == UndoneMark) {
    line.What = step == DroppedMark ? JournalLine::Type::Dropped : JournalLine::Type::Undone;
    return true;
  }
  // A made line has its kind as the value of "step"; an intent line has "intent" there and its
  // kind in a member of its own.
  std::string kind = step;
  line.What = JournalLine::Type::Made;
  if (step == IntentMark) {
    line.What = JournalLine::Type::Intent;
    if (!json.Get(KindKey, kind)) return false;
  }
  if (!KindOf(kind, line.Step.Action)) return false;
  GetStep(json, line.Step);
  return true;
}

std::string BeginLineText(const std::string& batch, std::int64_t time, const BatchOrigin& origin,
                          std::size_t maxFolders) {
  TJsonLine begin;
  begin.Add(VersionKey, Version);
  begin.Add(BatchKey, batch);
  begin.Add(StepKey, BeginMark);
  // The time is stored unsigned, so a negative one is written as 0; a plain cast would turn -1
  // into 18446744073709551615.
  begin.Add(TimeKey, static_cast<std::uint64_t>(time < 0 ? 0 : time));
  if (!origin.Program.empty()) begin.Add(ProgramKey, origin.Program);
  // With five folders and a `maxFolders` of 3, the first three are written and "more_folders" is
  // 2. When all fit, that member is left out.
  const std::size_t kept = std::min(origin.Folders.size(), maxFolders);
  begin.Add(FoldersKey, std::span(origin.Folders).first(kept));
  if (kept < origin.Folders.size()) {
    begin.Add(MoreFoldersKey, std::uint64_t{origin.Folders.size() - kept});
  }
  return begin.Text() + "\n";
}

std::string IntentLineText(const std::string& batch, std::uint64_t number,
                           const JournalStep& step) {
  TJsonLine line = LineOf(batch, number);
  line.Add(StepKey, IntentMark);
  line.Add(KindKey, NameOf(step.Action));
  // A write names the file it replaces when there is one (a replace); a rewrite names none.
  const bool identity = step.Action == JournalStep::Kind::Move ||
                        step.Action == JournalStep::Kind::Trash ||
                        (step.Action == JournalStep::Kind::Write && step.Inode != 0);
  AddStep(line, step, identity);
  return line.Text() + "\n";
}

std::string MadeLineText(const std::string& batch, std::uint64_t number, const JournalStep& step) {
  TJsonLine line = LineOf(batch, number);
  line.Add(StepKey, NameOf(step.Action));
  AddStep(line, step, true);
  return line.Text() + "\n";
}

// The line names no files, so a reader must match it to its step by batch and number, as
// ReadHistory does.
std::string MarkLineText(const std::string& batch, std::uint64_t number, bool undone) {
  TJsonLine line = LineOf(batch, number);
  line.Add(StepKey, undone ? UndoneMark : DroppedMark);
  return line.Text() + "\n";
}

// Inside a JSON string every quote is escaped, so the unescaped `"batch":"` can only be the
// member itself; other lines are parsed.
bool PlainBatchOfLine(std::string_view text, std::string_view& batch) {
  constexpr std::string_view Member = "\"batch\":\"";
  const std::size_t at = text.find(Member);
  if (at == std::string_view::npos) return false;
  const std::size_t start = at + Member.size();
  // An escaped quote would end this search too early, so a value with a backslash in it is refused
  // below and left to the parser. On success `batch` points into `text` and is valid only as long
  // as that text is.
  const std::size_t end = text.find('"', start);
  if (end == std::string_view::npos ||
      text.substr(start, end - start).find('\\') != std::string_view::npos) {
    return false;
  }
  batch = text.substr(start, end - start);
  return true;
}

// The full parse runs only when the quick search fails, for example when a space follows the
// colon.
std::string BatchOfLine(std::string_view text) {
  if (std::string_view plain; PlainBatchOfLine(text, plain)) return std::string(plain);
  TJsonLine json;
  std::string batch;
  if (json.Parse(text)) json.Get(BatchKey, batch);
  return batch;
}

std::string NewBatchId(std::time_t now) {
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  std::array<char, 32> stamp{};
  const std::size_t length = std::strftime(stamp.data(), stamp.size(), IdTimeFormat, &utc);
  // Room for eight hex digits and the closing NUL; the format pads with zeros, so the tag has the
  // same length in every id.
  std::array<char, 9> tag{};
  std::snprintf(tag.data(), tag.size(), "%08x", static_cast<unsigned>(RandomBits() >> 32U));
  return std::string(stamp.data(), length) + "-" + std::to_string(::getpid()) + "-" +
         std::string(tag.data());
}

// strptime stops after the "Z" and the rest of the id is ignored: "19700102T000000Z-7-0000000a"
// gives 86400. An id that does not begin with such a time gives 0. timegm reads the fields as UTC,
// matching gmtime_r in NewBatchId.
std::int64_t TimeOfBatchId(const std::string& id) {
  std::tm utc{};
  const char* end = ::strptime(id.c_str(), IdTimeFormat, &utc);
  return end == nullptr ? 0 : static_cast<std::int64_t>(::timegm(&utc));
}

}  // namespace brimsel
