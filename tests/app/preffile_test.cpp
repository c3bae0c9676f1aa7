/*
 * Checks how preferences are saved, loaded and repaired, and how the undo folder is cleared at
 * start. FileBuilder, numbers and strings compose a file in its field order: a header, two integer
 * sections and a string section, each section led by its count. Most tests put such bytes, or a
 * real save, into the fixture's folder and call LoadPref, which fills the shared gAppSettings.
 * Since those settings are global, a round trip must call fillDefaults between save and load, or
 * the old values in memory would pass for loaded ones.
 */
#include "app/preffile.h"
#include "app/preffileformat.h"
#include "app/startupfont.h"
#include "document/undo/undofolder.h"
#include "platform/binarystream.h"
#include "document/archive/enigma.h"
#include "prefstestutil.h"
#include "support/testutil.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinloft;
using test::PrefsFixture;

namespace {

// Both texts are compared whole, so a change of wording in the program has to be made here too.
const QString kMissingFile = QStringLiteral("初期設定ファイルがありません。デフォルトの設定で起動します。");
const QString kLostPath = QStringLiteral("必要なファイルの所在が不明なので、処理を続行できません。");

// Builds preference files field by field, as the program's writer lays them out.
struct FileBuilder {
    QByteArray bytes;
    // A writer per call, so that copies of the builder append to their own bytes.
    BinaryWriter w() { return BinaryWriter(&bytes); }
    // Encoding doubles the length and a single byte holds the encoded length, so at most 127 plain
    // bytes fit: 127 become 254, while 128 would need 256.
    FileBuilder &s(const QByteArray &plain)
    {
        w().writePString(*Enigma::Encode(plain, Enigma::kStringKey));
        return *this;
    }
    // Integers are stored as decimal text, so 12 becomes the two characters "12" before encoding.
    FileBuilder &n(qint64 v) { return s(QByteArray::number(v)); }
    // The same encoding behind a four-byte length, for values that may outgrow the short form.
    FileBuilder &run(const QByteArray &plain)
    {
        w().writeBytes32(*Enigma::Encode(plain, Enigma::kStringKey));
        return *this;
    }
    // Adds bytes as they are, with neither length nor encoding, to build fields that no writer
    // would produce.
    FileBuilder &raw(const QByteArray &b)
    {
        w().writeBytes(b);
        return *this;
    }
};

// Integer section of count values: value i is i, except those given.
FileBuilder &numbers(FileBuilder &b, int count, std::map<int, qint64> values = {})
{
    b.n(count);
    // Slot 0 holds the index of the last slot, so a count of 101 puts 100 there; other slots not
    // given in values get 12.
    for (int i = 0; i < count; ++i)
        b.n(values.count(i) ? values[i] : i == 0 ? count - 1 : 12);
    return b;
}

// Slots not given in values are written as empty strings, so every field up to the count is
// present.
FileBuilder &strings(FileBuilder &b, int count, std::map<int, QByteArray> values = {})
{
    b.n(count);
    for (int i = 0; i < count; ++i) {
        const QByteArray v = values.count(i) ? values[i] : QByteArray();
        // Slots 17 to 19 use the four-byte length. The short form here would make a reader take
        // the wrong bytes as a length and lose its place for the rest of the file.
        if (i >= 17 && i <= 19)
            b.run(v);
        else
            b.s(v);
    }
    return b;
}

} // namespace

// A first start writes its preference file at once: a program killed before it quits (a
// logout) leaves the next start with the file, and without the message of a missing one.
TEST_F(PrefsFixture, FirstStartCreatesTheFolderAndItsFileWithoutAMessage)
{
    ASSERT_FALSE(QFileInfo::exists(folder));
    // A copy, because LoadPref writes into the same global object that it is compared with.
    const AppSettings before = gAppSettings();
    LoadPref();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(ui->cautions.isEmpty());
    EXPECT_EQ(gAppSettings().gPref, before.gPref);
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Pinloft初期設定")));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/pref3")).isFile());

    LoadPref(); // the next start, the first one killed
    EXPECT_TRUE(ui->cautions.isEmpty());
    EXPECT_EQ(gAppSettings().gPref, before.gPref);
}

// The folder decides between the two silent and spoken starts: without it the load counts as a
// first start, while a folder lacking its file earns the caution.
TEST_F(PrefsFixture, FolderWithoutFilesSaysSoOnce)
{
    makeFolder();
    LoadPref();
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, kMissingFile);
    EXPECT_EQ(ui->cautions[0].buttons, 1);
    EXPECT_EQ(gAppSettings().gPref[10], 12);
    // The second load must find nothing missing, so the count stays at one.
    LoadPref();
    EXPECT_EQ(ui->cautions.size(), 1);
}

TEST_F(PrefsFixture, SaveAndLoadKeepEdgeValues)
{
    makeFolder();
    QTemporaryDir dir;
    // A document folder whose path is over 300 bytes of Japanese.
    QString longFolder = dir.path();
    // Each round adds 37 bytes, a slash and twelve characters of three bytes, so the whole path
    // passes 300 while each added name stays far below the usual limit of 255 bytes for one name.
    while (longFolder.toUtf8().size() < 300)
        longFolder += QStringLiteral("/書類フォルダ日本語の名前");
    // The folder is made for real because a load can empty a path that is gone and raise a
    // caution, which would spoil the comparison.
    ASSERT_TRUE(QDir().mkpath(longFolder));
    const QString longName = QString(60, QChar(0x540D)); // 180 bytes of UTF-8
    const QString startDoc = longFolder + QStringLiteral("/起動時に開く書類.pnlds");

    AppSettings &s = gAppSettings();
    s.gPref[40] = 0xFFFFCC;
    s.gPref[41] = 0;
    s.gPref[100] = -1;
    // The lowest value of a signed 32-bit integer.
    s.gPref[16] = -2147483648LL;
    s.gPref2[1] = -1200;
    s.gPref2[3] = 1400;
    s.gPrefS[2] = longName;
    s.gPrefS[3] = QString();
    // This value and the next sit on either side of the short form's limit: 127 bytes still fit,
    // 128 do not and must come back from the block of long values.
    s.gPrefS[6] = QString(127, QLatin1Char('h'));
    s.gPrefS[7] = QString(128, QLatin1Char('f'));
    s.gPrefS[14] = startDoc;
    s.gPrefS[19] = longFolder;
    s.gPrefS[18] = QString();
    s.gPrefS[20] = QStringLiteral("最後");
    const AppSettings saved = s;
    ASSERT_TRUE(SavePrefContent());

    // Wipes the values in memory; s refers to the global settings, while saved is a copy and keeps
    // them.
    test::fillDefaults();
    LoadPref();
    EXPECT_TRUE(ui->cautions.isEmpty());
    EXPECT_EQ(s.gPref, saved.gPref);
    EXPECT_EQ(s.gPref2, saved.gPref2);
    for (size_t i = 0; i < s.gPrefS.size(); ++i)
        EXPECT_EQ(s.gPrefS[i], saved.gPrefS[i]) << i;
}

// Reads the written bytes field by field without LoadPref, so a change made alike in writer and
// reader still shows up. The reads must follow the file's order, as each one moves the reader on.
TEST_F(PrefsFixture, Pref3KeepsTheFieldLayoutWithLongValuesCut)
{
    AppSettings &s = gAppSettings();
    s.gPrefS[2] = QString(100, QChar(0x3042)); // 300 bytes
    s.gPrefS[19] = QStringLiteral("/書類");
    s.gPrefS[20] = QStringLiteral("z");
    BinaryReader r(WritePref3(s));
    const auto field = [&r] { return Enigma::Decode(r.readPString().value_or("?"), Enigma::kStringKey).value_or("?"); };
    EXPECT_EQ(field(), QByteArray("pref:21"));
    EXPECT_EQ(field(), QByteArray("101"));
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(field(), QByteArray::number(s.gPref[size_t(i)]));
    EXPECT_EQ(field(), QByteArray("101"));
    // These values are not compared, but they must be read to bring the reader to the string
    // count.
    for (int i = 0; i <= 100; ++i)
        field();
    EXPECT_EQ(field(), QByteArray("21"));
    for (int i = 0; i <= 16; ++i) {
        const QByteArray v = field();
        // The 127 bytes of the short form hold 42 characters of three bytes, 126 in all; a 43rd
        // would end at 129, so the cut falls before it and splits no character.
        if (i == 2)
            EXPECT_EQ(v, QString(42, QChar(0x3042)).toUtf8()); // cut whole characters
        else
            EXPECT_EQ(v, s.gPrefS[size_t(i)].toUtf8());
    }
    // With a four-byte length these three are expected whole.
    for (int i = 17; i <= 19; ++i)
        EXPECT_EQ(Enigma::Decode(r.readBytes32().value_or("?"), Enigma::kStringKey), s.gPrefS[size_t(i)].toUtf8());
    EXPECT_EQ(field(), QByteArray("z"));
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(r.atEnd()); // the block of long values follows
}

// A damaged file must change nothing at all: either every field is taken over or none is.
TEST_F(PrefsFixture, DamagedPref3LoadsAsDefaults)
{
    // A good file with values away from the defaults, to tell partial loading apart.
    AppSettings &s = gAppSettings();
    s.gPref[10] = 14;
    s.gPref2[9] = 2;
    s.gPrefS[2] = QStringLiteral("所有者");
    s.gPrefS[20] = QStringLiteral("x");
    const QByteArray good = WritePref3(s);
    test::fillDefaults();
    const AppSettings defaults = s;

    // Cut at every byte, so at every field and inside each.
    for (qsizetype cut = 0; cut < good.size(); ++cut) {
        // A fresh copy for each cut, so that a value let through by one length cannot hide in the
        // next round.
        AppSettings read = defaults;
        ASSERT_FALSE(ReadPref3(good.left(cut), read)) << cut;
        ASSERT_EQ(read.gPref, defaults.gPref) << cut;
        ASSERT_EQ(read.gPrefS, defaults.gPrefS) << cut;
    }

    // The return type is a plain value, so the caller gets a copy of the builder and not a
    // reference to the temporary one.
    const auto tagged = [] { return FileBuilder().s("pref:21"); };
    const struct {
        const char *name;
        QByteArray file;
    } cases[] = {
        {"empty file", QByteArray()},
        {"huge integer count", tagged().n(2147483647).n(100).n(1).bytes},
        {"count beyond 64 bits", tagged().s("99999999999999999999999").n(1).bytes},
        {"negative path length",
         [&] { FileBuilder b = tagged(); numbers(b, 101); numbers(b, 101); b.n(21);
               // Seventeen empty strings fill slots 0 to 16, so the next four bytes are taken as
               // the length of slot 17.
               for (int i = 0; i < 17; ++i) b.s("");
               // Read with the high byte first, these bytes are -5.
               b.raw(QByteArray("\xFF\xFF\xFF\xFB", 4)); return b.bytes; }()},
        {"huge path length",
         [&] { FileBuilder b = tagged(); numbers(b, 101); numbers(b, 101); b.n(21);
               for (int i = 0; i < 17; ++i) b.s("");
               // The largest positive 32-bit length, 2147483647, with no bytes behind it: it must
               // be refused for lack of data, as its sign gives nothing away.
               b.raw(QByteArray("\x7F\xFF\xFF\xFF", 4)); return b.bytes; }()},
        {"not scrambled text", FileBuilder().raw("\x02!!").bytes},
        {"odd scrambled text", tagged().raw(QByteArray("\x03") + Enigma::Encode("1", Enigma::kStringKey)->append('u')).bytes},
        {"garbage", QByteArray(4000, '\xA5')},
    };
    makeFolder();
    for (const auto &c : cases) {
        ASSERT_TRUE(test::writeFile(file(QStringLiteral("pref3")), c.file));
        test::fillDefaults();
        LoadPref();
        EXPECT_EQ(s.gPref, defaults.gPref) << c.name;
        EXPECT_EQ(s.gPref2, defaults.gPref2) << c.name;
        EXPECT_EQ(s.gPrefS, defaults.gPrefS) << c.name;
    }
    // Damage is passed over silently; no case raises a caution.
    EXPECT_TRUE(ui->cautions.isEmpty());
}

// The file's counts differ from the program's arrays. Extra elements must still be consumed, since
// the next section starts only after them.
TEST_F(PrefsFixture, CountsBeyondTheArraysAreReadPastAndBoundsRestored)
{
    makeFolder();
    FileBuilder b;
    b.s("pref:99");
    // Slots 101 to 149 have no place in the array; the 77 in the last one is read and dropped.
    numbers(b, 150, {{0, 149}, {10, 18}, {62, 0}, {149, 77}});
    numbers(b, 3, {{0, 2}, {1, 40}});
    // Slots 21 to 24 are surplus, with "extra" among them, and must not disturb slot 20.
    strings(b, 25, {{0, "99"}, {2, "持ち主"}, {20, "二十"}, {22, "extra"}});
    ASSERT_TRUE(test::writeFile(file(QStringLiteral("pref3")), b.bytes));
    LoadPref();
    const AppSettings &s = gAppSettings();
    // Slot 0 gives the array's own last index again, although the file said 149; the second
    // section and the strings are put right in the same way below.
    EXPECT_EQ(s.gPref[0], 100);
    EXPECT_EQ(s.gPref[10], 18);
    EXPECT_EQ(s.gPref[62], 20); // a pitch of 0 is unusable
    EXPECT_EQ(s.gPref2[0], 100);
    EXPECT_EQ(s.gPref2[1], 40);
    EXPECT_EQ(s.gPref2[10], 5); // beyond the file's count: default
    EXPECT_EQ(s.gPrefS[0], QStringLiteral("20"));
    EXPECT_EQ(s.gPrefS[2], QStringLiteral("持ち主"));
    EXPECT_EQ(s.gPrefS[20], QStringLiteral("二十"));
}

TEST_F(PrefsFixture, SmallerCountsSetOnlyTheirElements)
{
    makeFolder();
    FileBuilder b;
    b.s("pref:21");
    // Eleven values reach slots 0 to 10, so slot 10 is the last one taken from the file.
    numbers(b, 11, {{0, 10}, {10, 9}});
    numbers(b, 1, {{0, 0}});
    strings(b, 3, {{2, "名"}});
    ASSERT_TRUE(test::writeFile(file(QStringLiteral("pref3")), b.bytes));
    LoadPref();
    const AppSettings &s = gAppSettings();
    EXPECT_EQ(s.gPref[10], 9);
    // Slot 20 lies beyond the file's count and keeps its default, as does string slot 4 below.
    EXPECT_EQ(s.gPref[20], 595);
    EXPECT_EQ(s.gPrefS[2], QStringLiteral("名"));
    EXPECT_EQ(s.gPrefS[4], QStringLiteral("_"));
}

TEST_F(PrefsFixture, PathThatIsGoneIsEmptiedWithAMessage)
{
    makeFolder();
    QTemporaryDir dir;
    AppSettings &s = gAppSettings();
    s.gPrefS[17] = QStringLiteral("/no/such/place/パーツ");
    // A folder that does exist, to show that only the lost path is emptied.
    s.gPrefS[19] = dir.path();
    ASSERT_TRUE(SavePrefContent());
    test::fillDefaults();
    LoadPref();
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, kLostPath);
    EXPECT_TRUE(s.gPrefS[17].isEmpty());
    EXPECT_EQ(s.gPrefS[19], dir.path());
}

// The header's number decides which settings are reset: below 2 the colour in slot 52 as well,
// below 3 the other binder settings. A header without a number counts as the oldest, and text
// after the number is ignored, so "pref:2:x" is 2.
TEST_F(PrefsFixture, OlderFileIsBroughtUpToDate)
{
    const struct {
        const char *header;
        bool binderItemColourReset;
        bool binderSettingsReset;
    } cases[] = {{"pref:1", true, true}, {"pref", true, true}, {"pref:2:x", false, true}, {"pref:3", false, false}};
    for (const auto &c : cases) {
        // The framework calls SetUp once for a test, so each round calls it again for fresh
        // settings and an empty list of cautions.
        SetUp();
        QDir(folder).removeRecursively();
        makeFolder();
        FileBuilder b;
        b.s(c.header);
        numbers(b, 66, {{0, 65}, {52, 0x123456}, {54, 0x654321}, {55, 9}, {62, 0}, {63, 0}, {64, 0}, {65, 0}});
        strings(b, 21, {{1, "system"}, {4, "#"}, {5, "Gothic"}});
        // Written under the older name pref2 with no pref3 beside it, so the load has to fall back
        // to it.
        ASSERT_TRUE(test::writeFile(file(QStringLiteral("pref2")), b.bytes));
        LoadPref();
        const AppSettings &s = gAppSettings();
        EXPECT_TRUE(ui->cautions.isEmpty()) << c.header;
        // Zeros in these four slots are replaced whatever the header says, even for "pref:3".
        EXPECT_EQ((std::array{s.gPref[62], s.gPref[63], s.gPref[64], s.gPref[65]}), (std::array<qint64, 4>{20, 20, 1, 1}));
        EXPECT_EQ(s.gPref[52], c.binderItemColourReset ? 0x66CCCC : 0x123456) << c.header;
        EXPECT_EQ(s.gPref[54], c.binderSettingsReset ? 0xFFFFC0 : 0x654321) << c.header;
        EXPECT_EQ(s.gPref[55], c.binderSettingsReset ? 12 : 9) << c.header;
        EXPECT_EQ(s.gPrefS[4], c.binderSettingsReset ? QStringLiteral("_") : QStringLiteral("#"));
        EXPECT_EQ(s.gPrefS[5], c.binderSettingsReset ? GetSystemFont() : QStringLiteral("Gothic"));
        // The word "system" is replaced by the real font name in all four cases.
        EXPECT_EQ(s.gPrefS[1], GetSystemFont());
        EXPECT_EQ(s.gPref[0], 100);
        EXPECT_EQ(s.gPref2[10], 5); // no second section in the older file
    }
}

// A folder under undo survives only while a running program holds the lock file beside it, named
// after the folder with ".lock" added.
TEST_F(PrefsFixture, UndoFolderKeepsOnlyWhatRunningProgramsHold)
{
    const QString undo = file(QStringLiteral("undo"));
    // No preference folder: nothing is made (an earlier test of the same run may have made
    // this program's folder already).
    InitUndoFolder();
    EXPECT_FALSE(QFileInfo::exists(undo));

    makeFolder();
    // Left by a run that ended abnormally: a folder whose lock names a program that is gone.
    ASSERT_TRUE(test::writeFile(undo + QStringLiteral("/old-run/123456/step1"), "x"));
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted());
    // The number must be taken before the process finishes, as QProcess then reports 0.
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    // QLockFile keeps process number, program name and host name on a line each. The host must be
    // this machine, since a process number from another one says nothing about whether the holder
    // still runs.
    ASSERT_TRUE(test::writeFile(undo + QStringLiteral("/old-run.lock"),
                                QByteArray::number(deadPid) + "\npinloft\n" + QSysInfo::machineHostName().toUtf8() + "\n"));
    // Left by an older version: loose journal files and a folder without a lock.
    ASSERT_TRUE(test::writeFile(undo + QStringLiteral("/123456"), "x"));
    ASSERT_TRUE(test::writeFile(undo + QStringLiteral("/bare/step"), "x"));
    // Held by a program that is running.
    ASSERT_TRUE(test::writeFile(undo + QStringLiteral("/other-run/654321/step1"), "x"));
    // The lock is held by this test process, which is surely alive. The object must outlive both
    // InitUndoFolder calls below, because its destructor releases the lock.
    QLockFile other(undo + QStringLiteral("/other-run.lock"));
    ASSERT_TRUE(other.tryLock(0));

    InitUndoFolder();
    const QString own = gUndoProcessFolder();
    ASSERT_FALSE(own.isEmpty());
    EXPECT_TRUE(QFileInfo(own).isDir());
    EXPECT_TRUE(QDir(own).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(undo + QStringLiteral("/old-run")));
    EXPECT_FALSE(QFileInfo::exists(undo + QStringLiteral("/123456")));
    EXPECT_FALSE(QFileInfo::exists(undo + QStringLiteral("/bare")));
    EXPECT_TRUE(QFileInfo::exists(undo + QStringLiteral("/other-run/654321/step1")));

    // Started again in the same run: this program's folder starts empty again.
    ASSERT_TRUE(test::writeFile(own + QStringLiteral("/j/step"), "x"));
    InitUndoFolder();
    // The path stays the same within one run; only the contents are cleared.
    EXPECT_EQ(gUndoProcessFolder(), own);
    EXPECT_TRUE(QDir(own).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(undo + QStringLiteral("/other-run/654321/step1")));
}
