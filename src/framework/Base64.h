#pragma once
#include <string>
#include <string_view>

class Base64 {
  public:
    static std::string Encode(std::string_view bytes);
    // Standard alphabet with padding; whitespace is skipped. False on anything else.
    static bool TryDecode(std::string_view text, std::string& out);
};
