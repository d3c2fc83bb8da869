#pragma once
// Opening a profile from a file (a profile document or a texture image) and saving a profile document.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <span>
#include <vector>

#include "formats/atomic_file.h"
#include "formats/profile_document.h"
#include "model/profile.h"

namespace korvel {

inline constexpr char kProfileDocumentExtension[] = "korvel";
inline constexpr char kProfileDocumentMimeType[] = "application/x-korvel-profile";
// A real profile is a few hundred bytes and a 64 x 64 texture about 12 KiB; anything past this is refused
// unread, so a wrong file cannot eat memory.
inline constexpr qint64 kMaxProfileFileBytes = 1 << 20;

enum class ProfileFileKind { Document, TextureImage };

// Either the points (Message empty) or one message for the user that names the file and, for a bad
// line of a document, the line number.
struct OpenedProfile {
  std::vector<ProfilePoint> Points;
  ProfileFileKind Kind = ProfileFileKind::Document;
  QString Message;
  // A document's reference picture line, its path as written (relative to the document).
  std::optional<ReferencePictureLine> Reference;
  bool Ok() const { return Message.isEmpty(); }
};

// Reads path: a BMP or PNG (known by its first bytes) must be an exact position-map texture, anything
// else is read as a profile document of 1 to 64 points. Folders, special files, unreadable, huge and
// binary files are refused. Only reads.
OpenedProfile OpenProfileFile(const QString& path);

// Writes the points (and the reference picture line, if given) as a profile document, atomically; an empty
// profile is refused.
SaveOutcome SaveProfileDocument(std::span<const ProfilePoint> points, const QString& path,
                                const ReferencePictureLine* reference = nullptr);

}  // namespace korvel
