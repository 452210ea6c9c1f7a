// A 5 × 7 block font of the digits and the capitals the generated pictures write, for drawing
// large letters into 8-bit and 24-bit pictures.
#pragma once
#include <functional>
#include <string>

// Calls plot(x, y) for every pixel of the text drawn at (left, top) with square dots of the
// given size; a character the font lacks leaves its place empty. Answers the text's width.
int DrawBlockText(const std::string& text, int left, int top, int dot, const std::function<void(int, int)>& plot);
int BlockTextWidth(const std::string& text, int dot);
