/*
 * Adds up what a batch or an undo did and turns it into the words of the status line and its
 * tooltip. The methods that add results count outcomes and note the files worth naming;
 * translation waits until Text or Details is called. The counters are arrays indexed by an
 * outcome's numeric value, and the word tables follow the same order. Flags set while results come
 * in decide whether Text speaks of an undo, a tag batch or a renaming batch. Counts are added to,
 * not replaced, so each batch or undo needs a fresh object.
 */
#include "app/BatchSummary.h"

#include <QString>
#include <algorithm>
#include <string_view>

#include "app/CoreReasons.h"
#include "app/ShownText.h"
#include "platform/PathText.h"

namespace brimsel {

namespace {

// The words for each outcome, in the order of ConvertAction: the count ("%n renamed", plural
// forms in the translations) and the tooltip's label for a listed file (none: not listed).
struct OutcomeWords {
  ConvertAction Action;
  const char* Count;
  const char* Detail;
};
constexpr std::array<OutcomeWords, 5> OutcomeWordTable{{
    {ConvertAction::Moved, QT_TRANSLATE_N_NOOP("TBatchSummary", "%n renamed"), nullptr},
    {ConvertAction::Copied, QT_TRANSLATE_N_NOOP("TBatchSummary", "%n copied"), nullptr},
    {ConvertAction::Unchanged, QT_TRANSLATE_N_NOOP("TBatchSummary", "%n unchanged"), nullptr},
    {ConvertAction::Skipped, QT_TRANSLATE_N_NOOP("TBatchSummary", "%n skipped"),
     QT_TRANSLATE_NOOP("TBatchSummary", "Skipped")},
    {ConvertAction::Failed, QT_TRANSLATE_N_NOOP("TBatchSummary", "%n failed"),
     QT_TRANSLATE_NOOP("TBatchSummary", "Failed")},
}};
// Add picks a row by the action's numeric value, so a row out of place would give one outcome the
// label of another; this stops the build instead.
static_assert(
    [] {
      for (std::size_t i = 0; i < OutcomeWordTable.size(); ++i)
        if (static_cast<std::size_t>(OutcomeWordTable[i].Action) != i) return false;
      return true;
    }(),
    "the words are listed in the order of ConvertAction");

// The words for the companion files of each outcome, in the order of ConvertAction.
constexpr std::array<const char*, 5> CompanionWordTable{{
    QT_TRANSLATE_N_NOOP("TBatchSummary", "%n companion file(s) moved"),
    QT_TRANSLATE_N_NOOP("TBatchSummary", "%n companion file(s) copied"),
    QT_TRANSLATE_N_NOOP("TBatchSummary", "%n companion file(s) unchanged"),
    QT_TRANSLATE_N_NOOP("TBatchSummary", "%n companion file(s) skipped"),
    QT_TRANSLATE_N_NOOP("TBatchSummary", "%n companion file(s) failed"),
}};

constexpr const char* NotUndone = QT_TRANSLATE_NOOP("TBatchSummary", "Not undone");

// The words for each outcome of a batch of tags from names, in the order of TagAction: the
// count and the tooltip's label for a listed file (none: not listed).
struct TagWords {
  TagAction Action;
  const char* Count;
  const char* Detail;
};
constexpr std::array<TagWords, 4> TagWordTable{{
    {TagAction::Tag, QT_TRANSLATE_N_NOOP("TBatchSummary", "%n tagged"), nullptr},
    {TagAction::Unchanged, QT_TRANSLATE_N_NOOP("TBatchSummary", "%n unchanged"), nullptr},
    {TagAction::Skip, QT_TRANSLATE_N_NOOP("TBatchSummary", "%n skipped"),
     QT_TRANSLATE_NOOP("TBatchSummary", "Skipped")},
    {TagAction::Fail, QT_TRANSLATE_N_NOOP("TBatchSummary", "%n failed"),
     QT_TRANSLATE_NOOP("TBatchSummary", "Failed")},
}};
static_assert(
    [] {
      for (std::size_t i = 0; i < TagWordTable.size(); ++i)
        if (static_cast<std::size_t>(TagWordTable[i].Action) != i) return false;
      return true;
    }(),
    "the words are listed in the order of TagAction");

std::size_t IndexOf(ConvertAction action) {
  return static_cast<std::size_t>(action);
}

}  // namespace

void TBatchSummary::Add(const ConvertResult& result) {
  // A duplicate counts as one, not by its action, as the core's report counts it.
  if (result.Duplicate) {
    // Returning right after this keeps a duplicate out of both the outcome counts and Details.
    ++(result.Trashed ? FDuplicatesTrashed : FDuplicatesKept);
    return;
  }
  const std::size_t index = IndexOf(result.Action);
  // A value beyond the array is left uncounted, and is not used as an index into the counters or
  // the words.
  if (index >= FCounts.size()) return;
  ++FCounts[index];
  if (const char* label = OutcomeWordTable[index].Detail; label != nullptr) {
    // The label stays the untranslated source text; Details hands it to tr() when it builds the
    // line.
    FDetails.push_back({label, FileNameOf(result.Source), result.Reason});
  }
}

void TBatchSummary::AddTag(const TagResult& result) {
  FIsTags = true;
  const auto index = static_cast<std::size_t>(result.Action);
  if (index >= FTagCounts.size()) return;
  ++FTagCounts[index];
  if (const char* label = TagWordTable[index].Detail; label != nullptr) {
    FDetails.push_back({label, FileNameOf(result.Path), result.Reason});
  }
}

void TBatchSummary::AddBeyondFiles(const BatchReport& report) {
  for (std::size_t i = 0; i < FCompanionCounts.size(); ++i) {
    // Entry i counts the companions of the ConvertAction with value i. Text pairs it with row i of
    // CompanionWordTable, whose order no static_assert checks.
    FCompanionCounts[i] += report.CompanionCounts[i];
  }
  FPlaylists += report.PlaylistsRewritten;
  FPruned += report.Pruned.size();
}

void TBatchSummary::AddUndo(const std::vector<UndoStepResult>& steps) {
  // Set even for an empty list, so an undo without steps reads as "Nothing to undo" and not as a
  // batch of zeros.
  FIsUndo = true;
  for (const UndoStepResult& step : steps) {
    if (step.Undone) {
      ++FUndone;
      continue;
    }
    ++FNotUndone;
    FDetails.push_back({NotUndone, FileNameOf(step.Step.Destination), step.Reason});
  }
}

std::size_t TBatchSummary::Count(ConvertAction action) const {
  const std::size_t index = IndexOf(action);
  return index < FCounts.size() ? FCounts[index] : 0;
}

std::size_t TBatchSummary::Count(TagAction action) const {
  const auto index = static_cast<std::size_t>(action);
  return index < FTagCounts.size() ? FTagCounts[index] : 0;
}

// The undo flag is tested first, then the tag flag; a summary with neither is read as a renaming
// batch. There the five outcome counts are given even when zero: two files moved and one failed
// make "2 renamed, 0 copied, 0 unchanged, 0 skipped, 1 failed" before translation.
std::string TBatchSummary::Text() const {
  QString text;
  if (FIsUndo) {
    if (FUndone + FNotUndone == 0) {
      text = tr("Nothing to undo");
    } else {
      text = tr("Undone: %1, %2")
                 .arg(tr("%n step(s) undone", nullptr, ShownCount(FUndone)),
                      tr("%n not undone", nullptr, ShownCount(FNotUndone)));
    }
  } else if (FIsTags) {
    QStringList counts;
    for (const TagWords& words : TagWordTable) {
      counts.append(
          tr(words.Count, nullptr, ShownCount(FTagCounts[static_cast<std::size_t>(words.Action)])));
    }
    text = counts.join(QStringLiteral(", "));
    if (FCancelled) text += tr(" (cancelled)");
  } else {
    QStringList counts;
    for (const OutcomeWords& words : OutcomeWordTable) {
      counts.append(tr(words.Count, nullptr, ShownCount(FCounts[IndexOf(words.Action)])));
    }
    for (std::size_t i = 0; i < FCompanionCounts.size(); ++i) {
      if (FCompanionCounts[i] != 0) {
        counts.append(tr(CompanionWordTable[i], nullptr, ShownCount(FCompanionCounts[i])));
      }
    }
    if (FPlaylists != 0)
      counts.append(tr("%n playlist(s) rewritten", nullptr, ShownCount(FPlaylists)));
    if (FPruned != 0)
      counts.append(tr("%n emptied folder(s) removed", nullptr, ShownCount(FPruned)));
    if (FDuplicatesTrashed != 0)
      counts.append(tr("%n duplicate(s) trashed", nullptr, ShownCount(FDuplicatesTrashed)));
    if (FDuplicatesKept != 0)
      counts.append(tr("%n duplicate(s) left in place", nullptr, ShownCount(FDuplicatesKept)));
    text = counts.join(QStringLiteral(", "));
    if (FCancelled) text += tr(" (cancelled)");
  }
  // Added to all three forms; the error's own text is left to Details.
  if (!FError.empty()) text += tr(" (interrupted by an error)");
  return text.toStdString();
}

// Lines keep the order in which the outcomes were added, with the error last. A file a.mp3 skipped
// for "destination exists" gives "Skipped: a.mp3: the new name is taken" before translation.
std::string TBatchSummary::Details() const {
  QStringList lines;
  for (const Detail& detail : FDetails) {
    QString line = tr(detail.Label) + QStringLiteral(": ") + Shown(detail.Name);
    // Without a reason the line ends after the name, with no colon left hanging.
    if (!detail.Reason.empty()) line += QStringLiteral(": ") + TCoreReasons::Shown(detail.Reason);
    lines.append(line);
  }
  // The error goes through the same table as the reasons, since an undo's refusal is one of the
  // core's texts too.
  if (!FError.empty()) lines.append(tr("Error: %1").arg(TCoreReasons::Shown(FError)));
  return lines.join(QLatin1Char('\n')).toStdString();
}

}  // namespace brimsel
