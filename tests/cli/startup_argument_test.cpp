// What `korvel WORD` does with a word that names nothing there: a file's name opens the editor, which
// says why it cannot be read; anything else is taken for a mistyped subcommand.
#include <gtest/gtest.h>

#include "cli/command_line.h"

namespace korvel {
namespace {

TEST(StartupArgumentTest, AFolderOrAnExtensionNamesAFile) {
  const std::pair<const char*, bool> cases[] = {
      {"missing.korvel", true}, {"vase.bmp", true},  {"old/vase", true},  {"./textur", true},
      {"/tmp/vase", true},      {".korvel", true},   {"my vase.txt", true}, {"v.1.korvel", true},
      {"textur", false},        {"mesh2", false},    {"vase.", false},    {"Texture", false},
  };
  for (const auto& [argument, file] : cases) EXPECT_EQ(NamesAFile(QString::fromUtf8(argument)), file) << argument;
}

}  // namespace
}  // namespace korvel
