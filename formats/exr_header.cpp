#include "formats/exr_header.h"

#include <array>
#include <cstring>
#include <string_view>

namespace korvel {
namespace {

constexpr std::array<unsigned char, 4> kMagic{0x76, 0x2f, 0x31, 0x01};
constexpr uint32_t kMultiPart = 0x1000;
// Names are at most 255 bytes with the long-names flag, 31 without.
constexpr uint64_t kLongestName = 256;

std::string Damaged(const std::string& why) { return "the EXR cannot be read: " + why; }

// OpenEXR reads a value of these types by its type, whatever the size field says, so a size that
// disagrees would leave the walk and OpenEXR reading different bytes as the next attribute.
struct FixedType {
  std::string_view Name;
  uint32_t Bytes;
};
constexpr std::array kFixedTypes{
    FixedType{"box2i", 16},  FixedType{"box2f", 16},   FixedType{"chromaticities", 32}, FixedType{"compression", 1},
    FixedType{"double", 8},  FixedType{"envmap", 1},   FixedType{"float", 4},           FixedType{"int", 4},
    FixedType{"keycode", 28}, FixedType{"lineOrder", 1}, FixedType{"m33f", 36},         FixedType{"m44f", 64},
    FixedType{"m33d", 72},   FixedType{"m44d", 128},   FixedType{"rational", 8},        FixedType{"tiledesc", 9},
    FixedType{"timecode", 8}, FixedType{"v2i", 8},     FixedType{"v2f", 8},             FixedType{"v2d", 16},
    FixedType{"v3i", 12},    FixedType{"v3f", 12},     FixedType{"v3d", 24},            FixedType{"deepImageState", 1},
};

std::optional<uint32_t> FixedSize(const std::string& type) {
  for (const FixedType& fixed : kFixedTypes)
    if (fixed.Name == type) return fixed.Bytes;
  return std::nullopt;
}

class HeaderWalk {
 public:
  HeaderWalk(uint64_t size, const ByteSource& read) : size_(size), read_(read) {}

  std::optional<uint32_t> Le32() {
    std::array<char, 4> bytes{};
    if (size_ - at_ < bytes.size() || !read_(at_, bytes)) return std::nullopt;
    at_ += bytes.size();
    uint32_t value = 0;
    for (size_t k = 0; k < bytes.size(); ++k) value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
    return value;
  }

  // A zero-terminated name; nothing when the input ends first or it runs too long.
  std::optional<std::string> Name() {
    std::string name;
    char c = 0;
    while (at_ < size_ && name.size() < kLongestName && read_(at_, std::span(&c, 1))) {
      ++at_;
      if (c == '\0') return name;
      name += c;
    }
    return std::nullopt;
  }

  uint64_t Left() const { return size_ - at_; }
  uint64_t At() const { return at_; }
  void Seek(uint64_t at) { at_ = at; }
  void Skip(uint64_t bytes) { at_ += bytes; }

 private:
  uint64_t size_;
  const ByteSource& read_;
  uint64_t at_ = 0;
};

// A preview is its width and height, then 4 bytes a pixel: OpenEXR allocates the pixels from the two.
std::optional<std::string> PreviewProblem(HeaderWalk& walk, uint32_t bytes) {
  const uint64_t start = walk.At();
  const std::optional<uint32_t> width = walk.Le32();
  const std::optional<uint32_t> height = walk.Le32();
  walk.Seek(start);
  if (!width || !height || bytes < 8 || uint64_t{*width} * *height * 4 != bytes - 8)
    return Damaged("a preview picture that does not fit its attribute");
  return std::nullopt;
}

// Channels, each a name and 16 bytes, up to an empty name: OpenEXR reads up to that name whatever the
// size field says, so the list must end exactly where the attribute does.
std::optional<std::string> ChannelsProblem(HeaderWalk& walk, uint32_t bytes) {
  const uint64_t start = walk.At();
  std::optional<std::string> problem = Damaged("a channel list that does not fill its attribute");
  for (std::optional<std::string> name; (name = walk.Name()) && walk.At() - start <= bytes;) {
    if (name->empty()) {
      if (walk.At() - start == bytes) problem.reset();
      break;
    }
    walk.Skip(16);
  }
  walk.Seek(start);
  return problem;
}

// Strings, each its length and its bytes: OpenEXR allocates each length before reading it.
std::optional<std::string> StringsProblem(HeaderWalk& walk, uint32_t bytes) {
  const uint64_t start = walk.At();
  uint64_t read = 0;
  while (read < bytes) {
    const std::optional<uint32_t> length = walk.Le32();
    if (!length || static_cast<int32_t>(*length) < 0 || uint64_t{*length} > bytes - read - 4) {
      walk.Seek(start);
      return Damaged("a string longer than its attribute");
    }
    walk.Skip(*length);
    read += 4 + uint64_t{*length};
  }
  walk.Seek(start);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ExrHeaderProblem(uint64_t size, const ByteSource& read) {
  std::array<char, 4> magic{};
  if (size < magic.size() || !read(0, magic) || std::memcmp(magic.data(), kMagic.data(), magic.size()) != 0)
    return std::nullopt;
  HeaderWalk walk(size, read);
  walk.Skip(magic.size());
  const std::optional<uint32_t> version = walk.Le32();
  if (!version) return Damaged("it ends inside its header");
  const bool multiPart = (*version & kMultiPart) != 0;
  // A multi-part file has a header per part and ends the list with an empty one.
  for (bool firstAttribute = true;;) {
    const std::optional<std::string> name = walk.Name();
    if (!name) return Damaged("it ends inside its header");
    if (name->empty()) {
      if (!multiPart || firstAttribute) return std::nullopt;
      firstAttribute = true;
      continue;
    }
    firstAttribute = false;
    const std::optional<std::string> type = walk.Name();
    const std::optional<uint32_t> bytes = walk.Le32();
    if (!type || !bytes) return Damaged("it ends inside its header");
    const auto claimed = static_cast<int32_t>(*bytes);
    if (claimed < 0 || static_cast<uint64_t>(claimed) > walk.Left())
      return Damaged("an attribute claims " + std::to_string(claimed) + " bytes, more than the " + std::to_string(size) +
                     " of the file");
    if (const std::optional<uint32_t> fixed = FixedSize(*type); fixed && *fixed != *bytes)
      return Damaged("a " + *type + " attribute of " + std::to_string(claimed) + " bytes");
    if (std::optional<std::string> problem = *type == "preview"        ? PreviewProblem(walk, *bytes)
                                             : *type == "stringvector" ? StringsProblem(walk, *bytes)
                                             : *type == "chlist"       ? ChannelsProblem(walk, *bytes)
                                                                       : std::nullopt)
      return problem;
    if (*name == "chunkCount" && *type == "int") {
      const std::optional<uint32_t> chunks = walk.Le32();
      // Each chunk has an 8-byte entry in the offset table that follows the headers.
      if (!chunks || static_cast<int32_t>(*chunks) < 0 || uint64_t{*chunks} * 8 > size)
        return Damaged("its chunk table claims more bytes than the " + std::to_string(size) + " of the file");
      continue;
    }
    walk.Skip(static_cast<uint64_t>(claimed));
  }
}

std::optional<std::string> ExrHeaderProblem(std::span<const char> bytes) {
  return ExrHeaderProblem(bytes.size(), [bytes](uint64_t offset, std::span<char> out) {
    if (offset > bytes.size() || out.size() > bytes.size() - offset) return false;
    std::memcpy(out.data(), bytes.data() + offset, out.size());
    return true;
  });
}

}  // namespace korvel
