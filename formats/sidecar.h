#pragma once
// The sidecar: a JSON file beside a position map that says everything needed to decode it.

#include <QByteArray>
#include <QString>
#include <span>

#include "formats/atomic_file.h"
#include "formats/export_formats.h"
#include "model/profile.h"

namespace korvel {

// "vase.png" -> "vase.png.json": maps of one profile in several formats keep one sidecar each.
QString SidecarPath(const QString& mapPath);

// The sidecar of the map of points (profile order) written in format to mapPath.
QByteArray SidecarText(std::span<const ProfilePoint> points, ExportFormat format, const QString& mapPath);

// Writes SidecarText to SidecarPath(mapPath), atomically.
SaveOutcome WriteSidecarFile(std::span<const ProfilePoint> points, ExportFormat format, const QString& mapPath);

}  // namespace korvel
