#pragma once

#include <cstdint>

namespace cw::ui {

// Modifier bits of key and pointer events.
namespace modifier {
constexpr int32_t kShift = 1;
constexpr int32_t kControl = 2;
constexpr int32_t kAlt = 4;
constexpr int32_t kCommand = 8;
}  // namespace modifier

// The toolkit's key codes: the Windows virtual-key numbers, which every platform maps to.
namespace key {
constexpr int32_t kBackspace = 8;
constexpr int32_t kTab = 9;
constexpr int32_t kEnter = 13;
constexpr int32_t kShift = 16;
constexpr int32_t kControl = 17;
constexpr int32_t kAlt = 18;
constexpr int32_t kPause = 19;
constexpr int32_t kEscape = 27;
constexpr int32_t kSpace = 32;
constexpr int32_t kPageUp = 33;
constexpr int32_t kPageDown = 34;
constexpr int32_t kEnd = 35;
constexpr int32_t kHome = 36;
constexpr int32_t kLeft = 37;
constexpr int32_t kUp = 38;
constexpr int32_t kRight = 39;
constexpr int32_t kDown = 40;
constexpr int32_t kInsert = 45;
constexpr int32_t kDelete = 46;
constexpr int32_t k0 = 48;  // '0'..'9' are 48..57
constexpr int32_t kA = 65;  // 'A'..'Z' are 65..90
constexpr int32_t kNumpad0 = 96;  // numeric keypad 0..9 are 96..105
constexpr int32_t kMultiply = 106;
constexpr int32_t kAdd = 107;
constexpr int32_t kSeparator = 108;
constexpr int32_t kSubtract = 109;
constexpr int32_t kDecimal = 110;
constexpr int32_t kDivide = 111;
constexpr int32_t kClear = 12;  // the keypad's centre key without Num Lock
constexpr int32_t kF1 = 112;  // F1..F24 are 112..135
constexpr int32_t kLeftShift = 160;
constexpr int32_t kRightShift = 161;
constexpr int32_t kLeftControl = 162;
constexpr int32_t kRightControl = 163;
constexpr int32_t kPlus = 187;
constexpr int32_t kComma = 188;
constexpr int32_t kMinus = 189;
constexpr int32_t kPeriod = 190;

constexpr int32_t letter(char c) { return kA + (c - 'A'); }
constexpr int32_t digit(int d) { return k0 + d; }
constexpr int32_t function(int n) { return kF1 + n - 1; }
}  // namespace key

}  // namespace cw::ui
