#include "batch/PlaylistText.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/PathText.h"
#include "platform/TextCodec.h"

namespace brimsel {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Blanks = " \t";

// Where one entry's text lies in the playlist's bytes.
struct EntrySpan {
  std::size_t Begin = 0;
  std::size_t End = 0;
  bool Quoted = false;  // a cue sheet's name between quotes
};

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         TTextCodec::EqualIgnoringAsciiCase(text.substr(0, start.size()), start);
}

// Calls `line(begin, end)` for each line after a byte order mark; a line ends before its break
// (LF, CR LF or a lone CR).
template <typename Line>
void ForEachLine(std::string_view bytes, const Line& line) {
  std::size_t start = bytes.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    line(start, end);
    std::size_t next = end;
    if (next < bytes.size()) {
      const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
      next += crlf ? 2U : 1U;
    }
    start = next;
  }
}

// The entries of a playlist by its syntax, in order.
std::vector<EntrySpan> EntriesOf(std::string_view bytes, PlaylistSyntax syntax) {
  std::vector<EntrySpan> spans;
  switch (syntax) {
    case PlaylistSyntax::Lines:
      // M3U: every line but empty ones and comments ("#EXTM3U", "#EXTINF:...").
      ForEachLine(bytes, [&](std::size_t begin, std::size_t end) {
        if (end > begin && bytes[begin] != '#') spans.push_back({begin, end});
      });
      break;
    case PlaylistSyntax::Pls:
      // PLS: "File1=...", the key in any letter case.
      ForEachLine(bytes, [&](std::size_t begin, std::size_t end) {
        const std::string_view line = bytes.substr(begin, end - begin);
        if (!StartsWithIgnoringCase(line, "file")) return;
        std::size_t at = 4;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
        if (at == 4 || at >= line.size() || line[at] != '=' || at + 1 == line.size()) return;
        spans.push_back({begin + at + 1, end});
      });
      break;
    case PlaylistSyntax::Cue:
      // Cue sheet: FILE "name" TYPE, or FILE name TYPE for a name without blanks.
      ForEachLine(bytes, [&](std::size_t begin, std::size_t end) {
        const std::string_view line = bytes.substr(begin, end - begin);
        std::size_t at = line.find_first_not_of(Blanks);
        if (at == std::string_view::npos || !StartsWithIgnoringCase(line.substr(at), "file")) {
          return;
        }
        at += 4;
        const std::size_t name = line.find_first_not_of(Blanks, at);
        if (name == at || name == std::string_view::npos) return;
        if (line[name] == '"') {
          const std::size_t close = line.find('"', name + 1);
          if (close == std::string_view::npos || close == name + 1) return;
          spans.push_back({begin + name + 1, begin + close, true});
        } else {
          const std::size_t blank = std::min(line.find_first_of(Blanks, name), line.size());
          spans.push_back({begin + name, begin + blank});
        }
      });
      break;
    case PlaylistSyntax::Xspf: {
      // XSPF: <location>URI</location>, blanks around the URI left where they are.
      constexpr std::string_view Open = "<location>";
      constexpr std::string_view Close = "</location>";
      for (std::size_t at = bytes.find(Open); at != std::string_view::npos;
           at = bytes.find(Open, at)) {
        const std::size_t begin = at + Open.size();
        const std::size_t end = bytes.find(Close, begin);
        if (end == std::string_view::npos) break;
        const std::string_view text = bytes.substr(begin, end - begin);
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        if (first != std::string_view::npos) {
          const std::size_t last = text.find_last_not_of(" \t\r\n");
          spans.push_back({begin + first, begin + last + 1});
        }
        at = end + Close.size();
      }
      break;
    }
  }
  return spans;
}

// XML's escapes in element text: the five named ones and character references.
std::string XmlUnescape(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, char>, 5> Named = {
      {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}}};
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out.push_back(text[i]);
      continue;
    }
    const std::string_view rest = text.substr(i);
    const auto named = std::find_if(Named.begin(), Named.end(),
                                    [&](const auto& item) { return rest.starts_with(item.first); });
    if (named != Named.end()) {
      out.push_back(named->second);
      i += named->first.size() - 1;
      continue;
    }
    const std::size_t semicolon = rest.find(';');
    if (rest.starts_with("&#") && semicolon != std::string_view::npos && semicolon > 2) {
      const bool hex = rest[2] == 'x' || rest[2] == 'X';
      const std::string digits(rest.substr(hex ? 3 : 2, semicolon - (hex ? 3 : 2)));
      char* stop = nullptr;
      const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
      if (!digits.empty() && stop == digits.c_str() + digits.size() && code <= 0x10FFFF) {
        TTextCodec::AppendUtf8(out, static_cast<char32_t>(code));
        i += semicolon;
        continue;
      }
    }
    out.push_back('&');
  }
  return out;
}

// The characters that XML element text must escape.
std::string XmlEscape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// How one entry is written, and where it leads.
struct Entry {
  enum class Form { Path, FileUrl, UriReference };
  Form How = Form::Path;
  std::string Start;    // a file URL's beginning as written ("file://", "file://localhost")
  std::string Encoded;  // a URL's path as written, for the style of the new one
  std::string Rest;     // a URL's query or fragment, kept
  bool Absolute = false;
  bool Backslashes = false;  // a path written with "\" between its folders
  std::string Path;          // the absolute path it leads to
};

// The scheme of a URI ("file", "http"; RFC 3986, 3.1), or empty.
std::string_view SchemeOf(std::string_view text) {
  if (text.empty() || !IsLetter(text.front())) return {};
  std::size_t at = 1;
  while (at < text.size() && (IsLetter(text[at]) || (text[at] >= '0' && text[at] <= '9') ||
                              text[at] == '+' || text[at] == '-' || text[at] == '.')) {
    ++at;
  }
  return at < text.size() && text[at] == ':' ? text.substr(0, at) : std::string_view{};
}

// A percent-encoded path and what follows it ("?query", "#fragment").
void ReadUrlPath(std::string_view text, Entry& entry) {
  const std::size_t end = std::min(text.find_first_of("?#"), text.size());
  entry.Encoded = text.substr(0, end);
  entry.Rest = text.substr(end);
}

// Reads one entry (as UTF-8 text); false when it is left as it is whatever the batch did.
bool ReadEntry(const std::string& text, PlaylistSyntax syntax, const std::string& oldFolder,
               const NewPlaceOf& newPlaceOf, const FileThere& fileThere, Entry& entry) {
  // A drive letter ("C:\Music", "C:/Music") or a network host ("\\server\share").
  if (text.size() >= 2 && IsLetter(text[0]) && text[1] == ':' &&
      (text.size() == 2 || text[2] == '\\' || text[2] == '/')) {
    return false;
  }
  if (text.starts_with("\\\\")) return false;
  const std::string_view scheme = SchemeOf(text);
  if (TTextCodec::EqualIgnoringAsciiCase(scheme, "file")) {
    // RFC 8089: "file:///path", "file://localhost/path" or "file:/path".
    std::string_view rest = std::string_view(text).substr(scheme.size() + 1);
    std::size_t start = scheme.size() + 1;
    if (rest.starts_with("//")) {
      const std::size_t slash = rest.find('/', 2);
      if (slash == std::string_view::npos) return false;
      const std::string_view host = rest.substr(2, slash - 2);
      if (!host.empty() && !TTextCodec::EqualIgnoringAsciiCase(host, "localhost")) return false;
      start += slash;
    } else if (!rest.starts_with("/")) {
      return false;
    }
    entry.How = Entry::Form::FileUrl;
    entry.Start = text.substr(0, start);
    ReadUrlPath(std::string_view(text).substr(start), entry);
    entry.Absolute = true;
    entry.Path = AbsolutePath(PercentDecode(entry.Encoded));
    return true;
  }
  if (!scheme.empty() &&
      (syntax == PlaylistSyntax::Xspf || text.substr(scheme.size() + 1).starts_with("//"))) {
    return false;  // a URL of another scheme
  }
  if (syntax == PlaylistSyntax::Xspf) {
    entry.How = Entry::Form::UriReference;
    ReadUrlPath(text, entry);
    const std::string path = PercentDecode(entry.Encoded);
    if (path.empty()) return false;
    entry.Absolute = path.front() == '/';
    entry.Path = AbsolutePath(entry.Absolute ? path : JoinPath(oldFolder, path));
    return true;
  }
  entry.Absolute = text.front() == '/';
  entry.Path = AbsolutePath(entry.Absolute ? text : JoinPath(oldFolder, text));
  // A path made on Windows: "\" read as a folder separator when the name as written is no file.
  if (!entry.Absolute && text.find('\\') != std::string::npos && !newPlaceOf(entry.Path) &&
      !(fileThere && fileThere(entry.Path))) {
    std::string slashed = text;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    entry.Path = AbsolutePath(JoinPath(oldFolder, slashed));
    entry.Backslashes = true;
  }
  return true;
}

// The entry's new text (UTF-8) for the file's place `target`.
std::string WriteEntry(const Entry& entry, const std::string& target, const std::string& folder) {
  const std::string path = entry.Absolute ? target : RelativePath(target, folder);
  switch (entry.How) {
    case Entry::Form::FileUrl:
    case Entry::Form::UriReference:
      return entry.Start + PercentEncodePath(path, entry.Encoded) + entry.Rest;
    case Entry::Form::Path:
      break;
  }
  std::string written = path;
  if (entry.Backslashes) std::replace(written.begin(), written.end(), '/', '\\');
  return written;
}

}  // namespace

PlaylistRewrite RewritePlaylist(std::string_view bytes, const PlaylistKind& kind,
                                const std::string& oldFolder, const std::string& newFolder,
                                const NewPlaceOf& newPlaceOf, const FileThere& fileThere) {
  PlaylistRewrite out;
  const bool utf8 = TTextCodec::IsValidUtf8(bytes);
  const bool windows1252 = !utf8 && kind.Windows1252WhenNotUtf8;
  const bool moved = oldFolder != newFolder;
  const auto fail = [&out](std::string reason) {
    out.Text.clear();
    out.Entries = 0;
    out.Reason = std::move(reason);
    return out;
  };
  std::string& text = out.Text;
  text.reserve(bytes.size() + bytes.size() / 4);
  std::size_t kept = 0;  // bytes before this are in `text`
  for (const EntrySpan& span : EntriesOf(bytes, kind.Syntax)) {
    const std::string_view raw = bytes.substr(span.Begin, span.End - span.Begin);
    // The entry as text; a playlist valid in no encoding is read byte for byte, to tell whether
    // it has entries to rewrite at all.
    std::string written = windows1252 ? TTextCodec::Windows1252ToUtf8(raw) : std::string(raw);
    if (kind.Syntax == PlaylistSyntax::Xspf) written = XmlUnescape(written);
    Entry entry;
    if (!ReadEntry(written, kind.Syntax, oldFolder, newPlaceOf, fileThere, entry)) continue;
    const std::optional<std::string> place = newPlaceOf(entry.Path);
    if (!place && !(moved && !entry.Absolute)) continue;
    const std::string fresh = WriteEntry(entry, place ? *place : entry.Path, newFolder);
    if (fresh == written) continue;
    written = kind.Syntax == PlaylistSyntax::Xspf ? XmlEscape(fresh) : fresh;
    if (kind.Syntax == PlaylistSyntax::Cue) {
      // A cue sheet quotes a name with blanks and has no way to write a quote within one.
      if (written.find('"') != std::string::npos) {
        return fail("a new name cannot be written in a cue sheet: " + fresh);
      }
      if (!span.Quoted && written.find_first_of(Blanks) != std::string::npos) {
        written = '"' + written + '"';
      }
    }
    std::string encoded;
    if (!utf8 && !windows1252) return fail("not valid UTF-8");
    if (windows1252 && !TTextCodec::Utf8ToWindows1252(written, encoded)) {
      return fail("a new name cannot be written in Windows-1252: " + fresh);
    }
    text.append(bytes.substr(kept, span.Begin - kept)).append(windows1252 ? encoded : written);
    kept = span.End;
    ++out.Entries;
  }
  text.append(bytes.substr(kept));
  return out;
}

}  // namespace brimsel
