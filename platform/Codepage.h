// Text conversion between the desktop's UTF-8 and the game's code page 949.
#pragma once
#include <string>

// Characters that code page 949 cannot hold are left out.
std::string Utf8ToCp949(const std::string& utf8);
// Bytes that name no character become U+FFFD (one for a lead and trail pair, one for a lone lead).
std::string Cp949ToUtf8(const std::string& cp949);
