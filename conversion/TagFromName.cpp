#include "conversion/TagFromName.h"

#include "conversion/ConvertReasons.h"
#include "conversion/TagFields.h"
#include "fileops/CopyWrite.h"

namespace brimsel {

namespace {

// A value read from a name as the readers give it back: cleaned, a genre as the genre folder
// has it.
std::string Cleaned(NameField field, std::string_view value) {
  return field == NameField::Genre ? GenreFieldValue(value) : FieldValue(value);
}

std::string_view NameOf(NameField field) {
  return NameFieldNames[static_cast<std::size_t>(field)];
}

}  // namespace

TagPlan TTagFromName::Plan(const std::string& path) {
  const std::string reason = FReader.ReadTags(path, FOptions.Formats);
  // A file without a tag is what this is for; any other reason leaves it alone.
  if (!reason.empty() && reason != TextOf(ConvertReason::NoTag)) {
    TagPlan plan;
    plan.Source = path;
    plan.Reason = reason;
    return plan;
  }
  TagPlan plan = Plan(path, FReader.Fields(), FReader.FromID3v1Only());
  plan.RoomForTag = FReader.MpegWithoutID3v2();
  return plan;
}

TagPlan TTagFromName::Plan(const std::string& path, const NameFields& held, bool fromID3v1Only) {
  TagPlan plan;
  plan.Source = path;
  NameFields named;
  if (!ReadNameFields(*FOptions.Pattern, path, {FOptions.Underscores}, named, plan.Reason)) {
    return plan;
  }
  plan.Expected = held;
  plan.Expected[NameField::FileName].clear();
  for (std::size_t i = 0; i < NameFieldCount; ++i) {
    const auto field = static_cast<NameField>(i);
    const std::string value = Cleaned(field, named[field]);
    if (value.empty() || value == held[field]) continue;
    // Only empty fields are filled, unless the values held may be replaced.
    if (!held[field].empty() && !FOptions.Overwrite) continue;
    plan.Values.push_back(TagValue{std::string(NameOf(field)), value});
    plan.Expected[field] = value;
  }
  if (plan.Values.empty()) {
    plan.Action = TagAction::Unchanged;
    plan.Reason = std::string(TagsHoldTheName);
    return plan;
  }
  if (fromID3v1Only) {
    for (std::size_t i = 0; i < NameFieldCount; ++i) {
      const auto field = static_cast<NameField>(i);
      if (field == NameField::FileName || held[field].empty() ||
          held[field] != plan.Expected[field]) {
        continue;
      }
      plan.Carried.push_back(TagValue{std::string(NameOf(field)), held[field]});
    }
  }
  plan.Action = TagAction::Tag;
  plan.Reason.clear();
  if (FOptions.ReadIdentity) ReadAudioIdentity(path, plan.Audio);
  return plan;
}

TagPlan TTagFromName::Apply(TagPlan plan, TFileOperation& operation) {
  if (plan.Action != TagAction::Tag) return plan;
  TagValues all = plan.Carried;
  all.insert(all.end(), plan.Values.begin(), plan.Values.end());
  CopyWriteSteps steps;
  if (plan.RoomForTag) steps.Head = RoomForNewTag(FOptions.Id3v2Version);
  steps.Edit = [&](const std::string& copy, std::string& reason) {
    return WriteTagValues(copy, all, FOptions.Id3v2Version, reason);
  };
  steps.Check = [&](const std::string& original, const std::string& copy, std::string& reason) {
    return CheckCopy(plan, original, copy, reason);
  };
  const FileOpResult written = WriteThroughCopy(operation, plan.Source, steps);
  if (written.Outcome != FileOpOutcome::Done) {
    plan.Action = TagAction::Fail;
    plan.Reason = written.Reason;
  }
  return plan;
}

bool TTagFromName::CheckCopy(const TagPlan& plan, const std::string& original,
                             const std::string& copy, std::string& reason) {
  // Read back the way every batch reads the file: the stream check first.
  const std::string read = FReader.ReadTags(copy, FormatSet::All);
  if (!read.empty()) {
    reason = "fails the check: " + read;
    return false;
  }
  for (std::size_t i = 0; i < NameFieldCount; ++i) {
    const auto field = static_cast<NameField>(i);
    if (field == NameField::FileName) continue;
    if (FReader.Fields()[field] != plan.Expected[field]) {
      reason = "reads " + std::string(NameOf(field)) + " \"" + FReader.Fields()[field] +
               "\" where \"" + plan.Expected[field] + "\" was meant";
      return false;
    }
  }
  // The sound itself: a copy whose audio identity differs, or that has none where the
  // original had one, is not the same audio.
  AudioIdentity before = plan.Audio;
  if (before.Kind == AudioIdentityKind::None && before.Reason.empty()) {
    ReadAudioIdentity(original, before);
  }
  if (before.Known()) {
    AudioIdentity after;
    ReadAudioIdentity(copy, after);
    if (!after.Known() || !(after == before)) {
      reason = after.Known() ? "has other audio than the original"
                             : "has no audio identity: " + after.Reason;
      return false;
    }
  }
  return true;
}

NameFields FieldsAfter(const TagPlan& plan) {
  return plan.Expected;
}

}  // namespace brimsel
