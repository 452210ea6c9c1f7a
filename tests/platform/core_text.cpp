// Text from the desktop's input method into code page 949.
#include <gtest/gtest.h>

#include "platform/Codepage.h"

namespace {

TEST(Cp949Test, Utf8BecomesCodePage949AndWhatItCannotHoldIsLeftOut) {
  struct Case {
    const char* utf8;
    std::string cp949;
  };
  const Case cases[] = {
      {"", ""},
      {"abc 12", "abc 12"},
      {"\xEA\xB0\x80", "\xB0\xA1"},                  // 가
      {"\xED\x95\x9C\xEA\xB8\x80", "\xC7\xD1\xB1\xDB"},  // 한글
      {"\xEB\x98\xA0", "\x8C\x63"},                  // 똠, a syllable of the extended range
      {"a\xF0\x9F\x98\x80" "b", "ab"},               // an emoji has no code page 949 form
      {"x\xFF" "y", "xy"},                           // a broken byte is dropped
      {"\xEA\xB0", ""},                              // a character cut off at the end
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp949(c.utf8), c.cp949) << c.utf8;
}

}  // namespace
