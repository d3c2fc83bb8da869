#include "cli/command_line.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "formats/profile_text.h"
#include "formats/texture_file.h"
#include "geometry/texture.h"

namespace korvel {
namespace {

constexpr char kUsage[] = "usage: korvel texture PROFILE -o OUT.bmp   (without arguments: start the editor)";
// A real profile is a few hundred bytes; refusing huge files keeps a wrong argument from eating memory.
constexpr qint64 kMaxProfileBytes = 1 << 20;

void PrintError(const QString& message) { std::fprintf(stderr, "korvel: %s\n", message.toLocal8Bit().constData()); }

int Usage() {
  std::fprintf(stderr, "%s\n", kUsage);
  return 2;
}

struct TextureArgs {
  QString Profile;
  QString Output;
};

QString FileName(std::string_view arg) {
  return QFile::decodeName(QByteArray(arg.data(), static_cast<qsizetype>(arg.size())));
}

// `texture PROFILE -o OUT`, with -o before or after PROFILE.
bool ParseTextureArgs(const std::vector<std::string_view>& args, TextureArgs& parsed) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-o") {
      if (i + 1 >= args.size() || !parsed.Output.isEmpty()) return false;
      ++i;
      parsed.Output = FileName(args[i]);
    } else if (arg.size() > 1 && arg.front() == '-') {
      return false;
    } else {
      if (!parsed.Profile.isEmpty()) return false;
      parsed.Profile = FileName(arg);
    }
  }
  return !parsed.Profile.isEmpty() && !parsed.Output.isEmpty();
}

int RunTexture(const TextureArgs& args) {
  QFile file(args.Profile);
  if (QFileInfo(args.Profile).isDir()) {
    PrintError(args.Profile + QStringLiteral(": is a directory"));
    return 1;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    PrintError(args.Profile + QStringLiteral(": ") + file.errorString());
    return 1;
  }
  const QByteArray bytes = file.read(kMaxProfileBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    PrintError(args.Profile + QStringLiteral(": ") + file.errorString());
    return 1;
  }
  if (bytes.size() > kMaxProfileBytes) {
    PrintError(args.Profile + QStringLiteral(": larger than 1 MiB, not a profile"));
    return 1;
  }

  const ProfileTextResult profile = ParseProfileText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!profile.Ok()) {
    const QString where = profile.Error->Line == 0 ? args.Profile
                                                   : QStringLiteral("%1:%2").arg(args.Profile).arg(profile.Error->Line);
    PrintError(where + QStringLiteral(": ") + QString::fromStdString(profile.Error->Message));
    return 1;
  }

  // The user named the output, so that exact path is written (replaced atomically if it exists).
  const SaveOutcome outcome = WriteBmpFile(TextureImage(PositionMap(profile.Points)), args.Output);
  if (!outcome.Ok) {
    PrintError(outcome.Message);
    return 1;
  }
  return 0;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  if (args.empty()) return Usage();
  if (args.front() == "-h" || args.front() == "--help") {
    std::printf("%s\n", kUsage);
    return 0;
  }
  if (args.front() != "texture") return Usage();
  TextureArgs parsed;
  if (!ParseTextureArgs({args.begin() + 1, args.end()}, parsed)) return Usage();
  return RunTexture(parsed);
}

}  // namespace korvel
