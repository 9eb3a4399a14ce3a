#include "app/FileListBox.h"

#include <QItemSelection>
#include <QRegularExpression>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "conversion/ListedFiles.h"

namespace brimsel {

namespace {

// Sorted as the command line sorts: by name with case ignored, then by bytes.
template <typename Entry>
bool ByName(const Entry& a, const Entry& b) {
  return ListedBefore(a.Raw, b.Raw);
}

}  // namespace

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSortingEnabled(false);  // the list keeps the order it was filled in
  SetMask(QStringLiteral("*.*"));
}

void TFileListBox::SetMask(const QString& mask) {
  FMask = mask;
  FPatterns.clear();
  for (const QString& pattern : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    FPatterns.append(
        QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern.trimmed()),
                           QRegularExpression::CaseInsensitiveOption));
  }
  if (!FDirectory.empty()) Update();
}

void TFileListBox::SetDirectory(const std::string& dir) {
  FDirectory = dir;
  Update();
}

bool TFileListBox::Matches(const QString& name) const {
  return std::any_of(FPatterns.cbegin(), FPatterns.cend(),
                     [&name](const QRegularExpression& re) { return re.match(name).hasMatch(); });
}

std::vector<TFileListBox::Entry> TFileListBox::ReadFolder() const {
  std::vector<Entry> entries;
  std::error_code error;
  for (std::filesystem::directory_iterator it(FDirectory, error), end; !error && it != end;
       it.increment(error)) {
    std::string raw = it->path().filename().native();
    if (raw.empty() || raw.front() == '.') continue;  // hidden files
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;  // folders, devices, broken links
    QString shown = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    if (!Matches(shown)) continue;
    entries.push_back({std::move(raw), std::move(shown)});
  }
  std::sort(entries.begin(), entries.end(), ByName<Entry>);
  return entries;
}

void TFileListBox::Update() {
  Fill(ReadFolder());
  setCurrentRow(-1, QItemSelectionModel::Clear);
}

void TFileListBox::Fill(const std::vector<Entry>& entries) {
  clear();  // drops the selection and the caret entry with the entries
  for (const Entry& entry : entries) {
    addItem(entry.Shown);
    item(count() - 1)
        ->setData(NameRole, QByteArray(entry.Raw.data(), static_cast<qsizetype>(entry.Raw.size())));
  }
}

void TFileListBox::Refresh() {
  const std::vector<Entry> entries = ReadFolder();
  const auto same = [this, &entries] {
    if (static_cast<std::size_t>(count()) != entries.size()) return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (FileNameAt(static_cast<int>(i)) != entries[i].Raw) return false;
    }
    return true;
  };
  if (same()) return;

  std::set<std::string> selected;
  for (const QListWidgetItem* entry : selectedItems()) {
    selected.insert(entry->data(NameRole).toByteArray().toStdString());
  }
  const std::string caret = FileNameAt(currentRow());
  const int scroll = verticalScrollBar()->value();

  Fill(entries);
  setCurrentRow(-1, QItemSelectionModel::Clear);
  // One selection of whole runs of rows: a large folder is not selected row by row.
  QItemSelection selection;
  for (int row = 0; row < count(); ++row) {
    if (!selected.contains(FileNameAt(row))) continue;
    int last = row;
    while (last + 1 < count() && selected.contains(FileNameAt(last + 1))) ++last;
    selection.select(model()->index(row, 0), model()->index(last, 0));
    row = last;
  }
  selectionModel()->select(selection, QItemSelectionModel::Select);
  if (!caret.empty()) {
    for (int row = 0; row < count(); ++row) {
      if (FileNameAt(row) == caret) {
        selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
        break;
      }
    }
  }
  verticalScrollBar()->setValue(scroll);
}

std::string TFileListBox::FileNameAt(int row) const {
  const QListWidgetItem* entry = item(row);
  if (entry == nullptr) return {};
  return entry->data(NameRole).toByteArray().toStdString();
}

std::string TFileListBox::FullPathAt(int row) const {
  const std::string name = FileNameAt(row);
  if (name.empty()) return {};
  if (!FDirectory.empty() && FDirectory.back() == '/') return FDirectory + name;
  return FDirectory + "/" + name;
}

}  // namespace brimsel
