/*
 * Shows one folder's ancestors and sub-folders as a flat, indented list in which each entry
 * carries its full path as data. Opening an entry passes that path to SetDirectory, which
 * normalises it, refills the list and signals only when the folder really changed. Refilling
 * deletes the old items, so paths and caret must be read out beforehand. The indented text is for
 * display only and is never parsed back.
 */
#include "app/DirectoryListBox.h"

#include "app/ShownText.h"
#include "platform/PathText.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace brimsel {

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int IndentPerLevel = 2;  // blanks before an entry per level below the root

// Paths are stored as raw bytes, so a file name that is not valid UTF-8 survives the trip through
// the item data.
QByteArray Bytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// "/a/b/" and "/a/./b" both become "/a/b"; the root stays "/".
std::string NormalFolder(const std::string& dir) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(dir, error);
  if (error) path = dir;
  // lexically_normal keeps a trailing slash, so it is stripped below; the size test stops at one
  // character to spare the root.
  std::string text = path.lexically_normal().native();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text.empty() ? std::string("/") : text;
}

}  // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemActivated, this, &TDirectoryListBox::OpenEntry);
}

void TDirectoryListBox::SetDirectory(const std::string& dir) {
  const std::string normal = NormalFolder(dir);
  // Comparing normal forms means "/a/b/" after "/a/b" refills the list but emits nothing.
  const bool changed = normal != FDirectory;
  FDirectory = normal;
  Update();
  if (changed) emit DirectoryChanged();
}

void TDirectoryListBox::Update() {
  clear();
  if (FDirectory.empty()) return;
  const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);

  // The path from the root down to the current folder, one entry per level.
  std::string sofar = "/";
  int level = 0;
  const auto append = [this](const QIcon& icon, const QString& text, const std::string& path) {
    addItem(text);
    QListWidgetItem* entry = item(count() - 1);
    entry->setIcon(icon);
    entry->setData(PathRole, Bytes(path));
  };
  append(openIcon, QStringLiteral("/"), sofar);
  std::size_t start = 1;
  // For "/home/ana" the first pass takes "home" (start 1, end 5) and the second "ana" (start 6,
  // end 9), giving levels 1 and 2. For "/" the loop does not run.
  while (start < FDirectory.size()) {
    std::size_t end = FDirectory.find('/', start);
    if (end == std::string::npos) end = FDirectory.size();
    const std::string name = FDirectory.substr(start, end - start);
    sofar = JoinPath(sofar, name);
    ++level;
    append(openIcon, QString(level * IndentPerLevel, QLatin1Char(' ')) + Shown(name), sofar);
    start = end + 1;
  }
  // Taken before the sub-folders are appended, while the last row is still the current folder.
  const int currentRow = count() - 1;

  // The sub-folders of the current folder, sorted by name.
  std::vector<std::string> names;
  std::error_code error;
  // A folder that cannot be read ends the loop without throwing; the ancestors stay listed.
  for (std::filesystem::directory_iterator it(FDirectory, error), end; !error && it != end;
       it.increment(error)) {
    std::string name = it->path().filename().native();
    if (IsHiddenName(name)) continue;  // hidden folders
    // Kept apart from the loop's error, so one entry whose type cannot be read is skipped without
    // ending the listing.
    std::error_code typeError;
    if (it->is_directory(typeError)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int order = QString::compare(Shown(a), Shown(b), Qt::CaseInsensitive);
    // Names that differ only in case fall back to byte order, which keeps the sequence the same on
    // every read.
    return order != 0 ? order < 0 : a < b;
  });
  const QString indent((level + 1) * IndentPerLevel, QLatin1Char(' '));
  for (const std::string& name : names) {
    append(closedIcon, indent + Shown(name), JoinPath(FDirectory, name));
  }
  setCurrentRow(currentRow);
}

void TDirectoryListBox::Refresh() {
  // Must come before Update, which clears the items. If the path is gone afterwards, the caret
  // stays on the current folder, where Update put it.
  const std::string caret = PathAt(currentRow());
  const int scroll = verticalScrollBar()->value();
  Update();
  for (int row = 0; row < count(); ++row) {
    if (PathAt(row) == caret) {
      setCurrentRow(row);
      break;
    }
  }
  // Restored last because moving the caret can scroll the list.
  verticalScrollBar()->setValue(scroll);
}

std::string TDirectoryListBox::PathAt(int row) const {
  const QListWidgetItem* entry = item(row);
  if (entry == nullptr) return {};
  return entry->data(PathRole).toByteArray().toStdString();
}

void TDirectoryListBox::OpenEntry(QListWidgetItem* entry) {
  if (entry == nullptr) return;
  // The path is copied out first, since SetDirectory deletes this entry while refilling.
  SetDirectory(entry->data(PathRole).toByteArray().toStdString());
}

}  // namespace brimsel
