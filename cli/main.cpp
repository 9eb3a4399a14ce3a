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

#include "cli/InspectCommand.h"
#include "cli/RenameCommand.h"
#include "cli/UndoCommand.h"

namespace {

// Exit status for a command line that cannot be understood.
constexpr int UsageError = 2;

// The commands of the program.
constexpr std::array<std::string_view, 3> CommandNames = {"rename", "inspect", "undo"};

bool IsCommand(std::string_view word) {
  return std::find(CommandNames.begin(), CommandNames.end(), word) != CommandNames.end();
}

int Main(int argc, char** argv) {
  CLI::App app{"Names audio files after their ID3 tags as \"Artist - Title.ext\".", "brimsel-cli"};
  app.set_version_flag("--version", std::string("brimsel-cli ") + BRIMSEL_VERSION);
  app.require_subcommand(1);

  brimsel::RenameSettings rename;
  CLI::App* renameCommand =
      app.add_subcommand("rename", "Move (or copy) each file to the name its tags give.");
  renameCommand->add_flag("-n,--dry-run", rename.DryRun,
                          "Show what would be done; change nothing on disk");
  renameCommand->add_flag("--json", rename.Json,
                          "One JSON object per file on standard output; summary on standard error");
  renameCommand->add_flag("-g,--genre-folders", rename.GenreFolders,
                          "Put each file into a sub-folder named after its genre");
  renameCommand->add_flag("-k,--keep", rename.KeepOriginal,
                          "Keep the original: copy instead of move");
  renameCommand
      ->add_option(
          "--on-conflict", rename.OnConflict,
          "When the destination exists: skip, overwrite (the old file goes to the "
          "trash), number (\"name (2).ext\") or ask. Default: ask on a terminal, else skip")
      ->check(CLI::IsMember({"skip", "overwrite", "number", "ask"}));
  renameCommand->add_flag("-r,--recursive", rename.Recursive,
                          "Descend into the sub-folders of each folder");
  renameCommand
      ->add_option("-j", rename.Jobs,
                   "Read and check files on N threads (default: one per core, at least " +
                       std::to_string(brimsel::MinDefaultReadThreads) + ")")
      ->type_name("N")
      ->check(CLI::Range(1U, 1024U));
  renameCommand->add_option("PATH", rename.Paths, "Files, or folders whose audio files to take")
      ->required();

  std::vector<std::string> inspectFiles;
  bool inspectJson = false;
  CLI::App* inspectCommand =
      app.add_subcommand("inspect", "Show what the tag readers and the stream check find.");
  inspectCommand->add_flag("--json", inspectJson, "One JSON object per file");
  inspectCommand->add_option("FILE", inspectFiles, "Files to inspect")->required();

  bool undoDryRun = false;
  CLI::App* undoCommand = app.add_subcommand("undo", "Undo the latest batch of renames.");
  undoCommand->add_flag("-n,--dry-run", undoDryRun, "Show what would be undone; change nothing");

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

  if (renameCommand->parsed()) return brimsel::TRenameCommand(std::move(rename)).Run();
  if (inspectCommand->parsed()) {
    return brimsel::TInspectCommand(std::move(inspectFiles), inspectJson).Run();
  }
  return brimsel::TUndoCommand(undoDryRun).Run();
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
