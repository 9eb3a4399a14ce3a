/*
 * Asks about a taken name in a message above four buttons, each of which stores its answer through
 * Choose and closes the dialog, so a caller runs it and then reads the answer.
 */
#include "app/ConflictDialog.h"

#include "platform/PathText.h"

#include <array>

#include "app/ShownText.h"

namespace brimsel {

TConflictDialog::TConflictDialog(const std::string& source, const std::string& destination,
                                 QWidget* parent, bool sameAudio)
    : QDialog(parent),
      FLayout(this),
      FMessage(this),
      FReplace(tr("Replace"), this),
      FSkip(tr("Skip"), this),
      FReplaceAll(tr("Replace all"), this),
      FSkipAll(tr("Skip all"), this) {
  setObjectName(QStringLiteral("ConflictDialog"));
  setWindowTitle(QStringLiteral("Brimsel"));
  setModal(true);

  FMessage.setObjectName(QStringLiteral("Message"));
  FMessage.setTextFormat(Qt::PlainText);
  // The three names go in through one arg() call, so a "%3" inside a file name stays as it is and
  // is not filled by a later argument.
  QString message =
      tr("A file named\n%1\nalready exists in the folder %2.\n\n"
         "File to rename: %3")
          .arg(ShownFileName(destination), Shown(FolderOf(destination)), ShownFileName(source));
  if (sameAudio) message += QLatin1Char('\n') + tr("The existing file has the same audio.");
  FMessage.setText(message);
  FLayout.addWidget(&FMessage, 0, 0, 1, 4);

  struct Choice {
    QPushButton* Button;
    const char* Name;
    ConflictAnswer Answer;
  };
  const std::array<Choice, 4> choices{{
      {&FReplace, "Substituir", ConflictAnswer::Replace},
      {&FSkip, "Ignorar", ConflictAnswer::Skip},
      {&FReplaceAll, "SubstituirTodos", ConflictAnswer::ReplaceAll},
      {&FSkipAll, "IgnorarTodos", ConflictAnswer::SkipAll},
  }};
  int column = 0;
  for (const Choice& choice : choices) {
    choice.Button->setObjectName(QLatin1String(choice.Name));
    // Otherwise a focused button would take Enter for itself, in place of the default button set
    // below.
    choice.Button->setAutoDefault(false);
    FLayout.addWidget(choice.Button, 1, column++);
    // Copied into the handler, as the table of choices is gone by the time a button is clicked.
    const ConflictAnswer answer = choice.Answer;
    connect(choice.Button, &QPushButton::clicked, this, [this, answer] { Choose(answer); });
  }
  // Enter keeps the file as it is: the safe answer.
  FSkip.setDefault(true);
  FSkip.setFocus();
}

void TConflictDialog::Choose(ConflictAnswer answer) {
  // Stored before accept() ends exec(); closing the dialog any other way leaves the initial Skip.
  FAnswer = answer;
  accept();
}

}  // namespace brimsel
