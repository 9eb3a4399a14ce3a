#pragma once

#include <QHBoxLayout>
#include <QLineEdit>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <string>

namespace brimsel {

// "Destino:" ("Destination:"): the folder where the pattern's path starts (the command line's
// --to), typed or chosen with the folder button. Empty, the default, means each file's own
// folder, as designed. A path that names no folder is marked (a red frame, the reason in the
// tooltip) and holds the batch back, as a pattern that cannot be read does. "~" stands for the
// home folder; a path must be a full one.
//
// The same field serves "Pasta de listas" ("Playlists folder"), the command line's --playlists:
// a folder whose playlists follow the batch's moves; empty, the default, means none. One that
// names no folder is marked the same way, but holds nothing back: it has no playlists to follow.
class TDestinationEdit : public QWidget {
  Q_OBJECT

 public:
  enum class Purpose { Destination, Playlists };
  explicit TDestinationEdit(QWidget* parent = nullptr, Purpose purpose = Purpose::Destination);

  QString Text() const { return FEdit.text(); }
  void SetText(const QString& text);
  // The folder as a full path without a trailing "/"; empty when none is set or it is not valid.
  std::string Folder() const;
  // Whether the text names a folder that exists (an empty text is valid: no destination).
  bool Valid() const { return FError.isEmpty(); }
  // Why it is not valid, in the window's language; empty when it is.
  const QString& Error() const { return FError; }
  // Checks the text against the disk again (a folder made or removed meanwhile).
  void Check();

  QLineEdit& Edit() { return FEdit; }
  QToolButton& Browse() { return FBrowse; }

  QSize sizeHint() const override;

 signals:
  void Changed();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  void Choose();

  QHBoxLayout FLayout;
  QLineEdit FEdit;
  QToolButton FBrowse;
  Purpose FPurpose;
  QString FError;
  std::string FFolder;
};

}  // namespace brimsel
