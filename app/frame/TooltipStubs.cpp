// Stand-in of the frame's tooltip until the frame exists: the text shown is kept.
#include <string>

#include "app/frame/MainFrame.h"

namespace {
std::string g_text;
bool g_shown = false;
}  // namespace

void ShowFrameTooltip(const char* text) {
  g_text = text != nullptr ? text : "";
  g_shown = true;
}
void CloseFrameTooltip() { g_shown = false; }
const char* FrameTooltipText() { return g_shown ? g_text.c_str() : nullptr; }
