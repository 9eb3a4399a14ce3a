#include "app/FileListBox.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "app/FileListItem.h"
#include "app/PreviewModel.h"
#include "conversion/ListedFiles.h"
#include "platform/PathText.h"

namespace brimsel {

namespace {

// The share of the list's width that the "File" column takes, in percent; "Result" has the rest.
constexpr int FileColumnPercent = 45;
// How far a companion's row stands in under its file.
constexpr int CompanionIndent = 14;

// Sorted as the command line sorts: by name with case ignored, then by bytes.
template <typename Entry>
bool ByName(const Entry& a, const Entry& b) {
  return ListedBefore(a.Raw, b.Raw);
}

}  // namespace

TFileListBox::TFileListBox(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(2);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // Companion rows stand in under their file, always shown.
  setRootIsDecorated(false);
  setIndentation(CompanionIndent);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  // Long names and results lose their middle, never their ends; the tooltip has them whole.
  setTextElideMode(Qt::ElideMiddle);
  header()->setStretchLastSection(true);
  header()->setSectionsMovable(false);
  header()->setSortIndicator(FileColumn, Qt::AscendingOrder);
  setSortingEnabled(true);
  RetranslateHeader();
  SetMask(QStringLiteral("*.*"));
}

void TFileListBox::RetranslateHeader() {
  setHeaderLabels({tr("File"), tr("Result")});
}

void TFileListBox::changeEvent(QEvent* event) {
  QTreeWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) {
    RetranslateHeader();
    ShowCompanions(true);
  }
}

void TFileListBox::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  // Both columns stay readable at any width: the name has its share, the result the rest.
  if (event->size().width() != event->oldSize().width()) {
    setColumnWidth(FileColumn, viewport()->width() * FileColumnPercent / 100);
  }
}

void TFileListBox::SetPreview(const TPreviewModel* preview) {
  FPreview = preview;
  if (!FDirectory.empty()) Update();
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
    if (IsHiddenName(raw)) continue;  // hidden files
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
  SetCurrentRow(-1, QItemSelectionModel::Clear);
}

void TFileListBox::Fill(const std::vector<Entry>& entries) {
  clear();  // drops the selection and the caret entry with the entries
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(entries.size()));
  for (const Entry& entry : entries)
    items.append(new TFileListItem(entry.Raw, entry.Shown, FPreview));
  // Filled in list order at once; a list sorted otherwise takes its order after.
  setSortingEnabled(false);
  addTopLevelItems(items);
  setSortingEnabled(true);
  ShowCompanions(true);
}

void TFileListBox::PreviewChanged() {
  if (FPreview != nullptr && FPreview->CompanionSerial() != FCompanionSerial) ShowCompanions(false);
  if (sortColumn() == ResultColumn) sortItems(ResultColumn, header()->sortIndicatorOrder());
  viewport()->update();
}

void TFileListBox::ShowCompanions(bool again) {
  if (FPreview == nullptr) return;
  FCompanionSerial = FPreview->CompanionSerial();
  // Nothing to show and nothing shown: a list without companions costs no pass over its files.
  const bool any = FPreview->HasCompanions();
  if (!any && !FCompanionRows) return;
  FCompanionRows = any;
  for (int row = 0; row < Count(); ++row) {
    auto* file = static_cast<TFileListItem*>(Item(row));
    file->ShowCompanions(FPreview->Companions(file->Raw()), again);
  }
}

int TFileListBox::CurrentRow() const {
  QTreeWidgetItem* current = currentItem();
  if (current == nullptr || current->parent() != nullptr) return -1;
  return indexOfTopLevelItem(current);
}

void TFileListBox::SetCurrentRow(int row, QItemSelectionModel::SelectionFlags command) {
  const QModelIndex index = row < 0 ? QModelIndex() : model()->index(row, FileColumn);
  selectionModel()->setCurrentIndex(index, command | QItemSelectionModel::Rows);
}

std::vector<int> TFileListBox::RowsInListOrder(bool selectedOnly) const {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(Count()));
  for (int row = 0; row < Count(); ++row) {
    if (!selectedOnly || Item(row)->isSelected()) rows.push_back(row);
  }
  // Shown by name already, unless sorted otherwise.
  if (sortColumn() != FileColumn || header()->sortIndicatorOrder() != Qt::AscendingOrder) {
    std::sort(rows.begin(), rows.end(), [this](int a, int b) {
      return ListedBefore(static_cast<const TFileListItem*>(Item(a))->Raw(),
                          static_cast<const TFileListItem*>(Item(b))->Raw());
    });
  }
  return rows;
}

void TFileListBox::Refresh() {
  const std::vector<Entry> entries = ReadFolder();
  const std::vector<int> listed = RowsInListOrder(false);
  const auto same = [this, &entries, &listed] {
    if (listed.size() != entries.size()) return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (FileNameAt(listed[i]) != entries[i].Raw) return false;
    }
    return true;
  };
  if (same()) return;

  std::set<std::string> selected;
  for (const QTreeWidgetItem* entry : selectedItems()) {
    if (entry->parent() == nullptr) {
      selected.insert(entry->data(FileColumn, NameRole).toByteArray().toStdString());
    }
  }
  const std::string caret = FileNameAt(CurrentRow());
  const int scroll = verticalScrollBar()->value();

  Fill(entries);
  SetCurrentRow(-1, QItemSelectionModel::Clear);
  // One selection of whole runs of rows: a large folder is not selected row by row.
  QItemSelection selection;
  const int lastColumn = columnCount() - 1;
  for (int row = 0; row < Count(); ++row) {
    if (!selected.contains(FileNameAt(row))) continue;
    int last = row;
    while (last + 1 < Count() && selected.contains(FileNameAt(last + 1))) ++last;
    selection.select(model()->index(row, 0), model()->index(last, lastColumn));
    row = last;
  }
  selectionModel()->select(selection, QItemSelectionModel::Select);
  if (!caret.empty()) {
    for (int row = 0; row < Count(); ++row) {
      if (FileNameAt(row) == caret) {
        selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
        break;
      }
    }
  }
  verticalScrollBar()->setValue(scroll);
}

std::string TFileListBox::FileNameAt(int row) const {
  const QTreeWidgetItem* entry = Item(row);
  if (entry == nullptr) return {};
  return static_cast<const TFileListItem*>(entry)->Raw();
}

std::string TFileListBox::FullPathAt(int row) const {
  const std::string name = FileNameAt(row);
  if (name.empty()) return {};
  if (!FDirectory.empty() && FDirectory.back() == '/') return FDirectory + name;
  return FDirectory + "/" + name;
}

}  // namespace brimsel
