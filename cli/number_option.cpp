/*
 * Parses strictly decimal whole numbers and builds the one message every numeric option uses when
 * its text is out of range or not a number. AddWholeNumberOption validates each value before
 * writing it, so target is left untouched (nullopt unless set earlier) when the text is refused.
 */
#include "cli/number_option.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace korvel {

std::optional<long long> ParseWholeNumber(std::string_view text) {
  // At most 18 digits keeps every value below 10^18, under long long's limit, so from_chars cannot
  // overflow and its result goes unchecked.
  if (text.empty() || text.size() > 18) return std::nullopt;
  // Any sign, "x", "." or "e" fails here: "0x10", "-5" and "1e3" all return nothing.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
    return std::nullopt;
  long long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);  // base 10: "0512" is 512
  return value;
}

std::optional<std::string> WholeNumberProblem(std::string_view option, std::string_view text, int lowest, int highest) {
  const std::optional<long long> value = ParseWholeNumber(text);
  if (value && *value >= lowest && *value <= highest) return std::nullopt;
  return std::string(option) + " must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest) +
         ": got " + (text.empty() ? std::string("nothing") : std::string(text));
}

CLI::Option* AddWholeNumberOption(CLI::App& command, const std::string& name, std::optional<int>& target, int lowest,
                                  int highest, const std::string& help) {
  // name is copied because the reference parameter dies with this call; target is referenced and
  // must outlive parsing.
  const auto store = [&target, name, lowest, highest](const std::string& text) {
    if (const std::optional<std::string> problem = WholeNumberProblem(name, text, lowest, highest))
      throw CLI::ValidationError(*problem);
    // The value is within [lowest, highest], both ints, so the narrowing cast keeps it.
    target = static_cast<int>(*ParseWholeNumber(text));
  };
  return command.add_option_function<std::string>(name, store, help)->type_name("N");
}

}  // namespace korvel
