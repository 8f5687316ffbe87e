#include "engine/paint/PictureCache.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <span>

#include "engine/files/DataFolder.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'K', 'F', 'P', 'X'};
constexpr uint32_t kFormat = 1;
// Keys and versions longer than this are not ours; a header that claims more is damaged.
constexpr uint32_t kMaxText = 1u << 16;

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xffu);
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xffu);
}
void PutText(std::string& out, std::string_view text) {
    PutU32(out, static_cast<uint32_t>(text.size()));
    out.append(text);
}

// Reads little-endian fields from the front of a file's bytes; any read past the end fails.
struct Reader {
    std::string_view bytes;
    bool ok = true;

    std::string_view Take(size_t n) {
        if (!ok || bytes.size() < n) {
            ok = false;
            return {};
        }
        std::string_view part = bytes.substr(0, n);
        bytes.remove_prefix(n);
        return part;
    }
    uint64_t Number(int size) {
        const std::string_view part = Take(static_cast<size_t>(size));
        uint64_t v = 0;
        for (size_t i = 0; i < part.size(); ++i)
            v |= uint64_t(static_cast<unsigned char>(part[i])) << (8 * i);
        return v;
    }
    std::string_view Text() {
        const uint64_t n = Number(4);
        if (n > kMaxText) ok = false;
        return Take(static_cast<size_t>(n));
    }
};

// FNV-1a over 64-bit words (a trailing part word padded with zeros): every step is a bijection of
// the running value, so a change in any one word always changes the sum, at a byte-wise hash's
// eighth of the cost.
uint64_t Checksum(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t h = 0xcbf29ce484222325ull ^ size;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 0x100000001b3ull;
    }
    if (i < size) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, size - i);
        h = (h ^ word) * 0x100000001b3ull;
    }
    return h;
}

bool Usable(int width, int height) {
    return !DataFolder::root().empty() && width > 0 && height > 0 &&
           uint64_t(width) * uint64_t(height) <= PictureCache::kMaxPixels;
}

}  // namespace

uint64_t PictureCache::Hash(const void* data, size_t size, uint64_t seed) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t h = seed;
    for (size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string PictureCache::FileName(std::string_view key) {
    return fmt::format("{}/{:016x}.px", kFolder, Hash(key.data(), key.size()));
}

bool PictureCache::Load(std::string_view key, std::string_view version, int width, int height,
                        std::vector<uint32_t>& pixels) {
    pixels.clear();
    if (!Usable(width, height) || version.size() > kMaxText || key.size() > kMaxText) return false;
    // The header this entry must have, and the pixels read straight into their own buffer: a
    // picture costs no second copy of itself on the way in.
    const size_t headerBytes = sizeof kMagic + 4 + 4 + version.size() + 4 + key.size() + 4 + 4 + 8;
    std::string header(headerBytes, '\0');
    pixels.resize(size_t(width) * size_t(height));
    const std::span<char> parts[] = {
        std::span<char>(header),
        std::span<char>(reinterpret_cast<char*>(pixels.data()), pixels.size() * sizeof(uint32_t))};
    if (!DataFolder::ReadExactly(FileName(key), parts)) {
        std::vector<uint32_t>().swap(pixels);
        return false;
    }

    Reader in{header};
    const std::string_view magic = in.Take(sizeof kMagic);
    const uint64_t format = in.Number(4);
    const std::string_view storedVersion = in.Text();
    const std::string_view storedKey = in.Text();
    const uint64_t storedWidth = in.Number(4);
    const uint64_t storedHeight = in.Number(4);
    const uint64_t checksum = in.Number(8);
    // Stored little-endian, as the texture's packed words are on the machines we run on.
    static_assert(std::endian::native == std::endian::little, "cache files hold little-endian pixels");
    if (!in.ok || !in.bytes.empty() || magic != std::string_view(kMagic, sizeof kMagic) ||
        format != kFormat || storedVersion != version || storedKey != key || storedWidth != uint64_t(width) ||
        storedHeight != uint64_t(height) ||
        Checksum(pixels.data(), pixels.size() * sizeof(uint32_t)) != checksum) {
        std::vector<uint32_t>().swap(pixels);
        return false;
    }
    return true;
}

bool PictureCache::Store(std::string_view key, std::string_view version, int width, int height,
                         const std::vector<uint32_t>& pixels) {
    if (!Usable(width, height) || pixels.size() != size_t(width) * size_t(height)) return false;
    const size_t pixelBytes = pixels.size() * 4;
    std::string bytes;
    bytes.reserve(64 + version.size() + key.size() + pixelBytes);
    bytes.append(kMagic, sizeof kMagic);
    PutU32(bytes, kFormat);
    PutText(bytes, version);
    PutText(bytes, key);
    PutU32(bytes, static_cast<uint32_t>(width));
    PutU32(bytes, static_cast<uint32_t>(height));
    PutU64(bytes, Checksum(pixels.data(), pixelBytes));
    bytes.append(reinterpret_cast<const char*>(pixels.data()), pixelBytes);
    std::string reason;
    return DataFolder::WriteText(FileName(key), bytes, &reason);
}

}  // namespace engine
