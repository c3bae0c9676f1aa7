/*
 * Runs fetchSelection() against a clipboard owner with a scripted answer on a virtual X display,
 * and checks the outcome, the bytes and the time taken. Each test makes an OwnXDisplay first and
 * an XClipboardOwner on its name after that; an empty display name skips the rest of the test.
 */
#include "platform/xselection.h"
#include "support/xclipboardowner.h"

#include <gtest/gtest.h>

#include <atomic>

namespace pinloft {
namespace {

using namespace std::chrono_literals;
using test::OwnerAnswer;
using test::OwnXDisplay;
using test::XClipboardOwner;

// The quotient shifts the pattern every 251 bytes, so it does not repeat every 256: byte 0 is 0,
// but byte 256 is (1792 + 1) & 0xff = 1. A lost or swapped piece of the value therefore shows.
QByteArray photographLike(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

TEST(XSelection, TheOwnersAnswerIsTakenWholeOrInIncrementsAndItsFailuresAreTold)
{
    const OwnXDisplay display;
    if (display.name().isEmpty())
        GTEST_SKIP() << "no virtual display (Xvfb) here";
    using Outcome = SelectionBytes::Outcome;
    const QByteArray value = photographLike(300001);
    struct Case {
        const char *name;
        OwnerAnswer answer;
        QByteArray target;
        Outcome outcome;
    };
    const Case cases[] = {
        {"whole", OwnerAnswer::Whole, "image/png", Outcome::Received},
        {"in increments", OwnerAnswer::Increments, "image/png", Outcome::Received},
        {"a type not offered", OwnerAnswer::Whole, "image/jpeg", Outcome::Refused},
        {"refused", OwnerAnswer::Refuses, "image/png", Outcome::Refused},
        {"never answered", OwnerAnswer::Never, "image/png", Outcome::NoAnswer},
        {"owner gone midway", OwnerAnswer::DiesMidway, "image/png", Outcome::OwnerGone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const XClipboardOwner owner(display.name(), c.answer, value);
        // The silence allowed is far longer than a dead owner is to be noticed in.
        const auto silence = c.answer == OwnerAnswer::Never ? 300ms : 20s;
        const auto started = std::chrono::steady_clock::now();
        const SelectionBytes got = fetchSelection(display.name(), "CLIPBOARD", c.target, silence);
        EXPECT_EQ(int(got.outcome), int(c.outcome));
        // Less than the 20 s of silence allowed, so the case of the dying owner passes only if its
        // end is noticed and not waited out.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
        if (c.outcome == Outcome::Received)
            EXPECT_TRUE(got.bytes == value) << got.bytes.size();
        else
            EXPECT_TRUE(got.bytes.isEmpty());
    }
}

TEST(XSelection, NoOwnerNoDisplayAndAStopAreTold)
{
    using Outcome = SelectionBytes::Outcome;
    // Needs no virtual display, so it stands before the skip.
    EXPECT_EQ(int(fetchSelection(":99999", "CLIPBOARD", "image/png", 1s).outcome), int(Outcome::NoDisplay));
    const OwnXDisplay display;
    if (display.name().isEmpty())
        GTEST_SKIP() << "no virtual display (Xvfb) here";
    // Must run before the owner below exists: a selection nobody owns counts as Refused.
    EXPECT_EQ(int(fetchSelection(display.name(), "CLIPBOARD", "image/png", 1s).outcome), int(Outcome::Refused));
    const XClipboardOwner owner(display.name(), OwnerAnswer::Never, "x");
    std::atomic<int> asked = 0;
    const auto started = std::chrono::steady_clock::now();
    // The callback says stop the third time it is asked, long before the 20 s of silence are over.
    const SelectionBytes got = fetchSelection(display.name(), "CLIPBOARD", "image/png", 20s, [&] { return ++asked > 2; });
    EXPECT_EQ(int(got.outcome), int(Outcome::Stopped));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

} // namespace
} // namespace pinloft
