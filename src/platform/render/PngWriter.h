#pragma once
// Writes a picture as PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class PngWriter {
  public:
    // rgba: width × height pixels, rows top first. The alpha channel is dropped: screenshots are
    // opaque. False with a message when the file cannot be written.
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      std::string& error);
};

}  // namespace platform
