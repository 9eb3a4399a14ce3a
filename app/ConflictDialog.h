#pragma once

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "fileops/FileOperation.h"

namespace brimsel {

// Asks what to do when a file's new name is already taken: "Replace" (the occupant goes to the
// trash), "Skip" (the file stays as it is), or the same for the rest of the batch ("Replace all",
// "Skip all"; in Portuguese "Substituir", "Ignorar", "Substituir todos", "Ignorar todos"). Closing
// the dialog counts as "Skip". Given the main window as its parent, it opens centred over it.
// When the file under the taken name holds the same audio as the file to rename (`sameAudio`),
// the message says so in one more line: replacing it would only trade one copy for another.
class TConflictDialog : public QDialog {
  Q_OBJECT

 public:
  TConflictDialog(const std::string& source, const std::string& destination,
                  QWidget* parent = nullptr, bool sameAudio = false);

  ConflictAnswer Answer() const { return FAnswer; }

 private:
  void Choose(ConflictAnswer answer);

  ConflictAnswer FAnswer = ConflictAnswer::Skip;
  QGridLayout FLayout;
  QLabel FMessage;
  QPushButton FReplace;
  QPushButton FSkip;
  QPushButton FReplaceAll;
  QPushButton FSkipAll;
};

}  // namespace brimsel
