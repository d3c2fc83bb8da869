#include "cli/command_io.h"

#include <QFile>
#include <cstdio>
#include <string_view>

#include "formats/profile_document.h"

namespace korvel {
namespace {

constexpr char kStandardInput[] = "standard input";

void RefuseStandardInput(const QString& reason) {
  PrintError(QStringLiteral("Cannot open %1: %2").arg(QLatin1String(kStandardInput), reason));
}

}  // namespace

std::optional<QByteArray> ReadStandardInput() {
  QFile input;
  if (!input.open(stdin, QIODevice::ReadOnly)) {
    RefuseStandardInput(input.errorString());
    return std::nullopt;
  }
  QByteArray bytes = input.read(kMaxProfileFileBytes + 1);
  if (input.error() != QFileDevice::NoError) {
    RefuseStandardInput(input.errorString());
    return std::nullopt;
  }
  if (bytes.size() > kMaxProfileFileBytes) {
    RefuseStandardInput(QStringLiteral("larger than 1 MiB, too large for a profile"));
    return std::nullopt;
  }
  return bytes;
}

void AddGridOptions(CLI::App& command, GridOptions& grid) {
  command.add_option("--rows", grid.Rows, "Rows of the map, sampled along the profile by arc length, both ends kept")
      ->check(CLI::Range(kMinGridRows, kMaxGridRows));
  command.add_option("--columns", grid.Columns, "Columns of the map, at the angles 2 pi k / C")
      ->check(CLI::Range(kMinGridColumns, kMaxGridColumns));
}

void PrintError(const QString& message) { std::fprintf(stderr, "korvel: %s\n", message.toLocal8Bit().constData()); }

QString ArgumentPath(const std::string& argument) {
  return QFile::decodeName(QByteArray(argument.data(), static_cast<qsizetype>(argument.size())));
}

QString InputName(const QString& path) { return path == QStringLiteral("-") ? QLatin1String(kStandardInput) : path; }

std::optional<OpenedProfile> OpenFileArgument(const QString& path) {
  OpenedProfile opened = OpenProfileFile(path);
  if (!opened.Ok()) {
    PrintError(opened.Message);
    return std::nullopt;
  }
  return opened;
}

std::optional<std::vector<ProfilePoint>> ReadProfileArgument(const QString& path) {
  if (path == QStringLiteral("-")) {
    // A pipe carries profile documents only: a texture image is named as a file.
    const std::optional<QByteArray> bytes = ReadStandardInput();
    if (!bytes) return std::nullopt;
    ProfileTextResult document = ParseProfileDocument(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
    if (!document.Ok()) {
      const QString reason = QString::fromStdString(document.Error->Message);
      RefuseStandardInput(document.Error->Line == 0 ? reason : QStringLiteral("line %1: %2").arg(document.Error->Line).arg(reason));
      return std::nullopt;
    }
    return std::move(document.Points);
  }
  std::optional<OpenedProfile> opened = OpenFileArgument(path);
  if (!opened) return std::nullopt;
  return std::move(opened->Points);
}

}  // namespace korvel
