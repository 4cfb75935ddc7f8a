#pragma once
// Alert texts laid out for a plain message box, which breaks lines only where the text does and
// grows its window to the longest line: bytes that are not UTF-8 become U+FFFD, lines wider than
// columns characters break at the last space (or at the width), and past maxLines lines the rest is
// left out after a line "…". What is sent back to the caller is never this text.

#include <cstddef>
#include <string>

std::string ShapeForMessageBox(const std::string& text, size_t columns, size_t maxLines);
