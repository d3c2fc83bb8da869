#include "formats/exr_header.h"

#include <array>
#include <cstring>

namespace korvel {
namespace {

constexpr std::array<unsigned char, 4> kMagic{0x76, 0x2f, 0x31, 0x01};
constexpr uint32_t kMultiPart = 0x1000;
// Names are at most 255 bytes with the long-names flag, 31 without.
constexpr uint64_t kLongestName = 256;

std::string Damaged(const std::string& why) { return "the EXR cannot be read: " + why; }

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
  void Skip(uint64_t bytes) { at_ += bytes; }

 private:
  uint64_t size_;
  const ByteSource& read_;
  uint64_t at_ = 0;
};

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
    if (*name == "chunkCount" && *type == "int" && claimed == 4) {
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
