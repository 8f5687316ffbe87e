#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Painted pictures kept in the data folder between runs, so a picture is painted once per version
// of the game rather than at every start. One file per picture, "cache/pictures/<hex>.px", named by
// a hash of the picture's key (the painter and every input it paints from, and the size). The file
// holds a header (magic, format, the game version, the full key, width, height, a checksum of the
// pixels) and the pixels. An entry that is missing, damaged, of another size or key, or written by
// another version of the game reads as absent; the caller paints the picture and stores it again.
//
// Load and Store log nothing and may run on a painter's worker thread (DataFolder's file operations
// keep no state of their own). Both do nothing while the data folder is not set.
class PictureCache {
public:
    static constexpr const char* kFolder = "cache/pictures";
    // Larger pictures are not kept (they would not be painted either; see the factories' limits).
    static constexpr uint64_t kMaxPixels = uint64_t{4096} * 4096;

    // The data file that keeps the picture with this key.
    static std::string FileName(std::string_view key);

    // The pixels kept for `key` by this `version` at this size; false (and `pixels` emptied) when
    // there is no good entry.
    static bool Load(std::string_view key, std::string_view version, int width, int height,
                     std::vector<uint32_t>& pixels);
    // Writes the entry (replacing any old one). False when it could not be written.
    static bool Store(std::string_view key, std::string_view version, int width, int height,
                      const std::vector<uint32_t>& pixels);

    // The 64-bit FNV-1a hash of the bytes that names a key's file.
    static uint64_t Hash(const void* data, size_t size, uint64_t seed = 0xcbf29ce484222325ull);
};

}  // namespace engine
