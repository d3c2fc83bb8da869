#include "cli/command_io.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <string_view>

#include "formats/profile_document.h"

namespace korvel {
namespace {

// A real profile is a few hundred bytes; refusing huge inputs keeps a wrong argument from eating memory.
constexpr qint64 kMaxProfileBytes = 1 << 20;

}  // namespace

void PrintError(const QString& message) { std::fprintf(stderr, "korvel: %s\n", message.toLocal8Bit().constData()); }

QString ArgumentPath(const std::string& argument) {
  return QFile::decodeName(QByteArray(argument.data(), static_cast<qsizetype>(argument.size())));
}

QString InputName(const QString& path) { return path == QStringLiteral("-") ? QStringLiteral("standard input") : path; }

std::optional<std::vector<ProfilePoint>> ReadProfileArgument(const QString& path) {
  const bool standardInput = path == QStringLiteral("-");
  const QString name = InputName(path);
  if (!standardInput && QFileInfo(path).isDir()) {
    PrintError(name + QStringLiteral(": is a directory"));
    return std::nullopt;
  }
  QFile file(path);
  const bool opened = standardInput ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
  if (!opened) {
    PrintError(name + QStringLiteral(": ") + file.errorString());
    return std::nullopt;
  }
  const QByteArray bytes = file.read(kMaxProfileBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    PrintError(name + QStringLiteral(": ") + file.errorString());
    return std::nullopt;
  }
  if (bytes.size() > kMaxProfileBytes) {
    PrintError(name + QStringLiteral(": larger than 1 MiB, not a profile"));
    return std::nullopt;
  }
  ProfileTextResult profile = ParseProfileDocument(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!profile.Ok()) {
    const QString where = profile.Error->Line == 0 ? name : QStringLiteral("%1:%2").arg(name).arg(profile.Error->Line);
    PrintError(where + QStringLiteral(": ") + QString::fromStdString(profile.Error->Message));
    return std::nullopt;
  }
  return std::move(profile.Points);
}

}  // namespace korvel
