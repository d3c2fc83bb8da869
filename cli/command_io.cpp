#include "cli/command_io.h"

#include <QFile>
#include <cstdio>

namespace korvel {
namespace {

constexpr char kStandardInput[] = "standard input";

void RefuseStandardInput(const QString& reason) {
  PrintError(QStringLiteral("Cannot open %1: %2").arg(QLatin1String(kStandardInput), reason));
}

}  // namespace

// A document or a map, read whole and no larger than a profile file may be: every map that reopens
// without its sidecar fits many times over.
std::optional<OpenedProfile> OpenStandardInput() {
  QFile input;
  if (!input.open(stdin, QIODevice::ReadOnly)) {
    RefuseStandardInput(input.errorString());
    return std::nullopt;
  }
  // A pipe hands over what it holds at the moment, so reading stops only at the end or past the limit.
  QByteArray bytes;
  while (bytes.size() <= kMaxProfileFileBytes) {
    const QByteArray chunk = input.read(kMaxProfileFileBytes + 1 - bytes.size());
    if (input.error() != QFileDevice::NoError) {
      RefuseStandardInput(input.errorString());
      return std::nullopt;
    }
    if (chunk.isEmpty()) break;
    bytes += chunk;
  }
  if (bytes.size() > kMaxProfileFileBytes) {
    RefuseStandardInput(QStringLiteral("larger than 1 MiB, too large for a profile or for a map without its sidecar"));
    return std::nullopt;
  }
  OpenedProfile opened = OpenProfileBytes(bytes, QLatin1String(kStandardInput));
  if (!opened.Ok()) {
    // A map of another grid may well be fine: it only needs the sidecar a pipe cannot bring.
    const bool map = opened.Message.contains(QStringLiteral(": not a position map: "));
    PrintError(opened.Message + (map ? QStringLiteral(" (standard input carries no sidecar; name the map's file to read "
                                                      "it with its sidecar)")
                                     : QString()));
    return std::nullopt;
  }
  return opened;
}

void PrintError(const QString& message) { std::fprintf(stderr, "korvel: %s\n", message.toLocal8Bit().constData()); }

QString ArgumentPath(const std::string& argument) {
  return QFile::decodeName(QByteArray(argument.data(), static_cast<qsizetype>(argument.size())));
}

QString InputName(const QString& path) { return path == QStringLiteral("-") ? QLatin1String(kStandardInput) : path; }

std::optional<QString> CountRefusal(ExportFormat format, int pointCount, const GridOptions& grid) {
  std::optional<QString> problem = CountProblem(format, pointCount, grid);
  if (problem && format == ExportFormat::Bmp && pointCount >= 2)
    *problem += QStringLiteral(": %1 points; --resample or --smooth makes such a count, --rows R any number of rows, "
                               "and PNG, PNG 16-bit and EXR maps take any count").arg(pointCount);
  return problem;
}

}  // namespace korvel
