#pragma once
// A look at an EXR's header before OpenEXR reads it: OpenEXR allocates what an attribute's size field
// claims before it finds that the input ends, so a damaged header of a few bytes could ask for gigabytes.
// Standard library only.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace korvel {

// Copies out.size() bytes at offset into out; false when the source cannot.
using ByteSource = std::function<bool(uint64_t offset, std::span<char> out)>;

// Why the header of an input of size bytes is refused ("the EXR cannot be read: …"): an attribute, a
// preview, a string or the chunk table a multi-part file announces claims more bytes than there are; a
// typed value's size is not its type's, or a channel list does not end where its attribute does (OpenEXR
// would read on by the value's own rule); or the header ends early. Nothing for a header whose every
// claim fits, or for bytes that are no EXR (OpenEXR says so).
std::optional<std::string> ExrHeaderProblem(uint64_t size, const ByteSource& read);

std::optional<std::string> ExrHeaderProblem(std::span<const char> bytes);

}  // namespace korvel
