// brimsel: the window that names audio files after their tags.

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <string_view>

#include "app/TagsFromNamesDialog.h"
#include "app/Translations.h"
#include "app/U_FrmDorvane.h"
#include "platform/Licence.h"

namespace {

// With BRIMSEL_SCREENSHOT=<file.png> in the environment the program saves a picture of its
// window as the screen shows it, once the window is on the screen with its preview, and then
// closes it; BRIMSEL_SCREENSHOT_SIZE=<width>x<height> sets the window's size first. With
// BRIMSEL_SCREENSHOT_DIALOG=tags as well, the picture is of the "Tags from Names…" dialog, opened
// over the window once its preview is there and taken once the dialog's table is there. The
// project's screenshot tests use this.
void SaveScreenshotWhenShown(brimsel::TFrm_Dorvane& window, const QString& file, bool tagsDialog,
                             QTimer& poll) {
  constexpr int PollMs = 50;
  constexpr int SettleMs = 400;  // time to paint after the window is first exposed
  constexpr int GiveUpMs = 20000;
  poll.setInterval(PollMs);
  QObject::connect(
      &poll, &QTimer::timeout, &window,
      [&window, file, tagsDialog, &poll, waited = 0, opened = false]() mutable {
        waited += PollMs;
        const bool timedOut = waited >= GiveUpMs;
        // The picture shows the preview of the folder's files.
        const QWindow* handle = window.windowHandle();
        const bool ready = handle != nullptr && handle->isExposed() && window.Preview().Ready();
        if (!ready && !timedOut) return;
        QWidget* shown = &window;
        if (tagsDialog) {
          if (!opened) {
            // The dialog runs its own event loop, in which this timer goes on.
            opened = true;
            waited = 0;
            QTimer::singleShot(0, &window, [&window] { window.EtiquetasPeloNomeExecute(); });
            return;
          }
          auto* dialog =
              qobject_cast<brimsel::TTagsFromNamesDialog*>(QApplication::activeModalWidget());
          const bool dialogReady = dialog != nullptr && dialog->windowHandle() != nullptr &&
                                   dialog->windowHandle()->isExposed() && dialog->Preview().Ready();
          if (!dialogReady && !timedOut) return;
          if (dialog != nullptr) shown = dialog;
        }
        poll.stop();
        QTimer::singleShot(SettleMs, shown, [&window, shown, file] {
          QPixmap picture;
          if (QScreen* screen = shown->screen(); screen != nullptr) {
            const QRect frame = shown->frameGeometry();
            picture = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
          }
          if (picture.isNull()) picture = shown->grab();
          if (!picture.save(file, "PNG")) {
            std::fprintf(stderr, "brimsel: could not save the screenshot to %s\n",
                         file.toLocal8Bit().constData());
          }
          if (shown != &window) static_cast<QDialog*>(shown)->reject();
          // Closed once the dialog's own event loop has ended.
          QTimer::singleShot(0, &window, [&window] { window.close(); });
        });
      });
  poll.start();
}

// Answers --version and --help before any window or display is needed; true when it did.
bool AnswerWithoutWindow(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--version") {
      std::printf("brimsel %s\n%.*s\n", BRIMSEL_VERSION,
                  static_cast<int>(brimsel::LicenceText.size()), brimsel::LicenceText.data());
      return true;
    }
    if (word == "-h" || word == "--help") {
      std::printf(
          "Usage: brimsel [--help | --version]\n"
          "Opens a window that names audio files after their tags (\"Artist - Title.mp3\").\n"
          "The command line brimsel-cli does the same; see brimsel(1) and brimsel-cli(1).\n");
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnswerWithoutWindow(argc, argv)) return 0;
  QApplication application(argc, argv);
  // The settings live in ~/.config/brimsel/brimsel.conf (XDG_CONFIG_HOME when set).
  QApplication::setOrganizationName(QStringLiteral("brimsel"));
  QApplication::setApplicationName(QStringLiteral("brimsel"));
  QGuiApplication::setDesktopFileName(QStringLiteral("brimsel"));
  // The locale's language when the window speaks it (Portuguese, Spanish, French, German), else
  // English.
  brimsel::InstallWindowLanguage(QLocale::system());

  brimsel::TFrm_Dorvane window;
  const QStringList size = qEnvironmentVariable("BRIMSEL_SCREENSHOT_SIZE").split(QLatin1Char('x'));
  if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0) {
    window.resize(size[0].toInt(), size[1].toInt());
  }
  window.show();

  QTimer screenshotPoll;
  const QString screenshot = qEnvironmentVariable("BRIMSEL_SCREENSHOT");
  if (!screenshot.isEmpty()) {
    SaveScreenshotWhenShown(
        window, screenshot,
        qEnvironmentVariable("BRIMSEL_SCREENSHOT_DIALOG") == QStringLiteral("tags"),
        screenshotPoll);
  }

  QApplication::exec();
  // Every way of closing the window ends the program normally.
  return 0;
}
