/*
 * Turns the outcome of a batch into standard output, as readable text or as one JSON object per
 * line. Tracks, companions and pruned folders each have a writer; tracks and the plain kinds of
 * companion share the same helpers for the text line and the JSON object, so their format changes
 * in one place. The action words come from one table, and the summary pairs it with a second table
 * by position. The writers leave their output in the buffer of stdout without flushing it, while
 * the summary is only returned, so the caller picks its stream.
 */
#include "cli/ResultLines.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "cli/JsonText.h"
#include "cli/TagCommand.h"

namespace brimsel {

namespace {

// One row of the action table. A row's position also selects its entry in SummaryWords, so a new
// action needs a row in both tables at the same place.
struct ActionName {
  ConvertAction Action;
  std::string_view Name;
};

// The action words of the output, in the order of the summary.
constexpr std::array<ActionName, 5> ActionNames = {{
    {ConvertAction::Moved, "move"},
    {ConvertAction::Copied, "copy"},
    {ConvertAction::Unchanged, "unchanged"},
    {ConvertAction::Skipped, "skip"},
    {ConvertAction::Failed, "fail"},
}};

// The summary's words for the same actions, in the same order.
constexpr std::array<std::string_view, 5> SummaryWords = {"moved", "copied", "unchanged", "skipped",
                                                          "failed"};

// Finds an action's position by searching the table, so the rows need not follow the order of the
// enum. The result fits ActionNames and SummaryWords alike.
std::size_t ActionIndex(ConvertAction action) {
  const auto found = std::find_if(ActionNames.begin(), ActionNames.end(),
                                  [&](const ActionName& item) { return item.Action == action; });
  // Skipped is found at offset 3, and 3 % 5 stays 3: "skip" here, "skipped" in the summary. An
  // action without a row gives offset 5, which the remainder turns into 0, so the index stays
  // inside the tables and the first row's word is used.
  return static_cast<std::size_t>(found - ActionNames.begin()) % ActionNames.size();
}

// The action word of a duplicate, and its text when it went to the trash.
constexpr std::string_view DuplicateAction = "duplicate";
constexpr std::string_view TrashedWord = "trashed";

// The text form of a track or a plain companion. Lines are written by length and not as a printf
// format, so a percent sign in a path comes out as it is.
void WriteTextLine(const ConvertResult& result) {
  // A duplicate is told by its flag, before Action is looked at: its action, reason and tags do
  // not appear, only the twin and whether it was trashed.
  if (result.Duplicate) {
    std::string line = result.Source + " -> " + result.Destination + " (" +
                       std::string(DuplicateAction) +
                       (result.Trashed ? ", " + std::string(TrashedWord) : std::string()) + ")\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    return;
  }
  // The optional parts are appended in a fixed order. A moved file with a destination, no reason
  // and one tag gives: /a.mp3 -> /b.mp3 (move; tag: title "X").
  std::string line = result.Source;
  if (!result.Destination.empty()) line += " -> " + result.Destination;
  line += " (";
  line += ActionNames[ActionIndex(result.Action)].Name;
  if (!result.Reason.empty()) line += ": " + result.Reason;
  // Tagged from its name first (--from-name): the values written.
  if (!result.Tags.empty()) line += "; tag: " + TagValuesText(result.Tags);
  line += ")\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

// An empty text becomes null, so a reader of the JSON finds the key present and can tell "none"
// without comparing strings.
nlohmann::ordered_json TextOrNull(const std::string& text) {
  return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text);
}

// The keys shared by tracks and plain companions. The ordered JSON type keeps keys as they were
// inserted, so the order of these assignments is the order in the output. Tags and "companion_of"
// are left to the callers, which append them.
nlohmann::ordered_json JsonObject(const ConvertResult& result) {
  nlohmann::ordered_json object;
  object["source"] = result.Source;
  // "trashed" exists only on duplicates, and is written as false too when the twin's copy stayed.
  if (result.Duplicate) {
    object["action"] = DuplicateAction;
    object["destination"] = result.Destination;
    object["reason"] = nullptr;
    object["trashed"] = result.Trashed;
    return object;
  }
  object["action"] = ActionNames[ActionIndex(result.Action)].Name;
  object["destination"] = TextOrNull(result.Destination);
  object["reason"] = TextOrNull(result.Reason);
  return object;
}

void WriteText(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
}

void WriteJson(const nlohmann::ordered_json& object) {
  WriteText(JsonLine(object) + "\n");
}

// The action word of a folder that --prune removed, of a folder whose companions stay, and of
// a playlist.
constexpr std::string_view PruneAction = "prune";
constexpr std::string_view KeptAction = "kept";
constexpr std::string_view PlaylistAction = "playlist";

// "1 entry", "3 entries": a count with its noun.
std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
  // Only exactly one takes the singular, so zero reads "0 companions".
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

// The object has the same first four keys as a track's, with destination and reason null, so one
// reader can handle both kinds of line.
void WritePruneLine(const std::string& folder, bool json) {
  std::string line;
  if (json) {
    nlohmann::ordered_json object;
    object["source"] = folder;
    object["action"] = PruneAction;
    object["destination"] = nullptr;
    object["reason"] = nullptr;
    line = JsonLine(object);
  } else {
    line = folder + " (" + std::string(PruneAction) + ")";
  }
  line += "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

void WriteResultLine(const ConvertResult& result, bool json, bool companions) {
  if (!json) {
    WriteTextLine(result);
    return;
  }
  nlohmann::ordered_json object = JsonObject(result);
  // A track follows nothing, so its value is null; the key is still written so that tracks and
  // companions have it alike.
  if (companions) object["companion_of"] = nullptr;
  if (!result.Tags.empty()) {
    nlohmann::ordered_json tags = nlohmann::ordered_json::object();
    // Assigning by field name means that a field listed twice keeps its last value.
    for (const TagValue& value : result.Tags) tags[value.Field] = value.Value;
    object["tags"] = std::move(tags);
  }
  WriteJson(object);
}

// Playlists and kept folders have a layout of their own and return inside the switch. The other
// two kinds leave it and share the tail, which prints them like tracks.
void WriteCompanionLine(const CompanionResult& done, bool json) {
  const ConvertResult& result = done.Result;
  switch (done.What) {
    case CompanionResult::Kind::Playlist: {
      if (json) {
        nlohmann::ordered_json object;
        object["source"] = result.Source;
        object["action"] = PlaylistAction;
        object["destination"] = TextOrNull(result.Destination);
        object["reason"] = TextOrNull(result.Reason);
        object["entries"] = done.Entries;
        WriteJson(object);
        return;
      }
      std::string line = result.Source + " (" + std::string(PlaylistAction) + ": ";
      // For a playlist, Moved stands for "rewritten", and a reason beside it is an extra note:
      // "(playlist: 3 entries rewritten; note)". With other actions the reason is the main text,
      // after "failed: " or "left alone: ".
      if (result.Action == ConvertAction::Moved) {
        line += Counted(done.Entries, "entry", "entries") + " rewritten";
        if (!result.Reason.empty()) line += "; " + result.Reason;
      } else {
        line +=
            (result.Action == ConvertAction::Failed ? "failed: " : "left alone: ") + result.Reason;
      }
      WriteText(line + ")\n");
      return;
    }
    case CompanionResult::Kind::FolderKept: {
      if (json) {
        nlohmann::ordered_json object;
        object["source"] = result.Source;
        object["action"] = KeptAction;
        object["destination"] = nullptr;
        object["reason"] = TextOrNull(result.Reason);
        object["companion_of"] = done.Of;
        WriteJson(object);
        return;
      }
      WriteText(result.Source + " (" + std::string(KeptAction) + ": " + result.Reason + ")\n");
      return;
    }
    // These kinds are named instead of covered by a default label, so a compiler that checks
    // switches over enums can point out a kind added later.
    case CompanionResult::Kind::Sidecar:
    case CompanionResult::Kind::FolderFile:
      break;
  }
  if (!json) {
    WriteTextLine(result);
    return;
  }
  nlohmann::ordered_json object = JsonObject(result);
  object["companion_of"] = done.Of;
  WriteJson(object);
}

std::string SummaryLine(const BatchReport& report, bool dryRun, bool prune, std::size_t pruned,
                        bool companions, bool keep, DuplicatePolicy duplicates) {
  std::string summary = dryRun ? "dry run, nothing changed: " : "";
  // The same index reads both tables: the action to count from one, its word from the other. Zero
  // counts are printed too, so this part has the same five entries in each summary.
  for (std::size_t i = 0; i < ActionNames.size(); ++i) {
    if (i > 0) summary += ", ";
    summary +=
        std::to_string(report.Count(ActionNames[i].Action)) + " " + std::string(SummaryWords[i]);
  }
  if (companions) {
    const ConvertAction went = keep ? ConvertAction::Copied : ConvertAction::Moved;
    for (const ConvertAction action : {went, ConvertAction::Skipped, ConvertAction::Failed}) {
      const std::size_t count = report.CompanionCount(action);
      // The main action is reported even at zero, the other two only when they occurred. With 4
      // moved, 0 skipped and 1 failed this adds ", 4 companions moved, 1 companion failed".
      if (action != went && count == 0) continue;
      summary += ", " + Counted(count, "companion", "companions") + " " +
                 std::string(SummaryWords[ActionIndex(action)]);
    }
    summary += ", " + Counted(report.PlaylistsRewritten, "playlist", "playlists") + " rewritten";
  }
  if (duplicates != DuplicatePolicy::Off) {
    // As scripts read it: "1 duplicates" too.
    summary += ", " + std::to_string(report.Duplicates) + " duplicates";
    if (duplicates == DuplicatePolicy::Trash) summary += " " + std::string(TrashedWord);
  }
  // Appended whenever pruning was asked for, so a run that removed no folder says "0 pruned".
  if (prune) summary += ", " + std::to_string(pruned) + " pruned";
  summary += "\n";
  return summary;
}

}  // namespace brimsel
