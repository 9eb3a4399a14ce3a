/*
 * Turns the command line into settings and the settings into one command run. Main binds the
 * options of the six subcommands to plain settings objects, has ExpandConfig replace a watch
 * --config by the words of its file, and only then lets CLI11 parse the resulting list. Parsing
 * stores the values in the settings, and those of the parsed command are moved into its command
 * object, whose Run gives the exit status. A command line that is refused ends with UsageError
 * before a command object exists.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

// GCC 12 reports a false "potential null pointer dereference" inside CLI11's string helpers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop

#include "cli/DuplicatesCommand.h"
#include "cli/InspectCommand.h"
#include "cli/OptionsFile.h"
#include "cli/RenameCommand.h"
#include "cli/RenameOptions.h"
#include "cli/TagCommand.h"
#include "cli/UndoCommand.h"
#include "cli/WatchCommand.h"
#include "platform/Licence.h"

namespace {

// Exit status for a command line that cannot be understood.
constexpr int UsageError = 2;

// The commands of the program.
constexpr std::array<std::string_view, 6> CommandNames = {"rename",  "watch",      "tag",
                                                          "inspect", "duplicates", "undo"};

// Takes the whole word and its case as they are: "watch" is a command, "Watch" and "wat" are not.
// A subcommand added to the parser needs its name in CommandNames too, or Main refuses it before
// CLI11 sees it.
bool IsCommand(std::string_view word) {
  return std::find(CommandNames.begin(), CommandNames.end(), word) != CommandNames.end();
}

// `watch --config=FILE` (or `--config FILE`): the words of FILE stand where the option stood.
// False, with the reason, when the file cannot be read or the option has no value.
bool ExpandConfig(int argc, char** argv, std::vector<std::string>& words, std::string& error) {
  constexpr std::string_view Option = "--config";
  // For `brimsel-cli watch --config=w.conf --poll 5` the result is the program name, "watch", the
  // words of w.conf, "--poll" and "5". The program name is copied like any other word because the
  // parser skips the first one.
  for (int i = 0; i < argc; ++i) {
    const std::string_view word = argv[i];
    const bool watching = argc > 1 && std::string_view(argv[1]) == "watch";
    std::string file;
    // Words 0 and 1 are the program and the command. With another command everything passes
    // through unchanged, so CLI11 judges a --config there.
    if (!watching || i < 2 || word.substr(0, Option.size()) != Option) {
      words.emplace_back(word);
      continue;
    }
    // The equal word is dealt with first, so in the next branch the word is longer than the option
    // and the character after it exists.
    if (word == Option) {
      if (i + 1 >= argc) {
        error = "--config needs a file";
        return false;
      }
      // The value is stepped over here; otherwise the next round would add the file name to the
      // words as a folder to watch.
      file = argv[++i];
    } else if (word[Option.size()] == '=') {
      file = word.substr(Option.size() + 1);
    } else {
      // A longer word that merely begins with --config is left for the parser to accept or refuse.
      words.emplace_back(word);
      continue;
    }
    if (!brimsel::ReadOptionsFile(file, words, error)) return false;
  }
  return true;
}

// The options write into the local settings objects while parsing, so these are declared first and
// moved from only afterwards. The result is the exit status.
int Main(int argc, char** argv) {
  CLI::App app{"Names audio files after their ID3 tags as \"Artist - Title.ext\".", "brimsel-cli"};
  app.set_version_flag("--version", std::string("brimsel-cli ") + BRIMSEL_VERSION + "\n" +
                                        std::string(brimsel::LicenceText));
  // Exactly one command must be given; the choice at the end of this function relies on it.
  app.require_subcommand(1);
  app.footer(
      "Exit status: 0 when no file failed, 1 when one did, 2 for a wrong command line, 130, 143 "
      "or 129 when SIGINT, SIGTERM or SIGHUP stopped a rename or a watch.\n"
      "Every batch is journaled in $XDG_STATE_HOME/brimsel/journal.jsonl for 'brimsel-cli undo'. "
      "See brimsel-cli(1).");

  brimsel::RenameSettings rename;
  CLI::App* renameCommand =
      app.add_subcommand("rename", "Move (or copy) each file to the name its tags give.");
  brimsel::TRenameOptions renameOptions(*renameCommand, rename);
  renameCommand->add_option("PATH", rename.Paths, "Files, or folders whose audio files to take")
      ->required();

  brimsel::WatchSettings watch;
  CLI::App* watchCommand = app.add_subcommand(
      "watch",
      "Keep folders filed: rename what is in them, then each file that arrives, once it has "
      "settled, one journaled batch after the other, until stopped.");
  brimsel::TRenameOptions watchOptions(*watchCommand, watch.Rename);
  // Nobody is there to answer a watcher's question (ask is refused after parsing).
  watchCommand->get_option("--on-conflict")
      ->description(
          "When the destination exists: skip (the default), overwrite (the old file "
          "goes to the trash) or number (\"name (2).ext\")");
  watchCommand
      ->add_option("--settle", watch.SettleSeconds,
                   "Take a file once it has been closed and unchanged for this long (default 5)")
      ->type_name("SECONDS")
      ->check(CLI::Range(0.0, 86400.0));
  CLI::Option* pollOption =
      watchCommand
          ->add_option("--poll", watch.PollSeconds,
                       "Scan the folders this often instead of listening through inotify "
                       "(folders on NFS, SMB/CIFS and FUSE shares are always scanned, by "
                       "default every 30 s)")
          ->type_name("SECONDS")
          ->check(CLI::Range(0.05, 86400.0));
  // Read before parsing (see ExpandConfig); named here for the help.
  watchCommand
      ->add_option("--config",
                   "Read options and folders from FILE: one a line, # for "
                   "comments (the user unit's ~/.config/brimsel/watch.conf)")
      ->type_name("FILE");
  // Folders named in a --config file pass this check as well, since their words are in the list
  // before parsing. One that is missing ends the program with status 2 before the watch starts.
  watchCommand->add_option("DIR", watch.Rename.Paths, "Folders to watch")
      ->required()
      ->check(CLI::ExistingDirectory);

  brimsel::TagSettings tag;
  CLI::App* tagCommand = app.add_subcommand(
      "tag",
      "Fill empty tag fields from file names, through a checked copy; undo restores "
      "every file byte for byte.");
  brimsel::TTagCommand::AddOptions(*tagCommand, tag);

  std::vector<std::string> inspectFiles;
  bool inspectJson = false;
  CLI::App* inspectCommand =
      app.add_subcommand("inspect", "Show what the tag readers and the stream check find.");
  inspectCommand->add_flag("--json", inspectJson, "One JSON object per file");
  inspectCommand->add_option("FILE", inspectFiles, "Files to inspect")->required();

  brimsel::DuplicatesSettings duplicates;
  CLI::App* duplicatesCommand = app.add_subcommand(
      "duplicates",
      "Show the groups of files with the same audio, whatever their tags and names; keep the "
      "first of each (an earlier PATH first, then by name).");
  duplicatesCommand->add_flag("-r,--recursive", duplicates.Recursive,
                              "Descend into the sub-folders of each folder");
  duplicatesCommand
      ->add_option("--formats", duplicates.Formats,
                   "mpeg: MP3, WAV and WMA files (the default); all: also FLAC, Ogg Vorbis, "
                   "Opus, MP4/M4A, AIFF, APE, WavPack and Musepack files")
      ->check(CLI::IsMember({"mpeg", "all"}));
  duplicatesCommand->add_flag("--json", duplicates.Json,
                              "One JSON object per group on standard output; summary on "
                              "standard error");
  duplicatesCommand->add_flag("--trash", duplicates.Trash,
                              "Send every file of a group but the kept one to the trash, as one "
                              "batch that undo reverses");
  duplicatesCommand
      ->add_option("-j", duplicates.Jobs,
                   "Read files on N threads (default: one per core, at least " +
                       std::to_string(brimsel::MinDefaultReadThreads) + ")")
      ->type_name("N")
      ->check(CLI::Range(1U, 1024U));
  duplicatesCommand
      ->add_option("PATH", duplicates.Paths, "Files, or folders whose audio files to take")
      ->required();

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
  // Listing changes nothing and picks no batch, so combining --list with --dry-run or --batch is a
  // parse error, in either order.
  undoCommand
      ->add_flag("--list", undo.List,
                 "List the recent batches: id, time, state, steps, program, folders")
      ->excludes(undoDryRun)
      ->excludes(undoBatch);

  // CLI11 would only say that a command is missing; name the word it did not know.
  if (argc > 1 && argv[1][0] != '-' && !IsCommand(argv[1])) {
    // Only a first word without a leading dash gets here. No word at all, --help and --version go
    // on to CLI11.
    std::fprintf(stderr,
                 "brimsel-cli: unknown command '%s' (the commands are rename, watch, tag, "
                 "inspect, duplicates and undo)\n"
                 "Run 'brimsel-cli --help' for usage.\n",
                 argv[1]);
    return UsageError;
  }
  std::vector<std::string> words;
  std::string configError;
  if (!ExpandConfig(argc, argv, words, configError)) {
    std::fprintf(stderr, "brimsel-cli: %s\nRun 'brimsel-cli watch --help' for usage.\n",
                 configError.c_str());
    return UsageError;
  }
  // The pointers lead into the strings of words, so they are taken once that list is complete: a
  // vector that grows may move its strings and leave earlier pointers dangling. The list must also
  // stay unchanged until parsing is over.
  std::vector<const char*> wordPointers;
  for (const std::string& word : words) wordPointers.push_back(word.c_str());
  try {
    app.parse(static_cast<int>(wordPointers.size()), wordPointers.data());
  } catch (const CLI::CallForHelp& e) {
    // CLI11 reports a call for help or the version as an exception derived from ParseError, so
    // these handlers must stand before the general one. Here exit prints the text and returns 0.
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // The message is written here because app.exit would return CLI11's own number for the error
    // instead of the 2 that the footer promises.
    std::fprintf(stderr, "brimsel-cli: %s\nRun 'brimsel-cli --help' for usage.\n", e.what());
    return UsageError;
  }

  if (renameCommand->parsed()) {
    // Finish needs the parsed values, so it comes after parsing and before the settings are moved
    // away.
    if (!renameOptions.Finish("rename")) return UsageError;
    return brimsel::TRenameCommand(std::move(rename)).Run();
  }
  if (watchCommand->parsed()) {
    if (!watchOptions.Finish("watch")) return UsageError;
    if (watch.Rename.OnConflict == brimsel::ConflictPolicy::Ask) {
      std::fprintf(stderr,
                   "brimsel-cli: --on-conflict=ask cannot be used with watch: nobody is there to "
                   "answer. Choose skip (the default), overwrite or number.\n");
      return UsageError;
    }
    // PollSeconds cannot tell whether the option was given: `--poll 30` leaves the same value as
    // the default. The count can.
    watch.PollAlways = pollOption->count() > 0;
    return brimsel::TWatchCommand(std::move(watch)).Run();
  }
  if (tagCommand->parsed()) return brimsel::TTagCommand(std::move(tag)).Run();
  if (duplicatesCommand->parsed()) {
    return brimsel::TDuplicatesCommand(std::move(duplicates)).Run();
  }
  if (inspectCommand->parsed()) {
    return brimsel::TInspectCommand(std::move(inspectFiles), inspectJson).Run();
  }
  // One command was required and the other five have been ruled out, so this is undo.
  return brimsel::TUndoCommand(std::move(undo)).Run();
}

}  // namespace

// Turns an exception that escapes a command into status 1. Standard output is flushed first, so
// that result lines still in its buffer come out before the error message.
int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "brimsel-cli: %s\n", e.what());
    return 1;
  }
}
