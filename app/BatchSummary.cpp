#include "app/BatchSummary.h"

#include "platform/PathText.h"

#include <string_view>

namespace brimsel {

namespace {

// Portuguese words for each outcome, singular and plural, in the order of ConvertAction.
struct OutcomeWords {
  ConvertAction Action;
  std::string_view One;
  std::string_view Many;
  std::string_view Detail;  // the tooltip's label for a listed file; empty: not listed
};
constexpr std::array<OutcomeWords, 5> kOutcomeWords{{
    {ConvertAction::Moved, "renomeado", "renomeados", ""},
    {ConvertAction::Copied, "copiado", "copiados", ""},
    {ConvertAction::Unchanged, "inalterado", "inalterados", ""},
    {ConvertAction::Skipped, "ignorado", "ignorados", "Ignorado"},
    {ConvertAction::Failed, "com falha", "com falha", "Falhou"},
}};
static_assert(
    [] {
      for (std::size_t i = 0; i < kOutcomeWords.size(); ++i)
        if (static_cast<std::size_t>(kOutcomeWords[i].Action) != i) return false;
      return true;
    }(),
    "the words are listed in the order of ConvertAction");

std::size_t IndexOf(ConvertAction action) {
  return static_cast<std::size_t>(action);
}

std::string Counted(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

void TBatchSummary::Add(const ConvertResult& result) {
  const std::size_t index = IndexOf(result.Action);
  if (index >= FCounts.size()) return;
  ++FCounts[index];
  const std::string_view label = kOutcomeWords[index].Detail;
  if (!label.empty()) {
    std::string line = std::string(label) + ": " + FileNameOf(result.Source);
    if (!result.Reason.empty()) line += ": " + result.Reason;
    FDetails.push_back(std::move(line));
  }
}

void TBatchSummary::AddUndo(const std::vector<UndoStepResult>& steps) {
  FIsUndo = true;
  for (const UndoStepResult& step : steps) {
    if (step.Undone) {
      ++FUndone;
      continue;
    }
    ++FNotUndone;
    std::string line = "Não desfeito: " + FileNameOf(step.Step.Destination);
    if (!step.Reason.empty()) line += ": " + step.Reason;
    FDetails.push_back(std::move(line));
  }
}

std::size_t TBatchSummary::Count(ConvertAction action) const {
  const std::size_t index = IndexOf(action);
  return index < FCounts.size() ? FCounts[index] : 0;
}

std::string TBatchSummary::Text() const {
  std::string text;
  if (FIsUndo) {
    if (FUndone + FNotUndone == 0) {
      text = "Nada a desfazer";
    } else {
      text = "Desfeito: " + Counted(FUndone, "passo desfeito", "passos desfeitos") + ", " +
             Counted(FNotUndone, "não desfeito", "não desfeitos");
    }
  } else {
    for (const OutcomeWords& words : kOutcomeWords) {
      if (!text.empty()) text += ", ";
      text += Counted(FCounts[IndexOf(words.Action)], words.One, words.Many);
    }
    if (FCancelled) text += " (cancelado)";
  }
  if (!FError.empty()) text += " (interrompido por um erro)";
  return text;
}

std::string TBatchSummary::Details() const {
  std::string details;
  for (const std::string& line : FDetails) {
    if (!details.empty()) details += '\n';
    details += line;
  }
  if (!FError.empty()) {
    if (!details.empty()) details += '\n';
    details += "Erro: " + FError;
  }
  return details;
}

}  // namespace brimsel
