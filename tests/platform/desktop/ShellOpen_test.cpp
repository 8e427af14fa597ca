#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/desktop/DesktopServices.h"
#include "support/ScopedServices.h"

namespace quillora {
namespace {

class ShellOpenTest : public ::testing::Test {
 protected:
  RecordingShell shell_;
  testing::ScopedServices services_{{.shell = &shell_}};
};

TEST_F(ShellOpenTest, TargetReachesTheShellTrimmedAndCut) {
  struct Case {
    std::string target;
    std::string expected;
  };
  const std::string long300(300, 'a');
  const std::string blanksAtCut = std::string(250, 'b') + std::string(10, ' ') + "tail";
  const Case cases[] = {
      {"https://example.org/notes   ", "https://example.org/notes"},
      {"mailto:me@example.org?subject=Lunch", "mailto:me@example.org?subject=Lunch"},
      {long300, std::string(255, 'a')},
      {long300 + "     ", std::string(255, 'a')},
      // Cut inside a run of blanks: the blanks never reach the shell either.
      {blanksAtCut, std::string(250, 'b')},
      {"   ", ""},
  };
  for (const Case& c : cases) ShellOpen(0, c.target);
  auto opened = shell_.Opened();
  ASSERT_EQ(opened.size(), std::size(cases));
  for (std::size_t i = 0; i < opened.size(); ++i) EXPECT_EQ(opened[i], cases[i].expected) << "case " << i;
}

// Address and subject reach the mail program as one field each: nothing in
// them can end the field, start another one or add a header.
TEST(MailtoTargetTest, EncodesAddressAndSubject) {
  struct Case {
    std::string address;
    std::optional<std::string> subject;
    std::string expected;
  };
  const std::string euros(60, '\x80');  // nine characters each once encoded
  std::string fittingEuros;
  for (int i = 0; i < 25; ++i) fittingEuros += "%E2%82%AC";  // 30 + 25 * 9 = 255
  const Case cases[] = {
      {"ann@example.com  ", "Buy milk now  ", "mailto:ann@example.com?subject=Buy%20milk%20now"},
      {"ann@example.com", std::nullopt, "mailto:ann@example.com"},
      {"", "Blank address", "mailto:?subject=Blank%20address"},
      {"bo@example.com", "", "mailto:bo@example.com?subject="},
      {"bo@example.com", "Q&A #1 50%", "mailto:bo@example.com?subject=Q%26A%20%231%2050%25"},
      {"bo@example.com", "x&body=y&cc=eve@example.com", "mailto:bo@example.com?subject=x%26body%3Dy%26cc%3Deve%40example.com"},
      {"bo@example.com?cc=eve@example.com&body=hi", "Hi",
       "mailto:bo@example.com%3Fcc%3Deve@example.com%26body%3Dhi?subject=Hi"},
      {"a+b@example.com, c@example.com", "caf\xE9 \x80", "mailto:a%2Bb@example.com,%20c@example.com?subject=caf%C3%A9%20%E2%82%AC"},
      // Too long for the shell: whole characters go from the subject's end.
      {"bo@example.com", euros,
       "mailto:bo@example.com?subject=" + fittingEuros},
  };
  for (const Case& c : cases) {
    const std::string target = c.subject ? MailtoTarget(c.address, std::string_view(*c.subject)) : MailtoTarget(c.address);
    EXPECT_EQ(target, c.expected) << c.address;
    EXPECT_LE(target.size(), kShellTargetLimit);
  }
}

TEST(FullDragSettingTest, TheDesktopSettingReadsOffAndIsNeverWritten) {
  DesktopFullDragSetting setting;
  std::int32_t value = 5;
  EXPECT_TRUE(setting.Read(value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(setting.Write(1));
}

}  // namespace
}  // namespace quillora
