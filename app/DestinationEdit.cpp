/*
 * Turns typed or chosen text into a checked folder path. Edits, language changes and explicit
 * calls lead to Check, which rewrites the error text and the resolved folder together, so at most
 * one of them is filled and both are empty for blank text. The two purposes share the checks and
 * differ in object names and wording. The folder dialog only sets the line edit's text, so its
 * choice takes the same route as typing.
 */
#include "app/DestinationEdit.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <filesystem>
#include <system_error>

#include "app/ProblemColour.h"
#include "app/ShownText.h"
#include "platform/PathText.h"

namespace brimsel {

namespace {

constexpr int ButtonGap = 2;

// "~" and "~/…" name the home folder.
QString Expanded(const QString& text) {
  if (text == QLatin1String("~")) return QDir::homePath();
  // Dropping only the "~" keeps the slash: with home "/home/u", "~/Music" becomes "/home/u" +
  // "/Music". A form such as "~bob" is left as typed and then fails the full-path check.
  if (text.startsWith(QLatin1String("~/"))) return QDir::homePath() + text.mid(1);
  return text;
}

}  // namespace

TDestinationEdit::TDestinationEdit(QWidget* parent, Purpose purpose)
    : QWidget(parent), FLayout(this), FEdit(this), FBrowse(this), FPurpose(purpose) {
  const bool playlists = FPurpose == Purpose::Playlists;
  FEdit.setObjectName(playlists ? QStringLiteral("edListas") : QStringLiteral("edDestino"));
  FBrowse.setObjectName(playlists ? QStringLiteral("bListas") : QStringLiteral("bDestino"));
  FLayout.setContentsMargins(0, 0, 0, 0);
  FLayout.setSpacing(ButtonGap);
  FLayout.addWidget(&FEdit, 1);
  FLayout.addWidget(&FBrowse);
  FEdit.setClearButtonEnabled(true);
  FBrowse.setText(QStringLiteral("…"));
  FBrowse.setCursor(Qt::PointingHandCursor);
  FBrowse.setFocusPolicy(Qt::StrongFocus);
  // Check runs before the signal, so a slot connected to Changed already reads the new Folder and
  // Error.
  connect(&FEdit, &QLineEdit::textChanged, this, [this] {
    Check();
    emit Changed();
  });
  connect(&FBrowse, &QToolButton::clicked, this, &TDestinationEdit::Choose);
  // Besides the captions this runs the first Check, which sets the tooltip.
  RetranslateUi();
}

QSize TDestinationEdit::sizeHint() const {
  // As tall as the line edit; as wide as the strip gives it.
  return {0, FEdit.sizeHint().height()};
}

void TDestinationEdit::RetranslateUi() {
  const bool playlists = FPurpose == Purpose::Playlists;
  FEdit.setPlaceholderText(playlists ? tr("none") : tr("each file's own folder"));
  FEdit.setAccessibleName(playlists ? tr("Playlists folder") : tr("Destination folder"));
  const QString choose =
      playlists ? tr("Choose the playlists folder") : tr("Choose the destination folder");
  FBrowse.setAccessibleName(choose);
  FBrowse.setToolTip(choose);
  Check();
}

void TDestinationEdit::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

void TDestinationEdit::SetText(const QString& text) {
  FEdit.setText(text);
  // QLineEdit emits textChanged only when the text differs; this call checks the disk again even
  // for the same text, without emitting Changed.
  Check();
}

std::string TDestinationEdit::Folder() const {
  return FFolder;
}

void TDestinationEdit::Check() {
  const QString text = Expanded(FEdit.text().trimmed());
  FFolder.clear();
  FError.clear();
  if (!text.isEmpty()) {
    const QByteArray bytes = text.toUtf8();
    const std::string path(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::error_code error;
    const bool playlists = FPurpose == Purpose::Playlists;
    // Tested first because a relative path would otherwise be looked up from the process's working
    // directory.
    if (!std::filesystem::path(path).is_absolute()) {
      FError = playlists ? tr("The playlists folder %1 is not a full path").arg(text)
                         : tr("The destination %1 is not a full path").arg(text);
    } else if (!std::filesystem::is_directory(path, error)) {
      FError = playlists ? tr("The playlists folder %1 does not exist").arg(text)
                         : tr("The destination folder %1 does not exist").arg(text);
    } else {
      FFolder = AbsolutePath(path);
    }
  }
  FEdit.setProperty("invalid", !FError.isEmpty());
  FEdit.setStyleSheet(FError.isEmpty() ? QString()
                                       : ProblemFrameStyle(QLatin1StringView("QLineEdit")));
  const QString tip =
      FPurpose == Purpose::Playlists
          ? tr("With companion files: the playlists and cue sheets of this folder (and its "
               "sub-folders) follow the files the batch moves")
          : tr("Where the pattern's path starts; empty: in each file's own folder");
  FEdit.setToolTip(FError.isEmpty() ? tip : FError);
}

// The folder dialog (in the desktop's language, Qt's own translation installed) starts at the
// folder typed, when there is one.
void TDestinationEdit::Choose() {
  // FFolder is empty for blank and for invalid text alike, so both start the dialog at the home
  // folder.
  const QString start = FFolder.empty() ? QDir::homePath() : Shown(FFolder);
  const QString chosen = QFileDialog::getExistingDirectory(
      this, FPurpose == Purpose::Playlists ? tr("Playlists folder") : tr("Destination folder"),
      start);
  // A cancelled dialog returns an empty string, which must not wipe the text already there.
  if (!chosen.isEmpty()) FEdit.setText(chosen);
}

}  // namespace brimsel
