#pragma once
// Numeric options: decimal whole numbers only, one message form for every option.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace korvel {

// The decimal whole number the text is (leading zeros are decimal; no sign, hex, exponent or fraction),
// or nothing.
std::optional<long long> ParseWholeNumber(std::string_view text);

// "--rows must be a whole number from 2 to 4096: got 0x10", or nothing when text is such a number.
std::optional<std::string> WholeNumberProblem(std::string_view option, std::string_view text, int lowest, int highest);

// Adds option NAME taking a whole number from lowest to highest into target.
CLI::Option* AddWholeNumberOption(CLI::App& command, const std::string& name, std::optional<int>& target, int lowest,
                                  int highest, const std::string& help);

}  // namespace korvel
