// The desktop tells the older documents by their names and, when a name lost its ".pnl", by the
// bytes they start with, as the shared MIME package declares them. GLib's type detection, which
// file managers use, must name the program's type for files that the program's own readers take
// for documents, and only for those.
#include "document/page/documentkind.h"
#include "platform/container.h"

#include "oldformat_maker.h"
#include "support/testutil.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace pinloft {
namespace {

const std::string kDocument = "application/x-pinloft-document";

class MimePackage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
            GTEST_SKIP() << "update-mime-database or gio is missing (shared-mime-info, libglib2.0-bin)";
        ASSERT_TRUE(m_data.isValid());
        const QString packages = m_data.filePath(QStringLiteral("mime/packages"));
        ASSERT_TRUE(QDir().mkpath(packages));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PINLOFT_PACKAGING "/pinloft.xml"), packages + u"/pinloft.xml"));
        QProcess update;
        update.setProcessEnvironment(environment());
        update.start(QStringLiteral("update-mime-database"), {m_data.filePath(QStringLiteral("mime"))});
        ASSERT_TRUE(update.waitForFinished(30000));
        ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();
    }

    // The package installed for this user only.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_data.path());
        env.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
        return env;
    }

    // The type GLib gives the file.
    std::string typeOf(const QString &path) const
    {
        QProcess gio;
        gio.setProcessEnvironment(environment());
        gio.start(QStringLiteral("gio"), {QStringLiteral("info"), QStringLiteral("--attributes=standard::content-type"), path});
        if (!gio.waitForFinished(30000))
            return std::string();
        const QByteArray field = "standard::content-type:";
        for (const QByteArray &line : gio.readAllStandardOutput().split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.startsWith(field))
                return trimmed.mid(field.size()).trimmed().toStdString();
        }
        return std::string();
    }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_files.filePath(name);
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }

    QTemporaryDir m_data;
    QTemporaryDir m_files;
};

TEST_F(MimePackage, OldestDocumentIsKnownByItsHeaderWithoutItsName)
{
    const QString path = write(QStringLiteral("Board"), test::OldStream().header("panel:a:b:c:3").i32(0).bytes());
    ASSERT_TRUE(gOldestHeaderAtStart(path));
    EXPECT_EQ(typeOf(path), kDocument);
}

TEST_F(MimePackage, ContainerDocumentIsKnownByItsMarkWithoutItsName)
{
    const QString path = m_files.filePath(QStringLiteral("Board"));
    ASSERT_TRUE(container::write(path, {{QStringLiteral("header"), QByteArray("x")}}).ok());
    ASSERT_TRUE(container::Volume::open(path).has_value());
    EXPECT_EQ(typeOf(path), kDocument);
}

TEST_F(MimePackage, NamesTellTheKinds)
{
    const struct {
        const char *name;
        const char *type;
    } cases[] = {
        {"Damaged.pnl", "application/x-pinloft-document"},
        {"Clips.fnkd", "application/x-pinloft-clipset"},
        {"Sales.tbu", "application/x-tabulo-table"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(typeOf(write(QString::fromLatin1(c.name), QByteArray(64, '\x01'))), c.type) << c.name;
}

TEST_F(MimePackage, UnscrambledHeaderIsNoDocument)
{
    // The words of the header in plain text are a text file, as the program's reader finds too.
    const QString path = write(QStringLiteral("Notes"), "panel:a:b:c:3\nPnlfVol and more plain text\n");
    ASSERT_FALSE(gOldestHeaderAtStart(path));
    EXPECT_EQ(typeOf(path), "text/plain");
}

} // namespace
} // namespace pinloft
