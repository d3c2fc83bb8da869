// Every command README.md and the docs pages tell the reader to type runs as written and exits 0: in page
// order, each line through bash in one scratch folder per page, so later commands find earlier
// outputs. The folder holds what the pages assume: copies of the sample profiles, examples/ and a
// build/ui/korvel; `korvel` on PATH is the built program. The parts no test can run (installs, servers,
// synopses) are listed with their reason.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/docs/code_blocks.h"
#include "tests/docs/page_commands.h"

namespace fs = std::filesystem;
using korvel::docs::CommandPart;
using korvel::docs::CommandParts;
using korvel::docs::PageCommands;

namespace {

// The page mixes what PageCommands takes with near-misses it must leave out: the `cp x y` span
// does not start with `korvel `, the indented line after a list item has no blank line before it,
// and the `glsl` fence is code to read.
TEST(PageCommandsTest, FindsShellLinesAndKorvelSpansInPageOrder) {
  const std::string page =
      "Intro with `korvel texture a.korvel -o a.bmp` and `cp x y`.\n"
      "\n"
      "    korvel view a.bmp\n"
      "    korvel mesh a.korvel -o a.obj    # or .ply\n"
      "\n"
      "| format | command |\n"
      "|---|---|\n"
      "| BMP | `build/ui/korvel texture b.korvel -o b.bmp` |\n"
      "- a list item\n"
      "    continues here, no code\n"
      "```glsl\n"
      "korvel not a command\n"
      "```\n"
      "```sh\n"
      "cd three && npm install && \\\n"
      "  korvel texture ../a.korvel -o map.exr\n"
      "# a comment line\n"
      "```\n";
  // The trailing backslash joins the two `sh` lines, keeping the space before it and the next
  // line's two leading spaces, hence three spaces after the last `&&`; comment lines survive here
  // and are dropped only by CommandParts.
  const std::vector<std::string> expected{"korvel texture a.korvel -o a.bmp",
                                          "korvel view a.bmp",
                                          "korvel mesh a.korvel -o a.obj    # or .ply",
                                          "build/ui/korvel texture b.korvel -o b.bmp",
                                          "cd three && npm install &&   korvel texture ../a.korvel -o map.exr",
                                          "# a comment line"};
  EXPECT_EQ(PageCommands(page), expected);
}

TEST(PageCommandsTest, SplitsAtAndsOutsideQuotesAndDropsComments) {
  // The `#` after two spaces starts a comment and is cut with the spaces before it, while the
  // third part is kept but carries the server rule's reason.
  EXPECT_EQ(CommandParts("korvel web v.korvel -O site && cd site && python3 -m http.server  # then open it"),
            (std::vector<CommandPart>{{"korvel web v.korvel -O site", ""},
                                      {"cd site", ""},
                                      {"python3 -m http.server", "serves until stopped"}}));
  // Quotes hide both `&&` and `#` from the split, and `#anchor` is no comment because the
  // character before it is not a space.
  EXPECT_EQ(CommandParts("echo 'a && b # c' && ls docs/page.md#anchor"),
            (std::vector<CommandPart>{{"echo 'a && b # c'", ""}, {"ls docs/page.md#anchor", ""}}));
  // A line that is all comment leaves empty text, so the final add finds no non-space character
  // and pushes nothing.
  EXPECT_TRUE(CommandParts("# then open http://localhost:8000/").empty());
  // The skipped `npm install` becomes `:`, which exits 0, so the `&&` chain still reaches `korvel
  // --help`.
  EXPECT_EQ(korvel::docs::RunnableScript(CommandParts("cd x && npm install && korvel --help")),
            "cd x && : && korvel --help");
}

TEST(PageCommandsTest, SkipsOnlyWhatCannotRunInATest) {
  // The runnable cases pin the rule edges: `--help` starts with '-', which the window rule's first
  // character excludes, and in `view cup.bmp` the dot sits in a second word, past where the window
  // rule's `[^ ]*` stops.
  const std::vector<std::pair<std::string, bool>> cases{
      {"scripts/install-deps", true},
      {"make package", true},
      {"sudo apt install ./build/korvel_1.0.2_amd64.deb", true},
      {"npm install", true},
      {"python3 -m http.server", true},
      {"godot3 --path examples/godot -- --map vase.png", true},
      {"korvel texture ... --sidecar", true},
      {"korvel web PROFILE -O DIR", true},
      {"korvel mesh ... -o NAME.glb", true},
      {"korvel profile", true},
      {"korvel texture --sidecar", true},
      {"korvel vase.korvel", true},
      {"korvel 1.0.2", true},
      {"korvel --help", false},
      {"korvel view cup.bmp", false},
      {"korvel texture *.korvel -O maps/ --format png16 --sidecar", false},
      {"build/ui/korvel mesh vase.korvel -o vase.obj", false},
      {"export PATH=$PWD/build/ui:$PATH", false},
      {"python3 -c 'print(1)'", false},
  };
  // The part is streamed so a failure names the case.
  for (const auto& [part, skipped] : cases) EXPECT_EQ(!korvel::docs::SkipReason(part).empty(), skipped) << part;
}

// Copies `from` into `to`, leaving out npm's installs.
void CopyTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (auto entry = fs::recursive_directory_iterator(from); entry != fs::recursive_directory_iterator(); ++entry) {
    if (entry->path().filename() == "node_modules") {
      // Stops the iterator from entering node_modules; the continue also keeps that folder itself
      // from being created.
      entry.disable_recursion_pending();
      continue;
    }
    // The path relative to `from` keeps the same layout under `to`.
    const fs::path target = to / fs::relative(entry->path(), from);
    if (entry->is_directory()) fs::create_directories(target);
    else fs::copy_file(entry->path(), target);
  }
}

// A scratch folder as the pages assume it: the samples at its top, examples/, build/ui/korvel, and
// bin/korvel for PATH. `korvel view` opens a window: offscreen, it passes when still open after 2 s.
void PrepareScratch(const fs::path& scratch) {
  const fs::path source = KORVEL_SOURCE_DIR;
  // The sample profiles go flat at the top, so page commands can name them without a folder.
  for (const auto& entry : fs::directory_iterator(source / "examples/profiles"))
    if (entry.path().extension() == ".korvel") fs::copy_file(entry.path(), scratch / entry.path().filename());
  CopyTree(source / "examples", scratch / "examples");
  fs::create_directories(scratch / "bin");
  fs::create_directories(scratch / "build/ui");
  fs::create_directories(scratch / "home");
  // Owner-only, with replace, because the same folder is handed over as XDG_RUNTIME_DIR, whose
  // permissions Qt checks to be 0700.
  fs::permissions(scratch / "home", fs::perms::owner_all, fs::perm_options::replace);
  // For `view`, timeout stops the program after 2 s and reports 124; that status means it was
  // still open and counts as success, and any other status passes through. Every other subcommand
  // execs the binary directly.
  std::ofstream(scratch / "bin/korvel") << "#!/bin/sh\n"
                                           "if [ \"$1\" = view ]; then\n"
                                           "  timeout 2 '" KORVEL_BINARY "' \"$@\"; status=$?\n"
                                           "  [ $status -eq 124 ] && exit 0\n"
                                           "  exit $status\n"
                                           "fi\n"
                                           "exec '" KORVEL_BINARY "' \"$@\"\n";
  // Replacing the permissions with owner_all makes the wrapper executable.
  fs::permissions(scratch / "bin/korvel", fs::perms::owner_all);
  // A symlink, so `build/ui/korvel` on a page runs the same wrapper as `korvel` on PATH.
  fs::create_symlink(scratch / "bin/korvel", scratch / "build/ui/korvel");
}

struct Page {
  const char* File;
  int LeastRun;  // the commands the page has at least, so a reader that finds none fails
  friend void PrintTo(const Page& page, std::ostream* out) { *out << page.File; }
};

class DocsCommandTest : public testing::TestWithParam<Page> {};

TEST_P(DocsCommandTest, EveryCommandRunsAsWritten) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const fs::path scratch = temp.path().toStdString();
  PrepareScratch(scratch);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Prepended, so the wrapper wins over any `korvel` installed elsewhere on PATH.
  environment.insert(QStringLiteral("PATH"), QString::fromStdString((scratch / "bin").string()) + QLatin1Char(':') +
                                                 environment.value(QStringLiteral("PATH")));
  // HOME points into the scratch folder, so whatever the program writes under it stays inside the
  // temporary directory.
  environment.insert(QStringLiteral("HOME"), QString::fromStdString((scratch / "home").string()));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((scratch / "home").string()));
  // Offscreen lets `korvel view` open its window with no display.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

  int ran = 0;
  const std::string page = korvel::docs::ReadFile(fs::path(KORVEL_SOURCE_DIR) / GetParam().File);
  // Each command gets its own bash in the same folder: files carry over to later commands, but a
  // `cd` or `export` does not.
  for (const std::string& command : PageCommands(page)) {
    const std::vector<CommandPart> parts = CommandParts(command);
    bool runs = false;
    for (const CommandPart& part : parts) {
      if (!part.SkipReason.empty()) std::cout << "skipped  " << part.Text << "  (" << part.SkipReason << ")\n";
      // A command runs if any part can; one whose parts are all skipped is neither run nor counted
      // in `ran`.
      runs |= part.SkipReason.empty();
    }
    if (!runs) continue;
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(temp.path());
    // Merged channels put stdout and stderr into the one output shown on failure.
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"), QString::fromStdString(korvel::docs::RunnableScript(parts))});
    // Two minutes per command; on timeout finished is false and the command fails with " (timed
    // out)".
    const bool finished = shell.waitForFinished(120000);
    const std::string output = shell.readAll().toStdString();
    const bool ok = finished && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
    std::cout << (ok ? "ran      " : "FAILED   ") << command << "\n";
    EXPECT_TRUE(ok) << command << "\nexit " << shell.exitCode() << (finished ? "" : " (timed out)") << ":\n"
                    << output;
    ++ran;
  }
  EXPECT_GE(ran, GetParam().LeastRun) << GetParam().File << ": fewer commands found than it shows";
}

// The second number of each Page is the LeastRun floor checked after the loop.
INSTANTIATE_TEST_SUITE_P(Pages, DocsCommandTest,
                         testing::Values(Page{"README.md", 15}, Page{"docs/position-map.md", 2}, Page{"docs/godot.md", 2},
                                         Page{"docs/animation.md", 2}),
                         [](const testing::TestParamInfo<Page>& page) {
                           const std::string file = page.param.File;
                           // Gives each instance a readable test name; any file not listed here
                           // falls to "PositionMap".
                           return file == "README.md"            ? "Readme"
                                  : file == "docs/godot.md"     ? "Godot"
                                  : file == "docs/animation.md" ? "Animation"
                                                                : "PositionMap";
                         });

}  // namespace
