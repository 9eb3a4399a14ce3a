#include "batch/PlaylistText.h"

#include <filesystem>

#include "batch/FileList.h"
#include "platform/PathText.h"
#include "platform/TextCodec.h"

namespace brimsel {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// "scheme://..." (a scheme as URIs write it: a letter, then letters, digits, "+", "-", ".").
bool IsUrl(std::string_view line) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (line.empty() || !letter(line.front())) return false;
  std::size_t at = 1;
  while (at < line.size() && (letter(line[at]) || (line[at] >= '0' && line[at] <= '9') ||
                              line[at] == '+' || line[at] == '-' || line[at] == '.')) {
    ++at;
  }
  return line.substr(at).starts_with("://");
}

bool IsEntry(std::string_view line) {
  return !line.empty() && line.front() != '#' && !IsUrl(line);
}

}  // namespace

std::string RelativePath(const std::string& path, const std::string& folder) {
  const std::string relative =
      std::filesystem::path(path).lexically_relative(folder).generic_string();
  return relative.empty() ? path : relative;
}

PlaylistRewrite RewritePlaylist(std::string_view bytes, const PlaylistKind& kind,
                                const std::string& oldFolder, const std::string& newFolder,
                                const NewPlaceOf& newPlaceOf) {
  PlaylistRewrite out;
  const bool utf8 = TTextCodec::IsValidUtf8(bytes);
  const bool latin1 = !utf8 && kind.Latin1WhenNotUtf8;
  const bool moved = oldFolder != newFolder;
  std::string& text = out.Text;
  text.reserve(bytes.size() + bytes.size() / 4);
  std::size_t start = 0;
  if (bytes.starts_with(ByteOrderMark)) {
    text += ByteOrderMark;
    start = ByteOrderMark.size();
  }
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    // The line break as it is: LF, CR LF or a lone CR.
    std::size_t next = end;
    if (next < bytes.size()) {
      const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
      next += crlf ? 2U : 1U;
    }
    const std::string_view line = bytes.substr(start, end - start);
    const std::string_view lineBreak = bytes.substr(end, next - end);
    start = next;
    if (!IsEntry(line)) {
      text.append(line).append(lineBreak);
      continue;
    }
    // The entry as text; a playlist valid in no encoding is read byte for byte, to tell whether
    // it has entries to rewrite at all.
    const std::string entry = latin1 ? TTextCodec::Latin1ToUtf8(line) : std::string(line);
    const bool absolute = entry.front() == '/';
    const std::string path = TFileList::Absolute(absolute ? entry : JoinPath(oldFolder, entry));
    std::optional<std::string> place = newPlaceOf(path);
    if (!place && !(moved && !absolute)) {
      text.append(line).append(lineBreak);
      continue;
    }
    const std::string target = place ? *place : path;
    const std::string written = absolute ? target : RelativePath(target, newFolder);
    if (written == entry) {
      text.append(line).append(lineBreak);
      continue;
    }
    std::string encoded = written;
    if (!utf8 && !latin1) {
      out.Reason = "not valid UTF-8";
    } else if (latin1 && !TTextCodec::Utf8ToLatin1(written, encoded)) {
      out.Reason = "a new name cannot be written in Latin-1: " + written;
    }
    if (!out.Reason.empty()) {
      out.Text.clear();
      out.Entries = 0;
      return out;
    }
    text.append(encoded).append(lineBreak);
    ++out.Entries;
  }
  return out;
}

}  // namespace brimsel
