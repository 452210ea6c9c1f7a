// Literals for the escaper's test: tools/escape949 must write this file's narrow literals as
// escapes that gcc builds to the same object as the original with -fexec-charset=CP949.
#include <cstddef>

// Comments keep their text: "한" '가' don't.
const char* const kPlain = "그럼..";
const char* const kDigitAfter = "가1A" "나" "\x41다";  // a digit or hex letter after the text
const char kMultiChar[] = {'가' >> 8, '가' & 0xFF, 'a'};
const int kSeparated = 1'000'000;
const char* const kQuote = "\"한\" and \\";
const char8_t* const kUtf8 = u8"한";
const wchar_t* const kWide = L"한";
const char* const kRaw = R"(plain (ASCII) "raw")";
/* 'a block comment "with quotes */
const std::size_t kSizes[] = {sizeof "한국", sizeof kPlain};
