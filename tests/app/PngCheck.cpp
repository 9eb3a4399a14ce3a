// Checks a screenshot: the PNG exists, is at least the given size, and is not blank (it holds
// more than one colour). Usage: brimsel_png_check FILE.png [MIN_WIDTH MIN_HEIGHT]

#include <QImage>
#include <QSet>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s FILE.png [MIN_WIDTH MIN_HEIGHT]\n", argv[0]);
    return 2;
  }
  const QImage image(QString::fromLocal8Bit(argv[1]));
  if (image.isNull()) {
    std::fprintf(stderr, "%s: not a readable image\n", argv[1]);
    return 1;
  }
  const int minWidth = argc == 4 ? std::atoi(argv[2]) : 1;
  const int minHeight = argc == 4 ? std::atoi(argv[3]) : 1;
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  }
  std::printf("%s: %d x %d pixels, %lld colours\n", argv[1], image.width(), image.height(),
              static_cast<long long>(colours.size()));
  if (image.width() < minWidth || image.height() < minHeight) {
    std::fprintf(stderr, "smaller than %d x %d\n", minWidth, minHeight);
    return 1;
  }
  if (colours.size() < 2) {
    std::fprintf(stderr, "blank: one colour only\n");
    return 1;
  }
  return 0;
}
