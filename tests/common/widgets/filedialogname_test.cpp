// Names holding a double quote in Qt's file dialog: written under exactly the name and in the
// folder shown, where Qt's own reading would split the name at the quotes.
#include "common/widgets/bundlefiledialog.h"

#include "support/testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinloft;

namespace {

struct Case {
    const char *suggested; // the suggested name ("" for none)
    const char *typed;     // typed over it ("" to keep the suggestion); %1 is the shown folder
    const char *expected;  // the chosen path relative to the shown folder
    bool bundle = false;   // a document save dialog, whose default suffix is added
    const char *suffix = ""; // the type's extension, added to a bare name
};

TEST(FileDialogName, AQuotedNameIsWrittenExactlyAsShown)
{
    const Case cases[] = {
        {"bind\"er<…>&", "", "bind\"er<…>&"},
        {"a \"b\" \"c\".pdf", "", "a \"b\" \"c\".pdf"},
        {"doc", "%1/sub/ev\"il.html", "sub/ev\"il.html"},
        {"", "ev\"il.html", "ev\"il.html"},
        {"", "\"il.html\"", "\"il.html\""},
        {"x\"y", "", "x\"y.pnlds", true},
        {"plain<&>.html", "", "plain<&>.html"},
        {"bind", "site", "site.html", false, "html"},
        {"bind", "site.htm", "site.htm", false, "html"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
        // Names that Qt's splitting would pick out.
        for (const char *decoy : {"il.html", "er<…>&", "c.pdf", "sub/il.html"})
            ASSERT_TRUE(test::writeFile(QDir(dir.path()).filePath(QString::fromUtf8(decoy)), "decoy"));
        FileRequest request;
        request.mode = FileRequest::Mode::SaveFile;
        request.initialFolder = dir.path();
        request.suggestedName = QString::fromUtf8(c.suggested);
        if (c.bundle)
            request.bundleExtensions = {QStringLiteral("pnlds")};
        request.defaultSuffix = QString::fromUtf8(c.suffix);
        BundleFileDialog dialog(nullptr, request);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        if (*c.suggested)
            EXPECT_EQ(name->text(), request.suggestedName);
        if (*c.typed) {
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, QString::fromUtf8(c.typed).arg(dir.path()));
        }
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.suggested << c.typed;
        const QString chosen = dialog.chosenPath();
        EXPECT_EQ(chosen, QDir(dir.path()).filePath(QString::fromUtf8(c.expected))) << c.suggested << c.typed;
        // What the export writes there: the file under that name and nothing else changed.
        ASSERT_TRUE(test::writeFile(chosen, "written"));
        EXPECT_EQ(test::readFile(QDir(dir.path()).filePath(QStringLiteral("il.html"))), QByteArray("decoy"));
        EXPECT_EQ(test::readFile(QDir(dir.path()).filePath(QStringLiteral("sub/il.html"))), QByteArray("decoy"));
        EXPECT_EQ(test::readFile(QDir(dir.path()).filePath(QStringLiteral("c.pdf"))), QByteArray("decoy"));
        EXPECT_FALSE(QFileInfo::exists(QDir::home().filePath(QStringLiteral("il.html"))));
    }
}

TEST(FileDialogName, TypedPathsAsQtReadsThem)
{
    const QString home = QDir::homePath();
    EXPECT_EQ(typedFilePath(QStringLiteral("/f"), QStringLiteral("a\"b"), QString()), QStringLiteral("/f/a\"b"));
    EXPECT_EQ(typedFilePath(QStringLiteral("/f"), QStringLiteral("~/a\"b"), QString()), home + QStringLiteral("/a\"b"));
    EXPECT_EQ(typedFilePath(QStringLiteral("/f"), QStringLiteral("/g/./a\"b"), QStringLiteral("pdf")),
              QStringLiteral("/g/a\"b.pdf"));
    EXPECT_EQ(typedFilePath(QStringLiteral("/f"), QStringLiteral("x\"y.z"), QStringLiteral("pdf")), QStringLiteral("/f/x\"y.z"));
}

} // namespace
