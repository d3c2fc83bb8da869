// The position-map page shows every shader file verbatim, so the code a reader copies is the code that
// CI compiles and the preview runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The glsl blocks of the page's "Shaders" section, by the file named in the heading above each
// ("### `preview/shaders/NAME`"); a block under no such heading is filed under "".
std::map<std::string, std::string> ShownShaders(const std::string& page) {
  std::map<std::string, std::string> shown;
  std::istringstream lines(page);
  std::string line, heading, block;
  bool inSection = false, inBlock = false;
  while (std::getline(lines, line)) {
    if (inBlock) {
      if (line == "```") {
        shown[heading] = block;
        inBlock = false;
        heading.clear();
      } else {
        block += line + "\n";
      }
    } else if (line.starts_with("## ")) {
      inSection = line == "## Shaders";
    } else if (inSection && line.starts_with("### `preview/shaders/") && line.ends_with("`")) {
      heading = line.substr(std::string("### `preview/shaders/").size());
      heading.pop_back();
    } else if (inSection && line == "```glsl") {
      inBlock = true;
      block.clear();
    }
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
