#pragma once
// Opening a profile from a file (a profile document or a texture image) and saving a profile document.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <span>
#include <vector>

#include "formats/atomic_file.h"
#include "formats/profile_document.h"
#include "geometry/map_grid.h"
#include "model/profile.h"

namespace korvel {

inline constexpr char kProfileDocumentExtension[] = "korvel";
inline constexpr char kProfileDocumentMimeType[] = "application/x-korvel-profile";
// A real profile is a few hundred bytes; anything past this is refused unread, so a wrong file cannot eat
// memory. Maps get room for the largest grid (4096 x 4096) in their format, and no more.
inline constexpr qint64 kMaxProfileFileBytes = 1 << 20;
inline constexpr qint64 kMaxBmpMapBytes = qint64{80} << 20;   // 24-bit: 48 MiB of texels
inline constexpr qint64 kMaxPngMapBytes = qint64{160} << 20;  // 16-bit: 96 MiB of texels before compression
inline constexpr qint64 kMaxExrMapBytes = qint64{320} << 20;  // float: 192 MiB of texels before compression
inline constexpr qint64 kMaxSidecarBytes = qint64{4} << 20;   // a 4096-row sidecar is about 400 KiB

enum class ProfileFileKind { Document, TextureImage };

// Either the points (Message empty) or one message for the user that names the file and, for a bad
// line of a document, the line number.
struct OpenedProfile {
  std::vector<ProfilePoint> Points;
  ProfileFileKind Kind = ProfileFileKind::Document;
  QString Message;
  // A document's reference picture line, its path as written (relative to the document).
  std::optional<ReferencePictureLine> Reference;
  GridOptions Grid = {};  // the grid a reopened map was made on; the default for documents and default maps
  std::optional<Animation> Animated = std::nullopt;  // an animated document's keyframes; Points are the first's
  bool Ok() const { return Message.isEmpty(); }
};

// Reads path: a BMP, PNG or EXR (known by its first bytes) must be a map KORVEL wrote, checked against
// its sidecar PATH.json when there is one (texture_image.h), and against the normal map that describes
// when that is there too (normal_map_file.h); anything else is read as a profile document
// of 1 to 64 points. Folders, special files, unreadable, huge and binary files are refused. Only reads.
OpenedProfile OpenProfileFile(const QString& path);

// The same for bytes already read (at most kMaxProfileFileBytes), named name in the message. Nothing
// comes with them, so a map is read without a sidecar: only a 64-column default map reopens.
OpenedProfile OpenProfileBytes(const QByteArray& bytes, const QString& name);

// Writes the points (and the reference picture line and the map grid, if given) as a profile document, atomically; an empty
// profile is refused.
SaveOutcome SaveProfileDocument(std::span<const ProfilePoint> points, const QString& path,
                                const ReferencePictureLine* reference = nullptr, const GridOptions& grid = {});
// The same for an animation (AnimatedDocumentText: one keyframe is a still document); no keyframe is refused.
SaveOutcome SaveAnimatedDocument(const Animation& animation, const QString& path,
                                 const ReferencePictureLine* reference = nullptr, const GridOptions& grid = {});

}  // namespace korvel
