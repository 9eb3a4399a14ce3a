#include "cli/ResultLines.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "cli/JsonText.h"

namespace brimsel {

namespace {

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

std::size_t ActionIndex(ConvertAction action) {
  const auto found = std::find_if(ActionNames.begin(), ActionNames.end(),
                                  [&](const ActionName& item) { return item.Action == action; });
  return static_cast<std::size_t>(found - ActionNames.begin()) % ActionNames.size();
}

void WriteTextLine(const ConvertResult& result) {
  std::string line = result.Source;
  if (!result.Destination.empty()) line += " -> " + result.Destination;
  line += " (";
  line += ActionNames[ActionIndex(result.Action)].Name;
  if (!result.Reason.empty()) line += ": " + result.Reason;
  line += ")\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

void WriteJsonLine(const ConvertResult& result) {
  nlohmann::ordered_json object;
  object["source"] = result.Source;
  object["action"] = ActionNames[ActionIndex(result.Action)].Name;
  object["destination"] = result.Destination.empty() ? nlohmann::ordered_json(nullptr)
                                                     : nlohmann::ordered_json(result.Destination);
  object["reason"] = result.Reason.empty() ? nlohmann::ordered_json(nullptr)
                                           : nlohmann::ordered_json(result.Reason);
  const std::string line = JsonLine(object) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

// The action word of a folder that --prune removed.
constexpr std::string_view PruneAction = "prune";

}  // namespace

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


void WriteResultLine(const ConvertResult& result, bool json) {
  if (json) {
    WriteJsonLine(result);
  } else {
    WriteTextLine(result);
  }
}

std::string SummaryLine(const BatchReport& report, bool dryRun, bool prune, std::size_t pruned) {
  std::string summary = dryRun ? "dry run, nothing changed: " : "";
  for (std::size_t i = 0; i < ActionNames.size(); ++i) {
    if (i > 0) summary += ", ";
    summary +=
        std::to_string(report.Count(ActionNames[i].Action)) + " " + std::string(SummaryWords[i]);
  }
  if (prune) summary += ", " + std::to_string(pruned) + " pruned";
  summary += "\n";
  return summary;
}

}  // namespace brimsel
