#pragma once
// The saved texture: its file name from the clock, and the atomic BMP write.

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

#include "formats/atomic_file.h"
#include "geometry/texture.h"

namespace korvel {

// "MyWork_dd-MM-yyyy_HH-mm-ss.bmp" from one clock reading, so date and time always belong together.
// The name shows the fields of now as given: pass local time (QDateTime::currentDateTime()).
QString TextureFileName(const QDateTime& now);

// TextureFileName, or when that is taken the first free "MyWork_..._2.bmp", "_3", ... in dir.
QString FreeTextureFileName(const QDir& dir, const QDateTime& now);

// The texture as an opaque RGB32 image, row 0 on top.
QImage TextureImage(const Texture& texture);

// The image as the bytes of an uncompressed 24-bit BMP, whole, so that it gets one write whose length is
// checked; nothing, with the reason, for an empty image.
std::optional<QByteArray> BmpBytes(const QImage& image, QString& reason);

// Writes image to path as an uncompressed 24-bit BMP. The file appears complete or not at all;
// an existing writable file at path is replaced only by a complete new one, a read-only one is kept.
SaveOutcome WriteBmpFile(const QImage& image, const QString& path);

// Saves the texture canvas image in dir under the free date-and-time name. Never replaces a file: when
// another program takes the name before the file is in place, the next free name is used. beforeCommit:
// see WriteNewFileAtomically.
SaveOutcome SaveTextureFile(const QImage& canvasImage, const QDir& dir, const QDateTime& now,
                            const std::function<void(const QString& path)>& beforeCommit = {});

}  // namespace korvel
