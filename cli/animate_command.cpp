/*
 * Adds the "animate" subcommand. The parser fills a shared AnimateOptions, and the subcommand's
 * callback hands it to RunAnimate. RunAnimate checks the --times and --fps text, reads every input
 * as a keyframe and lets the options given override the document's animation settings. It then
 * stages the outputs in an OutputCommit and commits them into the output folder. Errors in the
 * arguments are thrown as CLI::ValidationError; failures after that print a message and return
 * kExitFailed.
 */
#include "cli/animate_command.h"

#include <QDir>
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_io.h"
#include "cli/profile_input.h"
#include "formats/animation_export.h"
#include "formats/output_commit.h"
#include "geometry/animation_frames.h"

namespace korvel {
namespace {

// Times and Fps stay text, so they are parsed only once the subcommand runs and error messages can
// quote them as given.
struct AnimateOptions {
  std::vector<std::string> Inputs;
  std::string OutputDir;
  std::string Times;
  std::string Fps;
  std::string Format = "exr";
  bool Normals = false;
  bool Loop = false;
  bool SmoothTime = false;
  ShapingOptions Shaping;
};

// A finite decimal number, the whole text, or nothing.
std::optional<double> ReadSeconds(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing text, so "2x" stops at 'x' and gives nothing. The isfinite
  // check rejects "inf" and "nan", which from_chars accepts.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<double> KeyframeTimes(const AnimateOptions& options) {
  std::vector<double> times;
  // Without --times the vector is empty and skips the check that there is one time per input.
  if (options.Times.empty()) return times;
  std::string_view rest = options.Times;
  while (true) {
    const std::size_t comma = rest.find(',');
    // When there is no comma, substr(0, npos) takes the rest, so "0,0.5,2" reads 0, 0.5, 2. An
    // empty piece, as in "0,,1", fails, and "1,1" fails because each time must be strictly above
    // the one before.
    const std::optional<double> time = ReadSeconds(rest.substr(0, comma));
    if (!time || (!times.empty() && !(*time > times.back())))
      throw CLI::ValidationError("--times must be increasing numbers of seconds separated by commas: got " + options.Times);
    times.push_back(*time);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // For example, "0,1" with three inputs throws here.
  if (times.size() != options.Inputs.size())
    throw CLI::ValidationError("--times gives " + std::to_string(times.size()) + " times for " +
                               std::to_string(options.Inputs.size()) + " inputs; give one time per input");
  return times;
}

std::optional<double> Fps(const AnimateOptions& options) {
  if (options.Fps.empty()) return std::nullopt;
  const std::optional<double> fps = ReadSeconds(options.Fps);
  // "29.97" passes, while 0, negative numbers and anything above kMaxFps throw.
  if (!fps || *fps <= 0 || *fps > kMaxFps)
    throw CLI::ValidationError("--fps must be a number above 0, at most 1000: got " + options.Fps);
  return fps;
}

int RunAnimate(const AnimateOptions& options) {
  CheckShapingOptions(options.Shaping);
  const std::vector<double> times = KeyframeTimes(options);
  const std::optional<double> fps = Fps(options);
  // Standard input is refused before any file is read, because the output's name comes from the
  // first input's base name.
  for (const std::string& input : options.Inputs)
    if (input == "-") throw CLI::ValidationError("standard input has no name to write under; give files");
  std::vector<QString> paths;
  for (const std::string& input : options.Inputs) paths.push_back(ArgumentPath(input));
  std::optional<AnimatedInput> input = ReadAnimatedInput(paths, times, options.Shaping);
  if (!input) return kExitFailed;

  // Options given override the document's settings.
  AnimationSettings& settings = input->Keyframes.Settings;
  if (fps) settings.Fps = *fps;
  // The --loop and --smooth-time flags can only switch looping and smooth timing on, never off. A
  // document that already loops keeps looping.
  settings.Loop = settings.Loop || options.Loop;
  if (options.SmoothTime) settings.Interpolation = TimeInterpolation::Smooth;
  // A false result from FrameCount means the frame count would pass kMaxAnimationFrames, and
  // nothing is staged or written.
  if (!FrameCount(input->Keyframes.Keyframes, settings)) {
    PrintError(InputName(paths.front()) + QStringLiteral(": the animation makes more than %1 frames; give it fewer "
                                                         "seconds or a lower --fps").arg(kMaxAnimationFrames));
    return kExitFailed;
  }

  // The dereference relies on the IsMember check on --format, which admits only png16 and exr.
  const ExportFormat format = *ExportFormatNamed(options.Format);  // checked by the parser
  const QString folder = ArgumentPath(options.OutputDir);
  if (!QDir().mkpath(folder)) {
    PrintError(QStringLiteral("Cannot create the folder ") + folder);
    return kExitFailed;
  }
  // completeBaseName drops only the last suffix, so "vase.v2.korvel" gives "vase.v2" plus the
  // format's extension.
  const QString name = QFileInfo(paths.front()).completeBaseName() + QLatin1String(FormatInfo(format).Extension);
  OutputCommit commit;
  // A staging failure is read from commit.Failure(); the result of Commit is reported separately.
  if (!StageAnimation(commit, input->Keyframes, input->Grid, format, QDir(folder).filePath(name), options.Normals)) {
    PrintError(commit.Failure().Message);
    return kExitFailed;
  }
  const SaveOutcome outcome = commit.Commit();
  if (!outcome.Ok) {
    PrintError(outcome.Message);
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

void AddAnimateCommand(CLI::App& app, int& exitCode) {
  // The shared_ptr lets the callback own the options that the parser fills after this function
  // returns. The exitCode reference must stay valid until parsing has run the callback.
  auto options = std::make_shared<AnimateOptions>();
  CLI::App* command = app.add_subcommand(
      "animate", "Bake keyframed profiles: every frame stacked in one map, its sidecar, and an animated glb");
  command->add_option("INPUT", options->Inputs,
                      "One animated document, or several inputs of any kind (documents, profile text, maps KORVEL "
                      "wrote) as keyframes")
      ->required();
  command->add_option("-O,--output-dir", options->OutputDir,
                      "A folder (made if missing) for NAME.exr (or .png), NAME.exr.json and NAME.glb, NAME being the "
                      "first input's base name")
      ->required();
  command->add_option("--times", options->Times, "The keyframes' times in seconds, T1,T2,... (default 0,1,2,...)");
  command->add_option("--fps", options->Fps, "Frames per second (default: the document's, else 30)");
  command->add_flag("--loop", options->Loop, "Loop: the last keyframe moves on to the first over the mean interval");
  command->add_flag("--smooth-time", options->SmoothTime,
                    "Move through the keyframes on a Catmull-Rom spline in time instead of straight lines");
  command->add_option("--format", options->Format, "png16 or exr (default)")->check(CLI::IsMember({"png16", "exr"}));
  command->add_flag("--normals", options->Normals, "Also write the normal maps of every frame: NAME.normal.EXT");
  AddShapingOptions(*command, options->Shaping);
  command->callback([options, &exitCode] { exitCode = RunAnimate(*options); });
}

}  // namespace korvel
