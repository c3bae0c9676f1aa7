// What a link card may hand to the desktop: documents only, judged by what the file is.
#include "board/objects/desktopservice.h"

#include "support/testutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <utility>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// The literal is split after \x7F because a hex escape takes every hex digit that follows, and the
// E of ELF is one.
const QByteArray kElf = QByteArray("\x7F" "ELF\x02\x01\x01", 7) + QByteArray(64, '\0');
// The length is given because the header holds zero bytes: without it the array would end at the
// first of them, after three bytes.
const QByteArray kPe = QByteArray("MZ\x90\x00\x03\x00\x00\x00", 8) + QByteArray(120, '\0');
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

// Each file is written into one directory under the name to be judged, and linkTargetRefusal()
// answers with the message to show, or with an empty string when the file may be opened. The links
// at the end point at files the first loop made, so the directory has to outlive it.
TEST(LinkTargets, OnlyDocumentsGoToTheDesktop)
{
    struct Case {
        const char *name;
        QByteArray content;
        bool exec;
        bool opened;
    } cases[] = {
        // Documents.
        {"note.txt", "hello", false, true},
        {"photo.png", kPng, false, true},
        {"report.pdf", "%PDF-1.4\n%\xE2\xE3\n", false, true},
        {"page.html", "<html><body>hi</body></html>", false, true},
        {"table.tbu", "\x00\x01table", false, true},
        {"data.csv", "a,b\n1,2\n", false, true},
        {"word.docx", "PK\x03\x04", false, true},
        {"shortcut.lnk.txt", "hello", false, true},
        // Programs, scripts, installers, shortcuts and launchers by name.
        {"app.jnlp", "<jnlp/>", false, false},   {"setup.msi", "x", false, false},
        {"run.bat", "echo hi", false, false},    {"run.cmd", "echo hi", false, false},
        {"link.lnk", "L\0\0\0", false, false},   {"saver.scr", "x", false, false},
        {"app.hta", "<html>", false, false},     {"job.wsf", "<job>", false, false},
        {"job.vbs", "MsgBox 1", false, false},   {"job.ps1", "Write-Host", false, false},
        {"keys.reg", "REGEDIT4", false, false},  {"pkg.deb", "!<arch>\n", false, false},
        {"pkg.rpm", "\xED\xAB\xEE\xDB", false, false}, {"rc.zsh", "echo hi", false, false},
        {"rc.fish", "echo hi", false, false},    {"rc.bash", "echo hi", false, false},
        {"tool.exe", "x", false, false},         {"lib.jar", "PK\x03\x04", false, false},
        {"tool.py", "print(1)", false, false},   {"tool.sh", "echo hi", false, false},
        {"app.desktop", "[Desktop Entry]\nExec=xterm\n", false, false},
        {"site.url", "[InternetShortcut]\nURL=file:///bin/sh\n", false, false},
        {"PROGRAM.EXE", "x", false, false},      {"app.AppImage", "x", false, false},
        {"app.flatpakref", "[Flatpak Ref]", false, false},
        // By content, whatever the name says.
        {"letter.txt", kElf, false, false},      {"picture.png", kPe, false, false},
        {"readme", "#!/bin/sh\necho hi\n", false, false},
        // A script that names its interpreter, though the type database takes it for text.
        {"notes.txt", "#!/opt/tool/run\necho hi\n", false, false},
        {"launcher.txt", "[Desktop Entry]\nType=Application\nExec=xterm\n", false, false},
        // With the exec bit.
        {"plain.txt", "hello", true, false},     {"tool", kElf, true, false},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        ASSERT_TRUE(test::writeFile(path, c.content));
        // The bit is added to the permissions the file has, and only after it was written.
        // plain.txt has the same content as note.txt, which opens, so the exec bit alone makes the
        // difference.
        if (c.exec)
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        const QString refusal = linkTargetRefusal(path);
        EXPECT_EQ(refusal.isEmpty(), c.opened) << c.name;
        // Files refused by name, by content and by exec bit share this one message. The loop below
        // expects another one, for files that are not known as programs but are no documents
        // either.
        if (!c.opened)
            EXPECT_EQ(refusal, QStringLiteral("プログラムやスクリプトは開けません。")) << c.name;
    }
    // Not documents: an unknown type, whatever its content, and a content that contradicts its name.
    for (const auto &[name, content] : {std::pair{"evil.bin", QByteArray("hello\n")}, {"evil", QByteArray("\x01\x02\x03")},
                                        {"archive.zip", QByteArray("PK\x03\x04")}, {"photo2.png", QByteArray("PK\x03\x04")}}) {
        // The four bytes that pass in word.docx above are refused here: under the name
        // archive.zip, and under photo2.png, where they contradict the name. evil.bin holds plain
        // text and is still refused.
        const QString path = dir.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(test::writeFile(path, content));
        EXPECT_EQ(linkTargetRefusal(path), QStringLiteral("書類でないファイルは開けません。")) << name;
    }
    // A link goes by its own name and its target's.
    ASSERT_TRUE(QFile::link(dir.filePath("tool.sh"), dir.filePath("innocent.txt")));
    // The link is named as a text, but its target tool.sh is a script.
    EXPECT_FALSE(linkTargetRefusal(dir.filePath("innocent.txt")).isEmpty());
    // The other way round: the target is a plain text that opens, and the link's own name is a
    // launcher's.
    ASSERT_TRUE(QFile::link(dir.filePath("note.txt"), dir.filePath("note.desktop")));
    EXPECT_FALSE(linkTargetRefusal(dir.filePath("note.desktop")).isEmpty());
    ASSERT_TRUE(QFile::link(dir.filePath("note.txt"), dir.filePath("other.txt")));
    // Both names are those of texts, so being a link is no reason for a refusal by itself.
    EXPECT_TRUE(linkTargetRefusal(dir.filePath("other.txt")).isEmpty());
    // A directory gets no refusal.
    EXPECT_TRUE(linkTargetRefusal(dir.path()).isEmpty());
}

// Launchers whose type descends from plain text, and Office files whose format carries macros,
// are refused though their type passes for a document's; so is a link to them under a
// document's name.
TEST(LinkTargets, LaunchersAndMacroDocumentsAreRefusedWhateverTheirTextType)
{
    // The two messages tell which rule refused the file, so a macro document taken for a program
    // would fail the test.
    const QString program = QStringLiteral("プログラムやスクリプトは開けません。");
    const QString macros = QStringLiteral("マクロを含む形式の書類は開けません。");
    const struct Case {
        const char *name;
        QByteArray content;
        QString refusal;
    } cases[] = {
        {"desk.ica", "[WFClient]\nVersion=2\n[ApplicationServers]\nDesk=\n", program},
        {"office.rdp", "full address:s:host\n", program},
        {"letter.docm", "PK\x03\x04", macros},
        {"sheet.xlsm", "PK\x03\x04", macros},
        {"slides.pptm", "PK\x03\x04", macros},
        {"BOOK.XLSB", "PK\x03\x04", macros},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        ASSERT_TRUE(test::writeFile(path, c.content));
        // BOOK.XLSB is in capitals, so the suffix has to match whatever its case.
        EXPECT_EQ(linkTargetRefusal(path), c.refusal) << c.name;
        // The whole name of the target goes into the link's name, as in innocent-letter.docm.txt.
        // The last suffix is still .txt, and each case gets a name of its own, since making a link
        // over an existing file fails.
        const QString link = dir.filePath(QStringLiteral("innocent-%1.txt").arg(QString::fromUtf8(c.name)));
        ASSERT_TRUE(QFile::link(path, link));
        EXPECT_EQ(linkTargetRefusal(link), c.refusal) << "a link to " << c.name;
    }
    // Their macro-free and plain relatives still open.
    for (const char *name : {"letter.docx", "sheet.xlsx", "slides.pptx"}) {
        // The content is the same as that of the macro documents above, so the suffix alone
        // decides between opening and refusing.
        const QString path = dir.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(test::writeFile(path, "PK\x03\x04"));
        EXPECT_TRUE(linkTargetRefusal(path).isEmpty()) << name;
    }
}

// The opener may go by the link's target: a link named as a text whose target's own name is
// no document's is refused, though its content is plain text.
TEST(LinkTargets, ALinkNamedAsADocumentToATargetNamedOtherwiseIsRefused)
{
    QTemporaryDir dir;
    for (const char *target : {"page.unknownkind", "page"}) {
        SCOPED_TRACE(target);
        const QString path = dir.filePath(QString::fromUtf8(target));
        // With this content the link's own name would pass. One target has a suffix of no known
        // type, the other no suffix at all.
        ASSERT_TRUE(test::writeFile(path, "hello\n"));
        const QString link = dir.filePath(QStringLiteral("notes-%1.txt").arg(QString::fromUtf8(target)));
        ASSERT_TRUE(QFile::link(path, link));
        EXPECT_EQ(linkTargetRefusal(link), QStringLiteral("書類でないファイルは開けません。"));
    }
}

TEST(LinkTargets, AddressesOpenWithoutAttachments)
{
    // In a mailto address the query items named attach or attachment are dropped, and the rest
    // stay in their order. The names are compared without regard to case and after percent
    // decoding: ATTACH, %61ttach (attach) and %20attach (attach after a space) all go, which
    // leaves just cc. When no item is left, the question mark goes too. The last address is
    // refused, as it names no recipient once its attachment is gone.
    struct Case {
        const char *address;
        const char *opened; // "" when refused
    } cases[] = {
        {"https://example.org/a?b=1", "https://example.org/a?b=1"},
        {"mailto:a@example.org", "mailto:a@example.org"},
        {"mailto:a@example.org?subject=Hi&attach=/etc/passwd&body=x", "mailto:a@example.org?subject=Hi&body=x"},
        {"mailto:a@example.org?attachment=file:///home/u/.ssh/id_rsa", "mailto:a@example.org"},
        {"mailto:a@example.org?ATTACH=~/x&%61ttach=/y&%20attach=/z&cc=b@example.org", "mailto:a@example.org?cc=b@example.org"},
        {"javascript:alert(1)", ""},
        {"file:///bin/sh", ""},
        {"data:text/html,<script>1</script>", ""},
        {"mailto:?attach=/etc/passwd", ""},
    };
    for (const Case &c : cases) {
        const std::optional<QUrl> url = openableAddress(QString::fromUtf8(c.address));
        // A refused address has no URL and becomes a null string, which compares equal to the
        // empty one in the table.
        EXPECT_EQ(url ? url->toString(QUrl::FullyEncoded) : QString(), QString::fromUtf8(c.opened)) << c.address;
    }
}

TEST(LinkTargets, WebAddressesWithAUserNameOrPasswordAreKnown)
{
    // std::pair is spelled out in the first entry to give the list its type; the other braces
    // convert to it.
    for (const auto &[address, carries] : {std::pair{"http://user:pw@example.org/", true},
                                           {"https://bank.example.com@evil.example.net/", true},
                                           {"HTTPS://:secret@example.org", true},
                                           {"https://example.org/a@b", false},
                                           {"https://example.org/?u=user:pw@x", false},
                                           {"mailto:a@example.org", false}}) {
        // An address with a user name or password still opens here. Finding the credentials is the
        // separate question put to carriesCredentials().
        const std::optional<QUrl> url = openableAddress(QString::fromUtf8(address));
        ASSERT_TRUE(url) << address;
        // What counts is the part before the @ in front of the host: in the second address
        // bank.example.com is the user name and evil.example.net the host. A password without a
        // user name counts too, while an @ in the path, in the query or in a mail address does
        // not.
        EXPECT_EQ(carriesCredentials(*url), carries) << address;
    }
}

} // namespace
