#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// GCC 12 reports a false "potential null pointer dereference" inside CLI11's string helpers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop

#include "batch/FileList.h"
#include "cli/InspectCommand.h"
#include "cli/RenameCommand.h"
#include "cli/UndoCommand.h"
#include "conversion/NameFields.h"
#include "conversion/NamePattern.h"

namespace {

// Exit status for a command line that cannot be understood.
constexpr int UsageError = 2;

// The commands of the program.
constexpr std::array<std::string_view, 3> CommandNames = {"rename", "inspect", "undo"};

bool IsCommand(std::string_view word) {
  return std::find(CommandNames.begin(), CommandNames.end(), word) != CommandNames.end();
}

// The help text of the naming patterns, with the field names from their one table.
std::string PatternHelp() {
  std::string fields;
  for (const std::string_view name : brimsel::NameFieldNames) {
    if (!fields.empty()) fields += ", ";
    fields += name;
  }
  return "\nNaming patterns (-p): text is copied as written and the file's extension is always\n"
         "appended. %field% is a value of the file's tags; the fields are:\n  " +
         fields +
         "\n"
         "  %field:N%   zero-pads a value of digits only to N digits (N from 1 to 9)\n"
         "  %a|b|c%     the first of these fields that has a value (:N may follow the last)\n"
         "  [ ... ]     an optional section, dropped with its text unless a field inside has a\n"
         "              value; sections nest\n"
         "  /           separates folder levels; a level left empty or of dots only is dropped\n"
         "  \\           takes the next character literally (\\%, \\[, \\], \\|, \\/, \\\\)\n"
         "A pattern error names its position, counted in characters from 1. The default is \"" +
         std::string(brimsel::TNamePattern::DefaultText) +
         "\".\n"
         "Examples:\n"
         "  brimsel-cli rename -p '[%track:2% - ]%title%' ~/Music/Album\n"
         "  brimsel-cli rename -r --to ~/Music -p '%albumartist|artist%/[%year% - ]%album%/"
         "[%disc%-][%track:2% - ]%title%' ~/Incoming\n";
}

int Main(int argc, char** argv) {
  CLI::App app{"Names audio files after their ID3 tags as \"Artist - Title.ext\".", "brimsel-cli"};
  app.set_version_flag("--version", std::string("brimsel-cli ") + BRIMSEL_VERSION);
  app.require_subcommand(1);
  app.footer(
      "Exit status: 0 when no file failed, 1 when one did, 2 for a wrong command line, 130, 143 "
      "or 129 when SIGINT, SIGTERM or SIGHUP stopped a rename.\n"
      "Every batch is journaled in $XDG_STATE_HOME/brimsel/journal.jsonl for 'brimsel-cli undo'. "
      "See brimsel-cli(1).");

  brimsel::RenameSettings rename;
  // --on-conflict takes the names of the one table and gives its values.
  std::map<std::string, brimsel::ConflictPolicy> policies;
  std::vector<std::string> policyNames;
  for (const brimsel::ConflictPolicyName& item : brimsel::ConflictPolicyNames) {
    policies.emplace(std::string(item.Name), item.Policy);
    policyNames.emplace_back(item.Name);
  }
  CLI::App* renameCommand =
      app.add_subcommand("rename", "Move (or copy) each file to the name its tags give.");
  renameCommand->add_flag("-n,--dry-run", rename.DryRun,
                          "Show what would be done; change nothing on disk");
  renameCommand->add_flag("--json", rename.Json,
                          "One JSON object per file (and per pruned folder) on standard output; "
                          "summary on standard error");
  renameCommand->add_flag("-g,--genre-folders", rename.GenreFolders,
                          "Put each file into a sub-folder named after its genre");
  renameCommand->add_flag("-k,--keep", rename.KeepOriginal,
                          "Keep the original: copy instead of move");
  renameCommand
      ->add_option(
          "--on-conflict", rename.OnConflict,
          "When the destination exists: skip, overwrite (the old file goes to the "
          "trash), number (\"name (2).ext\") or ask. Default: ask on a terminal, else skip")
      ->type_name("TEXT")
      ->transform(CLI::Transformer(policies).description(""))
      ->transform(CLI::IsMember(policyNames));
  // --names takes the words of the one table (and only those) and gives their choices.
  std::map<std::string, brimsel::NameChoice> nameChoices;
  std::vector<std::string> nameWords;
  for (const auto& entry : brimsel::NameChoiceWords) {
    nameChoices.emplace(std::string(entry.Word), entry.Choice);
    nameWords.emplace_back(entry.Word);
  }
  renameCommand
      ->add_option("--names", rename.Names,
                   "Name rules: posix, windows (no trailing dot or blank, no device names "
                   "like CON), or auto: windows on FAT, exFAT, NTFS and SMB volumes. "
                   "Default: auto")
      ->type_name("TEXT")
      ->transform(CLI::Transformer(nameChoices).description(""))
      ->transform(CLI::IsMember(nameWords));
  renameCommand
      ->add_option("--formats", rename.Formats,
                   "mpeg: only files with a valid MPEG audio stream (the default); all: also "
                   "FLAC, Ogg Vorbis, Opus, Speex, MP4/M4A, WMA/ASF, AIFF, WAV, APE, WavPack "
                   "and Musepack files, read through TagLib")
      ->check(CLI::IsMember({"mpeg", "all"}));
  renameCommand->add_flag("-r,--recursive", rename.Recursive,
                          "Descend into the sub-folders of each folder");
  renameCommand
      ->add_option("-j", rename.Jobs,
                   "Read and check files on N threads, and make up to N renames at once "
                   "(default: one per core, at least " +
                       std::to_string(brimsel::MinDefaultReadThreads) + ")")
      ->type_name("N")
      ->check(CLI::Range(1U, 1024U));
  std::string patternText;
  CLI::Option* patternOption =
      renameCommand
          ->add_option("-p,--pattern", patternText,
                       "Name each file after this pattern (see below); default \"" +
                           std::string(brimsel::TNamePattern::DefaultText) + "\"")
          ->type_name("PATTERN");
  renameCommand
      ->add_option("--to", rename.TargetRoot,
                   "Start the pattern's path at this folder instead of each file's own folder")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory);
  renameCommand->add_flag("--prune", rename.Prune,
                          "After the batch, remove the folders it left empty (never a folder "
                          "named here nor the --to folder); undo makes them again");
  renameCommand->footer(PatternHelp());
  renameCommand->add_option("PATH", rename.Paths, "Files, or folders whose audio files to take")
      ->required();

  std::vector<std::string> inspectFiles;
  bool inspectJson = false;
  CLI::App* inspectCommand =
      app.add_subcommand("inspect", "Show what the tag readers and the stream check find.");
  inspectCommand->add_flag("--json", inspectJson, "One JSON object per file");
  inspectCommand->add_option("FILE", inspectFiles, "Files to inspect")->required();

  brimsel::UndoSettings undo;
  CLI::App* undoCommand = app.add_subcommand(
      "undo", "Undo the latest batch of renames (or what an earlier undo left of it).");
  CLI::Option* undoDryRun = undoCommand->add_flag("-n,--dry-run", undo.DryRun,
                                                  "Show what would be undone; change nothing");
  CLI::Option* undoBatch =
      undoCommand
          ->add_option("--batch", undo.Batch,
                       "Undo this batch (an id from --list, or the start of one) instead")
          ->type_name("ID");
  undoCommand
      ->add_flag("--list", undo.List,
                 "List the recent batches: id, time, state, steps, program, folders")
      ->excludes(undoDryRun)
      ->excludes(undoBatch);

  // CLI11 would only say that a command is missing; name the word it did not know.
  if (argc > 1 && argv[1][0] != '-' && !IsCommand(argv[1])) {
    std::fprintf(stderr,
                 "brimsel-cli: unknown command '%s' (the commands are rename, inspect and undo)\n"
                 "Run 'brimsel-cli --help' for usage.\n",
                 argv[1]);
    return UsageError;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "brimsel-cli: %s\nRun 'brimsel-cli --help' for usage.\n", e.what());
    return UsageError;
  }

  if (renameCommand->parsed()) {
    if (patternOption->count() > 0) {
      auto pattern = std::make_shared<brimsel::TNamePattern>();
      brimsel::PatternError error;
      if (!pattern->Parse(patternText, error)) {
        std::fprintf(stderr,
                     "brimsel-cli: --pattern: %s at character %zu\nRun 'brimsel-cli rename "
                     "--help' for the pattern language.\n",
                     error.Message.c_str(), error.Position);
        return UsageError;
      }
      rename.Pattern = std::move(pattern);
    }
    if (!rename.TargetRoot.empty()) {
      rename.TargetRoot = brimsel::TFileList::Absolute(rename.TargetRoot);
    }
    return brimsel::TRenameCommand(std::move(rename)).Run();
  }
  if (inspectCommand->parsed()) {
    return brimsel::TInspectCommand(std::move(inspectFiles), inspectJson).Run();
  }
  return brimsel::TUndoCommand(std::move(undo)).Run();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "brimsel-cli: %s\n", e.what());
    return 1;
  }
}
