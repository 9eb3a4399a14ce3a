/*
 * Fills audio tags with values read from file names by a pattern. The command line is parsed into
 * a settings object first; running the command then parses the pattern, collects the files and
 * hands them to the batch, which calls back with each result so that its line can be printed. The
 * summary and the exit status come from the batch's report at the end. The pattern parser and the
 * text form of tag values are shared with other code, which is why they stand outside the unnamed
 * namespace.
 */
#include "cli/TagCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <set>
#include <string_view>

#include "cli/JsonText.h"
#include "cli/ProgressLine.h"
#include "cli/RenameCommand.h"
#include "cli/StopSignals.h"
#include "conversion/NameFields.h"

namespace brimsel {

namespace {

// A batch this long shows a progress line when standard error is a terminal.
constexpr std::size_t LongBatch = 100;
// Exit status for a command line that cannot be understood.
constexpr int UsageError = 2;

// One row of the action table. Its position must equal the numeric value of its action, because
// the lookup indexes the table directly.
struct TagActionWords {
  TagAction Action;
  std::string_view Word;     // on a file's line and in JSON
  std::string_view Summary;  // in the summary
};
// The words of the actions, in the order of the summary (and of TagAction).
constexpr std::array<TagActionWords, 4> TagActionNames = {{
    {TagAction::Tag, "tag", "tagged"},
    {TagAction::Unchanged, "unchanged", "unchanged"},
    {TagAction::Skip, "skip", "skipped"},
    {TagAction::Fail, "fail", "failed"},
}};

// Uses the enum's value as the row number, without a search. Reordering TagAction or the table
// alone would give actions each other's words; the remainder only keeps the index within the four
// rows.
const TagActionWords& WordsOf(TagAction action) {
  return TagActionNames[static_cast<std::size_t>(action) % TagActionNames.size()];
}

// A value in quotes: a quote or a backslash inside gets a backslash before it.
std::string Quoted(const std::string& value) {
  std::string text = "\"";
  for (const char c : value) {
    // The backslash goes in before the character itself, so a"b becomes "a\"b" and the closing
    // quote stays unambiguous.
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return text + "\"";
}

// Prints one file's line. The text shows the values for a file that is tagged and the reason for
// other actions, while the JSON carries both. The destination is null because tagging moves
// nothing; the key keeps the objects in the same shape as the result lines of a rename.
void WriteLine(const TagResult& result, bool json) {
  std::string line;
  if (json) {
    nlohmann::ordered_json object;
    object["source"] = result.Path;
    object["action"] = WordsOf(result.Action).Word;
    object["destination"] = nullptr;
    object["reason"] = result.Reason.empty() ? nlohmann::ordered_json(nullptr)
                                             : nlohmann::ordered_json(result.Reason);
    // Created explicitly as an object, so a file without values prints {} and not null.
    nlohmann::ordered_json tags = nlohmann::ordered_json::object();
    for (const TagValue& value : result.Fields) tags[value.Field] = value.Value;
    object["tags"] = std::move(tags);
    line = JsonLine(object);
  } else {
    line = result.Path + " (" + std::string(WordsOf(result.Action).Word) + ": " +
           (result.Action == TagAction::Tag ? TagValuesText(result.Fields) : result.Reason) + ")";
  }
  line += "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

std::string ReadingPatternHelp() {
  std::string fields;
  for (const std::string_view name : NameFieldNames) {
    // "filename" is in the shared table of names but is not offered for reading, so the help
    // leaves it out. "ignore" is added by the fixed text below.
    if (name == "filename") continue;
    if (!fields.empty()) fields += ", ";
    fields += name;
  }
  return "\nReading patterns (--from-name): the naming pattern read backwards. The extension is\n"
         "never part of the match. %field% reads a value; the fields are:\n  " +
         fields +
         ", and ignore\n"
         "  (text matched and dropped).\n"
         "  [ ... ]  an optional part, read when the name holds it\n"
         "  /        a folder level: the last level is the file's name, each one before it the\n"
         "           folder above\n"
         "  \\        takes the next character literally\n"
         "Matching is exact: literal text stands as written; track, tracktotal, disc and\n"
         "disctotal take the whole run of digits, year exactly four; a text field takes as few\n"
         "characters as it can while the rest of its level matches, the last field of a level\n"
         "the rest. Values lose the blanks at their ends (with --underscores, \"_\" is a blank)\n"
         "and numbers their leading zeros. A name the pattern does not match is skipped: there\n"
         "is no fallback. Only empty fields are filled unless --overwrite is given.\n"
         "Example:\n"
         "  brimsel-cli tag --from-name='[%track% - ]%artist% - %title%' -n ~/Downloads\n";
}

// The caller's pointer is assigned only after a successful parse and is left as it was on failure.
// The pattern is filled through a local pointer and then handed out as const, so holders can share
// it but not change it.
bool ParseReadingPattern(const std::string& text, const char* command,
                         std::shared_ptr<const TNamePattern>& pattern) {
  auto parsed = std::make_shared<TNamePattern>();
  PatternError error;
  if (!parsed->Parse(text, error, PatternUse::Reading)) {
    std::fprintf(stderr,
                 "brimsel-cli: --from-name: %s at character %zu\nRun 'brimsel-cli %s --help' "
                 "for the pattern language.\n",
                 error.Message.c_str(), error.Position, command);
    return false;
  }
  pattern = std::move(parsed);
  return true;
}

// Joins the values in their stored order, each quoted. No values give an empty string, so callers
// that add a label of their own test for that first.
std::string TagValuesText(const TagValues& values) {
  std::string text;
  for (const TagValue& value : values) {
    if (!text.empty()) text += ", ";
    text += value.Field + " " + Quoted(value.Value);
  }
  return text;
}

// CLI11 keeps references to the fields given here and writes to them while parsing, so `settings`
// must outlive the parse.
void TTagCommand::AddOptions(CLI::App& command, TagSettings& settings) {
  command
      .add_option("--from-name", settings.FromName,
                  "Read the values from each file's name (and folders) with this pattern "
                  "(see below)")
      ->type_name("PATTERN")
      ->required();
  command.add_flag("-n,--dry-run", settings.DryRun,
                   "Show the tags that would be written; change nothing on disk");
  command.add_flag("--json", settings.Json,
                   "One JSON object per file on standard output; summary on standard error");
  command.add_flag("-r,--recursive", settings.Recursive,
                   "Descend into the sub-folders of each folder");
  command
      .add_option("--formats", settings.Formats,
                  "mpeg: only files with a valid MPEG audio stream (the default); all: also "
                  "FLAC, Ogg Vorbis, Opus, Speex, MP4/M4A, WMA/ASF, AIFF, WAV, APE, WavPack "
                  "and Musepack files, written through TagLib")
      ->check(CLI::IsMember({"mpeg", "all"}));
  command.add_flag("--overwrite", settings.Overwrite,
                   "Replace values the tags hold; by default only empty fields are filled");
  command.add_flag("--underscores", settings.Underscores, "Read \"_\" in names as a blank");
  command
      .add_option("--id3v2", settings.Id3v2,
                  "Version of a new ID3v2 tag: 4 (the default) or 3; an existing tag keeps "
                  "its version (2.2 becomes 2.4)")
      ->type_name("3|4")
      ->check(CLI::IsMember({3U, 4U}));
  // Set before parsing, so it stands unless -j replaces it. The struct's own default of 1 holds
  // only for settings that never pass through here.
  settings.Jobs = DefaultReadThreads();
  command
      .add_option("-j", settings.Jobs,
                  "Read and check files on N threads (default: one per core, at least " +
                      std::to_string(MinDefaultReadThreads) + ")")
      ->type_name("N")
      ->check(CLI::Range(1U, 1024U));
  command.add_option("PATH", settings.Paths, "Files, or folders whose audio files to take")
      ->required();
  command.footer(ReadingPatternHelp());
}

// Gives 2 for an unreadable pattern, 1 when the journal cannot be written or a file failed, 128
// plus the signal's number after an interruption, and otherwise 0. An interruption takes
// precedence over failed files.
int TTagCommand::Run() {
  TagBatchOptions options;
  // Done first, so a bad pattern ends the command before signals are caught or files are listed.
  if (!ParseReadingPattern(FSettings.FromName, "tag", options.Tags.Pattern)) return UsageError;
  options.Tags.Overwrite = FSettings.Overwrite;
  options.Tags.Underscores = FSettings.Underscores;
  options.Tags.Id3v2Version = FSettings.Id3v2;
  // The option's check admits only "mpeg" and "all", so a single comparison is enough.
  options.Tags.Formats = FSettings.Formats == "all" ? FormatSet::All : FormatSet::Mpeg;
  options.Threads = FSettings.Jobs;
  options.DryRun = FSettings.DryRun;
  options.Origin = OriginOf(FSettings.Paths);

  // From here on a stop signal lets the file under way finish and ends the batch after it.
  TCancelToken stop;
  // Declared after the token, and therefore destroyed before it: the handlers are gone by the time
  // the token is.
  const TStopSignals signals(stop);

  TFileList list(FSettings.Recursive, options.Tags.Formats);
  for (const std::string& path : FSettings.Paths) list.Add(path);
  list.RemoveDuplicates();
  // Counted after duplicates are removed, because this number is the progress total and decides
  // whether progress is shown: 99 files show none, 100 do if standard error is a terminal.
  const std::size_t count = list.Count();
  TProgressLine progress(stderr, count, isatty(STDERR_FILENO) != 0 && count >= LongBatch);
  const bool linesOnTerminal = isatty(STDOUT_FILENO) != 0;

  TagCallbacks callbacks;
  // Captures locals by reference, so it may only be called while this function runs. The index
  // starts at 0, hence index + 1 files are done after the first call.
  callbacks.Finished = [&](std::size_t index, const TagResult& result) {
    // Progress and results may share one terminal. The progress line is cleared before a result is
    // printed, and the result is flushed before progress is drawn again; otherwise the two streams
    // would mix on the screen.
    if (linesOnTerminal) progress.Wipe();
    WriteLine(result, FSettings.Json);
    if (linesOnTerminal) std::fflush(stdout);
    progress.Update(index + 1);
  };
  const TagReport report = TTagBatch(options).Run(list, callbacks, stop);
  progress.Wipe();
  // Empties the buffer so that the files' lines come out before the messages on standard error
  // below.
  std::fflush(stdout);
  // Returns before the summary, since a refused batch has no outcome to count.
  if (report.End == BatchEnd::Refused) {
    std::fprintf(stderr, "brimsel-cli: cannot write the journal %s; nothing was changed\n",
                 report.JournalPath.c_str());
    return 1;
  }
  std::string summary = FSettings.DryRun ? "dry run, nothing changed: " : "";
  for (std::size_t i = 0; i < TagActionNames.size(); ++i) {
    if (i > 0) summary += ", ";
    summary += std::to_string(report.Count(TagActionNames[i].Action)) + " " +
               std::string(TagActionNames[i].Summary);
  }
  summary += "\n";
  // With JSON the summary goes to standard error, so standard output holds nothing but one object
  // per line.
  std::fputs(summary.c_str(), FSettings.Json ? stderr : stdout);
  std::fflush(stdout);
  if (stop.Cancelled()) {
    const int signal = stop.Why();
    std::fprintf(stderr, "brimsel-cli: interrupted by %s after %zu of %zu files\n",
                 TStopSignals::Name(signal), report.Handled, report.Total);
    // SIGINT, number 2 on Linux, gives 130.
    return SignalExitBase + signal;
  }
  // Skipped files do not count as errors; only a failed one changes the status.
  return report.Count(TagAction::Fail) > 0 ? 1 : 0;
}

}  // namespace brimsel
