// A tool of the build: writes the banner as the window shows it at a device
// pixel ratio of 1 (in the box of MainWindowLayout::BannerPicture), decoded
// by the picture box's own code, as raw pixels (a binary PPM file). The
// window reads that instead of decoding the large JPEG at every start.
// Usage: prepare_banner BANNER.jpg OUT.ppm
#include <QCoreApplication>
#include <QImageReader>
#include <cstdio>

#include "ui/MainWindowLayout.h"
#include "ui/ShownPicture.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: prepare_banner BANNER.jpg OUT.ppm\n");
    return 2;
  }
  const QCoreApplication application(argc, argv);  // finds the image format plugins
  const QString banner = QString::fromLocal8Bit(argv[1]);
  const QSize stored = QImageReader(banner).size();
  const QImage shown = DecodePicture(banner, stored, ShownPictureSize(stored, MainWindowLayout::BannerPicture.size()));
  if (shown.isNull() || !shown.save(QString::fromLocal8Bit(argv[2]), "ppm")) {
    std::fprintf(stderr, "prepare_banner: cannot turn %s into %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
