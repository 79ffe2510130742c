#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::sdl {

// 8-bit RGBA pixels, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Out-of-range reads answer transparent black.
    uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA
};

// PNG bytes: filtered rows, deflated with fixed Huffman codes (small enough for flat-coloured frames).
std::vector<uint8_t> encodePng(const Image& image);
// Writes through a temporary file and a rename; false with `error` naming the file.
bool writePng(const std::filesystem::path& file, const Image& image, std::string& error);
// Reads back what encodePng writes (stored and fixed-code blocks only): for tests and tools.
bool decodePng(const std::vector<uint8_t>& bytes, Image& out, std::string& error);

}  // namespace engine::sdl
