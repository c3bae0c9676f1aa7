/*
 * Checks two reversible codings and the key number behind them. Encode and Decode turn bytes into
 * alphanumeric text and back, two characters to a byte, while nEncode and nDecode keep the length
 * of the data. Results come back as optionals, so a refusal, such as a text that is too long or an
 * empty key for the data pair, differs from an empty result. The tests share no state and pin
 * round trips, limits and refusals rather than particular encoded bytes.
 */
#include "document/archive/enigma.h"

#include <gtest/gtest.h>

#include <set>

using namespace pinloft;

namespace {

// The 62 characters that encoded text may consist of; the round trip test looks up each output
// character here.
const QByteArray kAlphabetChars =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// A text of the given length in which every byte value occurs, starting at a given value.
QByteArray allBytes(qsizetype length, int start = 0)
{
    // The buffer starts uninitialized, which works because the loop writes each position before
    // the text is returned.
    QByteArray text(length, Qt::Uninitialized);
    // The mask wraps the count at 256: with start 131, position 124 holds 255 and position 125
    // holds 0. A length below 256 leaves some values out.
    for (qsizetype i = 0; i < length; ++i)
        text[i] = static_cast<char>((start + i) & 0xFF);
    return text;
}

} // namespace

// A printable key must give a number from 0 to 100, whether it has one character or several. The
// empty key has a fixed number of its own, 1.
TEST(EnigmaTest, InitializeEmptyKeyIsOneAndPrintableKeysStayInTable)
{
    EXPECT_EQ(Enigma::Initialize(""), 1);
    for (int c = 32; c <= 126; ++c) {
        const QByteArray key(1, static_cast<char>(c));
        const qint64 k = Enigma::Initialize(key);
        EXPECT_GE(k, 0) << c;
        EXPECT_LE(k, 100) << c;
    }
    // The longer keys show that the bound holds for the whole key, not just for a single
    // character; eight times "~", the highest printable character, pushes hardest towards the
    // upper end.
    for (const QByteArray key : {Enigma::kStringKey, Enigma::kDataKey, QByteArray("~~~~~~~~")}) {
        const qint64 k = Enigma::Initialize(key);
        EXPECT_GE(k, 0);
        EXPECT_LE(k, 100);
    }
}

TEST(EnigmaTest, InitializeOfNonAsciiKeyGivesZeroNotACrash)
{
    // Three bytes above 127, the UTF-8 form of one kana; the next key is a control character below
    // the printable range.
    EXPECT_EQ(Enigma::Initialize(QByteArray("\xE3\x81\x82")), 0);
    EXPECT_EQ(Enigma::Initialize(QByteArray(1, '\x01')), 0);
    // Whatever key number comes out, Encode and Decode stay defined.
    for (const QByteArray key : {QByteArray("\xFF"), QByteArray("A\x01\x01"), QByteArray("~\xFF")}) {
        // Encode may refuse such a key, so the round trip is checked only when there is a value to
        // decode.
        const auto encoded = Enigma::Encode("abc", key);
        if (encoded)
            EXPECT_EQ(Enigma::Decode(*encoded, key), QByteArray("abc"));
    }
}

TEST(EnigmaTest, EmptyInputsGiveEmptyResults)
{
    // An optional without a value is unequal to QByteArray(), so these lines demand a successful
    // empty result and not a refusal.
    EXPECT_EQ(Enigma::Encode("", Enigma::kStringKey), QByteArray());
    EXPECT_EQ(Enigma::Decode("", Enigma::kStringKey), QByteArray());
    EXPECT_EQ(Enigma::nEncode("", Enigma::kDataKey), QByteArray());
    EXPECT_EQ(Enigma::nDecode("", Enigma::kDataKey), QByteArray());
}

TEST(EnigmaTest, RoundTripsEveryByteAtTheLengthBoundaries)
{
    // The default QByteArray is the empty key, which this pair accepts, unlike nEncode and
    // nDecode.
    for (const QByteArray key : {Enigma::kStringKey, QByteArray()}) {
        for (const qsizetype length : {1, 2, 127, 128, 255, 256, 257, 1000, 3838, 3839}) {
            // The second start shifts the pattern, so that each position is tried with two
            // different bytes: position 0 gets 0 and then 131.
            for (const int start : {0, 131}) {
                const QByteArray text = allBytes(length, start);
                const auto encoded = Enigma::Encode(text, key);
                // Stops here on a refusal, since the lines below dereference the optional.
                ASSERT_TRUE(encoded) << length;
                EXPECT_EQ(encoded->size(), 2 * length);
                for (const char c : *encoded)
                    ASSERT_TRUE(kAlphabetChars.contains(c));
                EXPECT_EQ(Enigma::Decode(*encoded, key), text) << length;
            }
        }
    }
    // Every byte value at every one of the first 256 positions and the last ones.
    for (int value = 0; value < 256; ++value) {
        const QByteArray text(Enigma::kMaxEncodeLength, static_cast<char>(value));
        EXPECT_EQ(Enigma::Decode(*Enigma::Encode(text, Enigma::kStringKey), Enigma::kStringKey), text);
    }
    // The NUL is appended as a one-byte array because a plain literal would end at it and add
    // nothing. The text after it must survive, so the coding has to go by length.
    const QByteArray utf8 = QByteArray("初期設定").append(QByteArray(1, '\0')).append("ファイル");
    EXPECT_EQ(Enigma::Decode(*Enigma::Encode(utf8, Enigma::kStringKey), Enigma::kStringKey), utf8);
}

TEST(EnigmaTest, EncodeRefusesTextsBeyondTheAlphabet)
{
    // One byte past the longest accepted length gives no value instead of a shortened text.
    EXPECT_FALSE(Enigma::Encode(allBytes(Enigma::kMaxEncodeLength + 1), Enigma::kStringKey));
}

TEST(EnigmaTest, ShortTextsUseOnlyTheFirstFiveQuotientCharacters)
{
    // The bytes run from 128 to 255 and then from 0 to 126, so the high values fall on the early
    // positions.
    const auto encoded = Enigma::Encode(allBytes(255, 0x80), Enigma::kStringKey);
    ASSERT_TRUE(encoded);
    std::set<char> firsts;
    // Steps by two to collect the first character of each pair; the set then counts the distinct
    // ones.
    for (qsizetype i = 0; i < encoded->size(); i += 2)
        firsts.insert(encoded->at(i));
    EXPECT_LE(firsts.size(), 5u);
}

TEST(EnigmaTest, SameByteAtTwoPositionsGivesTwoPairs)
{
    const auto encoded = Enigma::Encode("aa", Enigma::kStringKey);
    ASSERT_TRUE(encoded);
    EXPECT_NE(encoded->left(2), encoded->mid(2, 2));
    EXPECT_EQ(Enigma::Encode("aa", Enigma::kStringKey), encoded); // deterministic
}

TEST(EnigmaTest, DecodeOfDamagedInputIsInvalid)
{
    // Seven bytes encode to fourteen characters. Each case damages its own copy, because replace
    // works in place and good is needed again.
    const QByteArray good = *Enigma::Encode("pref:21", Enigma::kStringKey);
    const struct {
        const char *name;
        QByteArray input;
    } cases[] = {
        {"odd length", good.left(good.size() - 1)},
        {"character outside the alphabet", QByteArray(good).replace(3, 1, "-")},
        {"NUL", QByteArray(good).replace(0, 1, QByteArray(1, '\0'))},
        {"high byte", QByteArray(good).replace(1, 1, "\xC3")},
        {"pair above a byte", QByteArray("zz")},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(Enigma::Decode(c.input, Enigma::kStringKey)) << c.name;
}

TEST(EnigmaTest, DataPairWrapsAndRepeatsTheKey)
{
    // 769 bytes: the 256 values three times over, then one more 0, so even the key of 400 bytes
    // has to start again.
    const QByteArray data = allBytes(256 * 3 + 1);
    // The explicit length 2 keeps the leading NUL in the key; without it the literal would count
    // as empty.
    for (const QByteArray key : {Enigma::kDataKey, QByteArray("\x00\xFF", 2), QByteArray(400, 'z')}) {
        const auto encoded = Enigma::nEncode(data, key);
        ASSERT_TRUE(encoded);
        EXPECT_EQ(encoded->size(), data.size());
        EXPECT_EQ(Enigma::nDecode(*encoded, key), data);
    }
    // The key repeats from its first byte: equal data bytes one key length apart match.
    const auto repeated = Enigma::nEncode(QByteArray(7, 'x'), Enigma::kDataKey);
    ASSERT_TRUE(repeated);
    // Offsets 0 and 3, then 1 and 4, are one key length apart for a key of three bytes. They must
    // change if the length of kDataKey does.
    EXPECT_EQ(repeated->at(0), repeated->at(3));
    EXPECT_EQ(repeated->at(1), repeated->at(4));
    // A key longer than the data uses only its first bytes.
    EXPECT_EQ(Enigma::nEncode("ab", "k7W"), Enigma::nEncode("ab", "k7"));
}

// With no key byte to repeat, both directions refuse data instead of passing it through unchanged.
TEST(EnigmaTest, DataPairWithEmptyKeyIsInvalid)
{
    EXPECT_FALSE(Enigma::nEncode("abc", ""));
    EXPECT_FALSE(Enigma::nDecode("abc", ""));
}
