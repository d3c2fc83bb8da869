#pragma once
// A picture to trace: read with limits, and drawn as the dimmed layer the profile canvas shows under
// its drawing.

#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace korvel {

// Scale 1 fits the picture's height to the canvas; offsets are canvas pixels, right and down.
struct ReferencePlacement {
  double Scale = 1.0;
  double OffsetX = 0.0;
  double OffsetY = 0.0;
  friend bool operator==(const ReferencePlacement&, const ReferencePlacement&) = default;
};

// Checked from the file's header before anything is decoded.
inline constexpr int kMaxReferencePictureSide = 20000;
inline constexpr qint64 kMaxReferencePicturePixels = 50'000'000;
// The densest a picture can be stored: a 1-bit PNG, 8 pixels a byte before deflate packs 1032 bytes into one.
inline constexpr qint64 kMaxReferencePicturePixelsPerByte = 8 * 1032;

// Either the picture (Message empty) or one message for the user that names the file.
struct LoadedPicture {
  QImage Image;
  QString Message;
  bool Ok() const { return Message.isEmpty(); }
};

// What the header read through reader shows that rules the picture out, before anything is decoded: not a
// PNG, JPEG or BMP, no size, larger than the limits above, or more pixels than fileBytes can hold. Sets
// reader up as pictures are read (format from content, an allocation limit), so reader.read() may follow.
std::optional<QString> ReferencePictureHeaderProblem(QImageReader& reader, qint64 fileBytes);

// A PNG, JPEG or BMP file, known by its content. Anything else, unreadable, damaged or huge files are
// refused. Large pictures are kept at a height that is plenty for a 256-pixel canvas.
LoadedPicture LoadReferencePicture(const QString& path);

// The picture as the canvas shows it: its vertical centre line on the canvas's left edge (the axis) plus
// OffsetX, its height the canvas's times Scale, centred on the canvas's middle plus OffsetY, dimmed so the
// drawing stays readable on it; black where it does not reach.
QImage ReferenceUnderlay(const QImage& picture, QSize canvas, const ReferencePlacement& placement);

}  // namespace korvel
