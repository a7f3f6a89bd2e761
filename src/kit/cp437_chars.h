// The code page 437 characters the screens draw with, and the bytes that move the cursor. Every
// screen takes them from here, so a frame drawn by one screen joins the lines of another.
#pragma once

namespace lm {

// Double lines and their corners.
constexpr char DOUBLE_HORIZONTAL = static_cast<char>(205);
constexpr char DOUBLE_VERTICAL = static_cast<char>(186);
constexpr char DOUBLE_TOP_LEFT = static_cast<char>(201);
constexpr char DOUBLE_TOP_RIGHT = static_cast<char>(187);
constexpr char DOUBLE_BOTTOM_LEFT = static_cast<char>(200);
constexpr char DOUBLE_BOTTOM_RIGHT = static_cast<char>(188);

// Single lines.
constexpr char SINGLE_HORIZONTAL = static_cast<char>(196);
constexpr char SINGLE_VERTICAL = static_cast<char>(179);

// Joints, named by the line that runs through and the line that leaves it.
constexpr char SINGLE_VERTICAL_DOUBLE_LEFT = static_cast<char>(181);   // a caption's left end
constexpr char SINGLE_VERTICAL_DOUBLE_RIGHT = static_cast<char>(198);  // a caption's right end
constexpr char SINGLE_VERTICAL_RIGHT = static_cast<char>(195);
constexpr char DOUBLE_VERTICAL_SINGLE_RIGHT = static_cast<char>(199);
constexpr char DOUBLE_VERTICAL_SINGLE_LEFT = static_cast<char>(182);
constexpr char DOUBLE_VERTICAL_DOUBLE_RIGHT = static_cast<char>(204);
constexpr char DOUBLE_VERTICAL_DOUBLE_LEFT = static_cast<char>(185);
constexpr char DOUBLE_HORIZONTAL_SINGLE_UP = static_cast<char>(207);
constexpr char DOUBLE_HORIZONTAL_SINGLE_DOWN = static_cast<char>(209);
constexpr char SINGLE_DOWN_TEE = static_cast<char>(194);
constexpr char SINGLE_CROSS = static_cast<char>(197);

// Blocks: the shadows of the panels and the big letters of the title.
constexpr char LOWER_HALF_BLOCK = static_cast<char>(220);
constexpr char UPPER_HALF_BLOCK = static_cast<char>(223);
constexpr char FULL_BLOCK = static_cast<char>(219);

// Arrows.
constexpr char UP_ARROW = 24;
constexpr char DOWN_ARROW = 25;
constexpr char RIGHT_ARROW = 26;
constexpr char LEFT_ARROW = 27;

// Bytes that move the cursor without printing or scrolling.
constexpr char CURSOR_RIGHT = 28;
constexpr char CURSOR_LEFT = 29;
constexpr char CURSOR_UP = 30;
constexpr char CURSOR_DOWN = 31;

}  // namespace lm
