#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/TagPreview.h"
#include "batch/TagBatch.h"
#include "conversion/NameFields.h"
#include "conversion/NamePattern.h"
#include "formats/ListedExtensions.h"

namespace brimsel {

// "Tags from Names…" (Ctrl+T): fills the empty tag fields of the files given (the window's
// selected files, or all it lists) from their names, read with a pattern (the naming pattern
// run backwards, as `brimsel-cli tag --from-name` reads it). The pattern is typed or taken from
// the presets and remembered between runs; "Overwrite filled fields" lets values the tags hold
// be replaced. The table shows the core's dry run as the pattern is typed: each file with the
// values it would get, one column per field the pattern names, or why it gets none (red for a
// name the pattern does not match or a file that would fail). "Apply" asks the window to write
// the tags as one journaled batch (ApplyAsked); the window then closes the dialog.
class TTagsFromNamesDialog : public QDialog {
  Q_OBJECT

 public:
  // The column of each file's name; the fields follow it.
  static constexpr int FileColumn = 0;
  // The role of a field column's header that holds the field's name ("artist", "track").
  static constexpr int FieldRole = Qt::UserRole;

  // `paths`: the files, absolute, in the window's list order; `formats` and `threads` as the
  // window's batches have them.
  TTagsFromNamesDialog(std::vector<std::string> paths, FormatSet formats, unsigned threads,
                       QWidget* parent = nullptr);
  ~TTagsFromNamesDialog() override;

  const std::vector<std::string>& Paths() const { return FPaths; }
  // What "Apply" writes: the pattern as typed, the overwrite box, the window's formats; null
  // pattern while it cannot be read.
  TagBatchOptions Options() const;
  bool PatternValid() const { return FPattern != nullptr; }
  const TTagPreview& Preview() const { return FPreview; }

 signals:
  // "Apply": write the tags of Options() to Paths().
  void ApplyAsked();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  void PatternEdited();
  void Replan();
  void ShowResults();
  void Remember() const;

  std::vector<std::string> FPaths;
  FormatSet FFormats;
  unsigned FThreads;
  std::shared_ptr<const TNamePattern> FPattern;  // the pattern as typed; none while invalid
  std::vector<NameField> FFields;                // the fields it names, in its order
  QString FPatternError;
  TTagPreview FPreview;
  QGridLayout FLayout;
  QLabel FPatternLabel;
  QComboBox FPatternBox;
  QCheckBox FOverwrite;
  QTreeWidget FTable;
  QLabel FNote;
  QDialogButtonBox FButtons;
  QPushButton FApply;
  QPushButton FClose;
};

}  // namespace brimsel
