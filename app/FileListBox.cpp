#include "app/FileListBox.h"

#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "conversion/ListedFiles.h"

namespace brimsel {

namespace {

constexpr int kNameRole = Qt::UserRole;

struct Entry {
  std::string Raw;  // the name's bytes as the file system holds them
  QString Shown;
};

// Sorted as the command line sorts: by name with case ignored, then by bytes.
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

void TFileListBox::Update() {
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
  std::sort(entries.begin(), entries.end(), ByName);

  clear();  // drops the selection and the caret entry with the entries
  for (const Entry& entry : entries) {
    addItem(entry.Shown);
    item(count() - 1)
        ->setData(kNameRole,
                  QByteArray(entry.Raw.data(), static_cast<qsizetype>(entry.Raw.size())));
  }
  setCurrentRow(-1, QItemSelectionModel::Clear);
}

std::string TFileListBox::FileNameAt(int row) const {
  const QListWidgetItem* entry = item(row);
  if (entry == nullptr) return {};
  return entry->data(kNameRole).toByteArray().toStdString();
}

std::string TFileListBox::FullPathAt(int row) const {
  const std::string name = FileNameAt(row);
  if (name.empty()) return {};
  if (!FDirectory.empty() && FDirectory.back() == '/') return FDirectory + name;
  return FDirectory + "/" + name;
}

}  // namespace brimsel
