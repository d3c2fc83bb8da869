#pragma once
// The fenced code blocks a section of a Markdown page shows, for the tests that hold the docs to the
// files they quote.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::docs {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct CodeBlock {
  std::string Heading;   // the file named by the last "### `FILE`" heading above it in the section, or ""
  std::string Language;  // after the opening fence: "glsl", "js", "sh" or ""
  std::string Text;
  friend bool operator==(const CodeBlock&, const CodeBlock&) = default;
};

// Every block of the section headed "## TITLE", in page order.
inline std::vector<CodeBlock> SectionCodeBlocks(const std::string& page, std::string_view title) {
  std::vector<CodeBlock> blocks;
  std::istringstream lines(page);
  std::string line, heading;
  bool inSection = false, inBlock = false;
  while (std::getline(lines, line)) {
    if (inBlock) {
      if (line == "```") inBlock = false;
      else blocks.back().Text += line + "\n";
    } else if (line.starts_with("## ")) {
      inSection = line.substr(3) == title;
      heading.clear();
    } else if (inSection && line.starts_with("### `") && line.ends_with("`")) {
      heading = line.substr(5, line.size() - 6);
    } else if (inSection && line.starts_with("```")) {
      inBlock = true;
      blocks.push_back({heading, line.substr(3), ""});
    }
  }
  return blocks;
}

}  // namespace korvel::docs
