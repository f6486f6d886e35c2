#pragma once
// The splash box's picture (also the program's window icon): a ship climbing
// away from a ringed world, drawn without text. The build draws it once (tools/emblemgen)
// and a start takes its pixels; without them it is drawn. No widget.
#include <QImage>
#include <QString>

constexpr int kSplashPictureWidth = 97;
constexpr int kSplashPictureHeight = 104;

// The picture, premultiplied ARGB.
QImage DrawSplashPicture();
// The resource that holds the pixels the build drew, and those pixels (null
// when there are none or they are damaged).
QString PredrawnSplashPictureResource();
QImage PredrawnSplashPicture();
