/*
 * Checks that what BinaryWriter appends to a byte array comes back from BinaryReader, and that
 * either one keeps failing once an operation has failed. The layout is pinned as literal bytes:
 * one length byte before a counted string, a four-byte big-endian length before a run. Reads are
 * tried both over a byte array and over a QBuffer.
 */
#include "platform/binarystream.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace pinloft;

TEST(BinaryStreamTest, RoundTripIsBigEndian)
{
    QByteArray out;
    BinaryWriter w(&out);
    EXPECT_TRUE(w.writePString("txtclr"));
    EXPECT_TRUE(w.writeInt32(-2));
    EXPECT_TRUE(w.writeBytes32("ab"));
    EXPECT_TRUE(w.writePString(QByteArray(255, 'x')));
    // The 15 bytes are 7 for the counted string, 4 for -2 and 4 for the run's length. The literal
    // is split before "ab" because the hex escape would otherwise swallow those letters.
    EXPECT_EQ(out.left(15), QByteArray("\x06txtclr\xFF\xFF\xFF\xFE\x00\x00\x00\x02" "ab", 17).left(15));
    EXPECT_EQ(out.size(), 7 + 4 + 6 + 256);

    for (int viaDevice = 0; viaDevice < 2; ++viaDevice) {
        QBuffer buffer(&out);
        buffer.open(QIODevice::ReadOnly);
        BinaryReader r = viaDevice ? BinaryReader(&buffer) : BinaryReader(out);
        EXPECT_EQ(r.readPString(), QByteArray("txtclr"));
        EXPECT_EQ(r.readInt32(), -2);
        EXPECT_EQ(r.readBytes32(), QByteArray("ab"));
        EXPECT_EQ(r.readPString(), QByteArray(255, 'x'));
        EXPECT_TRUE(r.atEnd());
        EXPECT_TRUE(r.ok());
        EXPECT_FALSE(r.readInt32());
        EXPECT_FALSE(r.ok());
    }
}

TEST(BinaryStreamTest, WriterRefusesOverlongCountedString)
{
    QByteArray out;
    BinaryWriter w(&out);
    // One length byte counts to 255 at most, so 256 is refused before even the length is appended.
    EXPECT_FALSE(w.writePString(QByteArray(256, 'x')));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(w.ok());
    EXPECT_FALSE(w.writeInt32(1)); // stays failed
    EXPECT_TRUE(out.isEmpty());
}

TEST(BinaryStreamTest, ReadsPastTheDataFailAndStayFailed)
{
    const struct {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"counted string longer than the data", QByteArray("\x05" "abc")},
        {"short integer", QByteArray("\x00\x01", 2)},
        {"negative run length", QByteArray("\xFF\xFF\xFF\xFF" "abcd", 8)},
        {"huge run length", QByteArray("\x7F\xFF\xFF\xFF" "abcd", 8)},
        {"run longer than the data", QByteArray("\x00\x00\x00\x05" "abcd", 8)},
    };
    for (const auto &c : cases) {
        for (int viaDevice = 0; viaDevice < 2; ++viaDevice) {
            QByteArray data = c.data;
            QBuffer buffer(&data);
            buffer.open(QIODevice::ReadOnly);
            BinaryReader r = viaDevice ? BinaryReader(&buffer) : BinaryReader(data);
            // The data picks the call: a leading 5 means a counted string, two bytes an integer,
            // the rest runs.
            const bool first = c.data.startsWith('\x05') ? bool(r.readPString())
                               : c.data.size() == 2    ? bool(r.readInt32())
                                                       : bool(r.readBytes32());
            EXPECT_FALSE(first) << c.name;
            EXPECT_FALSE(r.ok()) << c.name;
            // Zero bytes need no data, so only the earlier failure can make this fail.
            EXPECT_FALSE(r.readBytes(0)) << c.name;
        }
        // A run seen in place fails as a run read out does.
        if (c.data.size() == 8) {
            BinaryReader r(c.data);
            EXPECT_FALSE(r.viewBytes32()) << c.name;
            EXPECT_FALSE(r.ok()) << c.name;
        }
    }
}

TEST(BinaryStreamTest, ARunSeenInPlaceIsTheRunAndTheStreamGoesOnAfterIt)
{
    const QByteArray data("\x00\x00\x00\x03" "abc" "\x00\x00\x00\x00" "\x00\x00\x00\x01" "z", 16);
    BinaryReader r(data);
    EXPECT_EQ(r.viewBytes32(), QByteArrayView("abc"));
    EXPECT_EQ(r.viewBytes32(), QByteArrayView());
    EXPECT_EQ(r.readBytes32(), QByteArray("z"));
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
    QBuffer device;
    device.setData(data);
    device.open(QIODevice::ReadOnly);
    BinaryReader fromDevice(&device);
    // The same bytes behind a device cannot be viewed in place, so the call fails instead of
    // copying.
    EXPECT_FALSE(fromDevice.viewBytes32());
}
