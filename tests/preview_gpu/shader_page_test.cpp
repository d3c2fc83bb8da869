// The position-map page shows every shader file verbatim, so the code a reader copies is the code that
// CI compiles and the preview runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "tests/docs/code_blocks.h"

namespace {

using korvel::docs::ReadFile;

// The glsl blocks of the page's "Shaders" section, by the file named in the heading above each
// ("### `preview/shaders/NAME`"); a block under no such heading is filed under "".
std::map<std::string, std::string> ShownShaders(const std::string& page) {
  constexpr std::string_view kShaderDir = "preview/shaders/";
  std::map<std::string, std::string> shown;
  std::string previousHeading;
  for (const korvel::docs::CodeBlock& block : korvel::docs::SectionCodeBlocks(page, "Shaders")) {
    if (block.Language != "glsl") continue;
    // A heading names one block: a second one under it is a stray.
    const bool named = block.Heading.starts_with(kShaderDir) && block.Heading != previousHeading;
    shown[named ? block.Heading.substr(kShaderDir.size()) : ""] = block.Text;
    previousHeading = block.Heading;
  }
  return shown;
}

std::map<std::string, std::string> ShaderFiles() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(KORVEL_SHADER_DIR))
    files[entry.path().filename().string()] = ReadFile(entry.path());
  return files;
}

TEST(ShaderPageTest, ShowsEveryShaderFileVerbatim) {
  const std::map<std::string, std::string> shown = ShownShaders(ReadFile(KORVEL_POSITION_MAP_PAGE));
  const std::map<std::string, std::string> files = ShaderFiles();
  ASSERT_FALSE(files.empty());
  for (const auto& [name, source] : files) {
    const auto block = shown.find(name);
    ASSERT_NE(block, shown.end()) << "the Shaders section does not show " << name;
    EXPECT_EQ(block->second, source) << "the Shaders section's " << name << " differs from the file";
  }
}

TEST(ShaderPageTest, ShowsNoShaderCodeThatIsNotAFile) {
  const std::map<std::string, std::string> files = ShaderFiles();
  for (const auto& [name, block] : ShownShaders(ReadFile(KORVEL_POSITION_MAP_PAGE)))
    EXPECT_TRUE(files.contains(name)) << "the Shaders section shows code for \"" << name
                                      << "\", which is no file in preview/shaders";
}

TEST(ShaderPageTest, ReadsBlocksUnderTheirFileHeadings) {
  const std::string page =
      "## Formats\n```glsl\nnot a shader\n```\n"
      "## Shaders\nText.\n### `preview/shaders/a.vert`\nWhat it does.\n```glsl\nline 1\n\nline 3\n```\n"
      "```glsl\nstray\n```\n## The sidecar\n### `preview/shaders/b.frag`\n```glsl\nlater\n```\n";
  const std::map<std::string, std::string> expected{{"a.vert", "line 1\n\nline 3\n"}, {"", "stray\n"}};
  EXPECT_EQ(ShownShaders(page), expected);
}

}  // namespace
