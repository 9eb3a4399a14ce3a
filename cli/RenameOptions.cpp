/*
 * Connects the options of a rename-like command to a RenameSettings object in two stages. The
 * constructor only registers options with CLI11, which writes most values straight into the
 * settings when the command line is parsed. The two pattern options are first kept as text, and
 * Finish compiles them afterwards, when a mistake can be reported with its position. Finish
 * therefore has to run after the parse and before the settings are used. The settings, and this
 * object with its text members, must stay in place until then.
 */
#include "cli/RenameOptions.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "batch/FileList.h"
#include "cli/TagCommand.h"
#include "conversion/NameFields.h"
#include "conversion/NamePattern.h"
#include "platform/PathText.h"

namespace brimsel {

namespace {

// The help text of the naming patterns, with the field names from their one table.
std::string PatternHelp() {
  // Joined with commas from the table, so a field added there appears in the help by itself.
  std::string fields;
  for (const std::string_view name : NameFieldNames) {
    if (!fields.empty()) fields += ", ";
    fields += name;
  }
  // Adjacent literals join without a separator, so the last example's pattern, split after
  // "%album%/", prints as one piece. Each doubled backslash prints as one. Apart from the field
  // list and the default pattern this text is fixed, so a change to the pattern syntax has to be
  // made here too.
  return "\nNaming patterns (-p): text is copied as written and the file's extension is always\n"
         "appended. %field% is a value of the file's tags; the fields are:\n  " +
         fields +
         "\n"
         "  %field:N%   zero-pads a value of digits only to N digits (N from 1 to 9)\n"
         "  %field:mod% shapes the value; modifiers chain left to right (%artist:swap:initial%):\n"
         "              upper, lower   upper or lower case, for every script\n"
         "              ascii          transliterated to ASCII; no ASCII form gives _\n"
         "              initial        the first letter in ASCII upper case; # for none\n"
         "              swap           \"The Beatles\" gives \"Beatles, The\" (The, A, An)\n"
         "  %a|b|c%     the first of these fields that has a value (modifiers may follow the\n"
         "              last)\n"
         "  [ ... ]     an optional section, dropped with its text unless a field inside has a\n"
         "              value; sections nest\n"
         "  /           separates folder levels; a level left empty or of dots only is dropped\n"
         "  \\           takes the next character literally (\\%, \\[, \\], \\|, \\/, \\\\)\n"
         "Values, levels and names are composed to Unicode NFC and lose bidi controls, invisible\n"
         "characters and the blanks at their ends. year: the first of TYER, TDRC, TDRL, TDOR,\n"
         "TORY (TYE, TOR, TRD) with four characters, else the ID3v1 year.\n"
         "A pattern error names its position, counted in characters from 1. The default is \"" +
         std::string(TNamePattern::DefaultText) +
         "\".\n"
         "Examples:\n"
         "  brimsel-cli rename -p '[%track:2% - ]%title%' ~/Music/Album\n"
         "  brimsel-cli rename -p '%artist:swap:initial%/%artist:swap%/%title%' ~/Music\n"
         "  brimsel-cli rename -r --to ~/Music -p '%albumartist|artist%/[%year% - ]%album%/"
         "[%disc%-][%track:2% - ]%title%' ~/Incoming\n";
}

}  // namespace

// Nothing has a parsed value yet while this runs. CLI11 keeps references to the bound members, and
// a member whose option is absent keeps the default from RenameSettings.
TRenameOptions::TRenameOptions(CLI::App& command, RenameSettings& settings) : FSettings(settings) {
  command.add_flag("-n,--dry-run", settings.DryRun,
                   "Show what would be done; change nothing on disk");
  command.add_flag("--json", settings.Json,
                   "One JSON object per file (and per pruned folder) on standard output; "
                   "summary on standard error");
  command.add_flag("-g,--genre-folders", settings.GenreFolders,
                   "Put each file into a sub-folder named after its genre");
  command.add_flag("-k,--keep", settings.KeepOriginal, "Keep the original: copy instead of move");
  // --on-conflict takes the names of the one table and gives its values.
  for (const ConflictPolicyName& item : ConflictPolicyNames) {
    // The map translates a word to its policy; the list beside it holds the same words for the
    // membership check.
    FPolicies.emplace(std::string(item.Name), item.Policy);
    FPolicyNames.emplace_back(item.Name);
  }
  // CLI11 runs transforms in reverse order of their addition, so IsMember sees the typed word
  // first and the Transformer then replaces it with the enum's value. Swapping the two would make
  // the check reject the translated value. Without the check, a bare number could pass as an enum
  // value. The empty description keeps the mapping out of the help. When the option is absent the
  // optional stays empty, which lets BatchOptionsOf apply the caller's own policy.
  command
      .add_option("--on-conflict", settings.OnConflict,
                  "When the destination exists: skip, overwrite (the old file goes to the "
                  "trash), number (\"name (2).ext\") or ask. Default: ask on a terminal, else skip")
      ->type_name("TEXT")
      ->transform(CLI::Transformer(FPolicies).description(""))
      ->transform(CLI::IsMember(FPolicyNames));
  // --names takes the words of the one table (and only those) and gives their choices.
  for (const auto& entry : NameChoiceWords) {
    FNameChoices.emplace(std::string(entry.Word), entry.Choice);
    FNameWords.emplace_back(entry.Word);
  }
  // The same pair of transforms in the same order as for --on-conflict, but the member is no
  // optional: leaving the option out simply keeps Auto.
  command
      .add_option("--names", settings.Names,
                  "Name rules: posix, windows (no trailing dot or blank, no device names "
                  "like CON), or auto: windows on FAT, exFAT, NTFS and SMB volumes. "
                  "Default: auto")
      ->type_name("TEXT")
      ->transform(CLI::Transformer(FNameChoices).description(""))
      ->transform(CLI::IsMember(FNameWords));
  command.add_flag("--ascii", settings.AsciiNames,
                   "Transliterate every name made from tags to ASCII (as the :ascii modifier "
                   "does), for players and volumes that show only ASCII");
  // The word is checked but stays a string. BatchOptionsOf compares it with "all" and takes
  // anything else as mpeg, so a third word added here would act as mpeg until that function knows
  // it.
  command
      .add_option("--formats", settings.Formats,
                  "mpeg: only files with a valid MPEG audio stream (the default); all: also "
                  "FLAC, Ogg Vorbis, Opus, Speex, MP4/M4A, WMA/ASF, AIFF, WAV, APE, WavPack "
                  "and Musepack files, read through TagLib")
      ->check(CLI::IsMember({"mpeg", "all"}));
  command.add_flag("-r,--recursive", settings.Recursive,
                   "Descend into the sub-folders of each folder");
  // Zero is refused here, because the number becomes both the count of reading threads and the
  // limit on moves in flight.
  command
      .add_option("-j", settings.Jobs,
                  "Read and check files on N threads, and make up to N renames at once "
                  "(default: one per core, at least " +
                      std::to_string(MinDefaultReadThreads) + ")")
      ->type_name("N")
      ->check(CLI::Range(1U, 1024U));
  // The text goes to a member, not a local, since it is written after the constructor has
  // returned. The option pointer is kept so that Finish can ask whether -p was given at all.
  FPatternOption = command
                       .add_option("-p,--pattern", FPatternText,
                                   "Name each file after this pattern (see below); default \"" +
                                       std::string(TNamePattern::DefaultText) + "\"")
                       ->type_name("PATTERN");
  // The folder must already exist when the command line is parsed; Finish makes the path absolute
  // later.
  command
      .add_option("--to", settings.TargetRoot,
                  "Start the pattern's path at this folder instead of each file's own folder")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory);
  CLI::Option* companions =
      command.add_flag("-c,--companions", settings.Companions,
                       "Companion files follow their tracks: sidecars named after a track "
                       "(lyrics, cue sheet, cover) under its new name, a folder's covers, cue "
                       "sheets, logs, playlists and artwork sub-folders when all its tracks go to "
                       "one folder; playlists (.m3u, .m3u8, .pls, .xspf) and cue sheets that "
                       "list moved files are rewritten");
  // A vector option would otherwise take the words after its first value as well, and swallow the
  // paths to rename. With extra arguments off, each --playlists takes one folder and repeats add
  // up. Giving it without -c is a parse error.
  command
      .add_option("--playlists", settings.PlaylistFolders,
                  "With -c: playlists and cue sheets in this folder and its sub-folders follow "
                  "the moves too, without moving (repeatable)")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory)
      ->allow_extra_args(false)
      ->needs(companions);
  command.add_flag("--prune", settings.Prune,
                   "After the batch, remove the folders it left empty (never a folder "
                   "named here nor the --to folder); undo makes them again");
  // Kept as text like -p, but compiled by ParseReadingPattern, as this pattern takes a name apart
  // instead of building one.
  FFromNameOption =
      command
          .add_option("--from-name", FFromNameText,
                      "Tag each file whose tags give neither title nor artist from its name "
                      "read with this pattern (as 'tag --from-name' does; see 'brimsel-cli tag "
                      "--help'), then name it after its new tags")
          ->type_name("PATTERN");
  // --duplicates takes the names of its one table and gives their policies.
  for (const DuplicatePolicyName& item : DuplicatePolicyNames) {
    FDuplicatePolicies.emplace(std::string(item.Name), item.Policy);
    FDuplicateWords.emplace_back(item.Name);
  }
  // The table has no word for DuplicatePolicy::Off, so that policy is reached only by leaving the
  // option out.
  command
      .add_option("--duplicates", settings.Duplicates,
                  "A file of the same audio as one already where it would go (under any name, "
                  "whatever the tags), or as an earlier file of the batch gone there, is a "
                  "duplicate: keep leaves it where it is, trash sends it to the trash (undo "
                  "brings it back). Its companions follow as if it had gone to its twin")
      ->type_name("TEXT")
      ->transform(CLI::Transformer(FDuplicatePolicies).description(""))
      ->transform(CLI::IsMember(FDuplicateWords));
  // The footer comes after the option list, which is what "see below" in the -p help refers to.
  command.footer(PatternHelp());
}

// The command's name is used in the help hint: "rename" gives "Run 'brimsel-cli rename --help'".
// On false the caller should stop, as the settings may be only partly completed.
bool TRenameOptions::Finish(const char* command) {
  // Counting uses, instead of testing the text for emptiness, sends an explicit empty pattern to
  // the parser too. Without -p the pointer stays null, which stands for the default pattern.
  if (FPatternOption->count() > 0) {
    auto pattern = std::make_shared<TNamePattern>();
    PatternError error;
    if (!pattern->Parse(FPatternText, error)) {
      std::fprintf(stderr,
                   "brimsel-cli: --pattern: %s at character %zu\nRun 'brimsel-cli %s "
                   "--help' for the pattern language.\n",
                   error.Message.c_str(), error.Position, command);
      return false;
    }
    // Stored only after a successful parse, so the settings never hold a half-read pattern.
    FSettings.Pattern = std::move(pattern);
  }
  if (FFromNameOption->count() > 0 &&
      !ParseReadingPattern(FFromNameText, command, FSettings.FromName)) {
    return false;
  }
  // An empty root has to stay empty, because it means each file's own folder.
  if (!FSettings.TargetRoot.empty()) FSettings.TargetRoot = AbsolutePath(FSettings.TargetRoot);
  return true;
}

}  // namespace brimsel
