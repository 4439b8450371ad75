// How a stored picture is shown: at its own size or, when it is larger than
// its box, scaled down to fit keeping its proportions, never enlarged; and
// decoded directly at the size drawn. The picture box and the build's tool
// that prepares the banner (PrepareBanner.cpp) share it, so that both give
// the same pixels.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The size the stored picture takes in a box of the given size.
QSize ShownPictureSize(QSize stored, QSize box);

// The picture of `file` (its stored size `stored`) decoded at `pixels`.
QImage DecodePicture(const QString& file, QSize stored, QSize pixels);
