/*
 * Checks the picture's size, packs its colours without alpha and hands them to stb_image_write,
 * whose code is compiled here because of this define; a second source defining it would clash at
 * link time.
 */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "platform/render/PngWriter.h"

#include <stb/stb_image_write.h>

namespace platform {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      std::string& error) {
    // The cast widens the product before it can overflow int. Surplus bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "no picture to write";
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace platform
