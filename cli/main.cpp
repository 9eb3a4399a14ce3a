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
#include "cli/RenameOptions.h"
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
  app.footer(
      "Exit status: 0 when no file failed, 1 when one did, 2 for a wrong command line, 130, 143 "
      "or 129 when SIGINT, SIGTERM or SIGHUP stopped a rename.\n"
      "Every batch is journaled in $XDG_STATE_HOME/brimsel/journal.jsonl for 'brimsel-cli undo'. "
      "See brimsel-cli(1).");

  brimsel::RenameSettings rename;
  CLI::App* renameCommand =
      app.add_subcommand("rename", "Move (or copy) each file to the name its tags give.");
  brimsel::TRenameOptions renameOptions(*renameCommand, rename);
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
    if (!renameOptions.Finish("rename")) return UsageError;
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
