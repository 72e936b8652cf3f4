#pragma once
// Reads a text file a player or a tool hands the program (touch scripts, recordings) through a
// size cap, so a pipe works and a huge file or a device cannot fill memory.
#include <cstddef>
#include <string>

namespace platform {

// The whole file into text. False with an error naming the path when it cannot be read, is a
// directory (`what` says what it should have been: "a recording") or holds more than maxBytes.
bool ReadBoundedFile(const std::string& path, size_t maxBytes, const char* what, std::string& text,
                     std::string& error);

}  // namespace platform
