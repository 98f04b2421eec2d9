/*
 * Checks that reportInformation and reportWarning reach an installed sink with their level, and
 * that a null sink sends them to standard error as "warning: " plus the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Diagnostics.h"

using namespace cw::base;

namespace {
std::vector<std::u16string> seen;
void keep(DiagnosticLevel level, std::u16string_view message) {
    seen.push_back((level == DiagnosticLevel::warning ? u"W:" : u"I:") + std::u16string(message));
}
}  // namespace

TEST(Diagnostics, GoToTheInstalledSinkThenBackToStandardError) {
    setDiagnosticSink(keep);
    reportInformation(u"one");
    reportWarning(u"two");
    // Capture starts only after the sink is reset, so standard error holds just the third message.
    setDiagnosticSink(nullptr);
    testing::internal::CaptureStderr();
    reportWarning(u"three");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"I:one", u"W:two"}));
    EXPECT_EQ(err, "warning: three\n");
}
