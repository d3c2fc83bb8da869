#pragma once
// The shell commands a Markdown page tells its reader to type, in page order, each split at `&&` into the
// parts a test runs and the parts it cannot run (with the reason).

#include <array>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::docs {

// Every line of an indented code block and of a fenced `sh` block (a line ending in `\` joined to the
// next), and every inline code span that starts with `korvel ` or `build/ui/korvel `, in page order.
// Blocks in other languages are code to read, not to type.
inline std::vector<std::string> PageCommands(const std::string& page) {
  std::vector<std::string> commands;
  std::istringstream lines(page);
  std::string line, pending;
  bool inFence = false, fenceIsShell = false, previousBlank = true, inIndented = false;
  const auto add = [&](std::string text) {
    if (!pending.empty()) text = pending + text, pending.clear();
    if (text.ends_with("\\")) {
      pending = text.substr(0, text.size() - 1);
      return;
    }
    if (text.find_first_not_of(' ') != std::string::npos) commands.push_back(text.substr(text.find_first_not_of(' ')));
  };
  while (std::getline(lines, line)) {
    if (line.starts_with("```")) {
      inFence = !inFence;
      fenceIsShell = inFence && line.substr(3) == "sh";
    } else if (inFence) {
      if (fenceIsShell) add(line);
    } else if (line.starts_with("    ") && (previousBlank || inIndented)) {
      inIndented = true;
      add(line.substr(4));
    } else if (!line.empty()) {
      inIndented = false;
      for (size_t open = line.find('`'); open != std::string::npos; open = line.find('`', open)) {
        const size_t close = line.find('`', open + 1);
        if (close == std::string::npos) break;
        const std::string span = line.substr(open + 1, close - open - 1);
        if (span.starts_with("korvel ") || span.starts_with("build/ui/korvel ")) commands.push_back(span);
        open = close + 1;
      }
    }
    previousBlank = line.empty();
  }
  return commands;
}

// Calls visit(i) for each index of the text outside single or double quotes, until it returns false.
template <typename Visit>
void VisitUnquoted(const std::string& text, Visit visit) {
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (quote) {
      if (text[i] == quote) quote = 0;
    } else if (text[i] == '\'' || text[i] == '"') {
      quote = text[i];
    } else if (!visit(i)) {
      return;
    }
  }
}

// The command without a trailing `#` comment (a `#` that starts a word outside quotes).
inline std::string WithoutComment(const std::string& command) {
  size_t comment = std::string::npos;
  VisitUnquoted(command, [&](size_t i) {
    if (command[i] != '#' || (i > 0 && command[i - 1] != ' ')) return true;
    comment = i;
    return false;
  });
  if (comment == std::string::npos) return command;
  const size_t last = comment == 0 ? std::string::npos : command.find_last_not_of(' ', comment - 1);
  return last == std::string::npos ? std::string() : command.substr(0, last + 1);
}

struct CommandPart {
  std::string Text;
  std::string SkipReason;  // empty: the test runs it
  friend bool operator==(const CommandPart&, const CommandPart&) = default;
};

// Why a part of a command cannot run in a test, or "" when it can.
inline std::string SkipReason(const std::string& part) {
  struct Rule {
    const char* Pattern;
    const char* Reason;
  };
  static const std::array<Rule, 9> kRules{{
      {R"(^scripts/install-deps\b)", "installs Debian packages as root"},
      {R"(^make\b)", "builds the tree this test runs in"},
      {R"(^sudo\b)", "installs or removes the package system-wide"},
      {R"(^npm\b)", "fetches packages from the npm registry"},
      {R"(^python3 -m http\.server\b)", "serves until stopped"},
      {R"(^godot3\b)", "runs Godot, which needs a display (tests/godot runs the example)"},
      {R"(^(build/ui/)?korvel\b.*(\.\.\.|\b[A-Z]{2,}\b))", "a synopsis with placeholders, not a command"},
      {R"(^(build/ui/)?korvel [a-z]+( -[-a-z]+)*$)", "names a subcommand in the text, with no input"},
      {R"(^(build/ui/)?korvel [^ -][^ ]*[./])", "opens the editor's window"},
  }};
  for (const Rule& rule : kRules)
    if (std::regex_search(part, std::regex(rule.Pattern))) return rule.Reason;
  return "";
}

// The command split at `&&` outside quotes, its comment dropped.
inline std::vector<CommandPart> CommandParts(const std::string& command) {
  std::vector<CommandPart> parts;
  const std::string text = WithoutComment(command);
  size_t start = 0;
  const auto add = [&](size_t end) {
    const size_t first = text.find_first_not_of(' ', start);
    if (first == std::string::npos || first >= end) return;
    const std::string part = text.substr(first, text.find_last_not_of(' ', end - 1) - first + 1);
    parts.push_back({part, SkipReason(part)});
  };
  VisitUnquoted(text, [&](size_t i) {
    if (i >= start && text.compare(i, 2, "&&") == 0) {
      add(i);
      start = i + 2;
    }
    return true;
  });
  add(text.size());
  return parts;
}

// The command as the test runs it: the parts joined by `&&` again, each part it cannot run as `:`.
inline std::string RunnableScript(const std::vector<CommandPart>& parts) {
  std::string script;
  for (const CommandPart& part : parts) {
    if (!script.empty()) script += " && ";
    script += part.SkipReason.empty() ? part.Text : std::string(":");
  }
  return script;
}

}  // namespace korvel::docs
