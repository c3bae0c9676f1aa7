// A start from a terminal: the usual options answer and end; without a display for the window
// system Qt would use, the start ends with a message of its own instead of Qt's abort.
#include "app/commandline.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinloft;

TEST(CommandLine, HelpAndVersionAnswerAndAFileIsAStart)
{
    struct Case {
        QStringList arguments;
        const char *answerStart; // nullptr: a start, no answer
    } cases[] = {
        {{"pinloft", "--help"}, "使い方: pinloft [ファイル...]\n"},
        {{"pinloft", "-h"}, "使い方: pinloft [ファイル...]\n"},
        {{"pinloft", "a.pnlds", "--help"}, "使い方: pinloft [ファイル...]\n"},
        {{"pinloft", "--version"}, "Pinloft バージョン "},
        {{"pinloft"}, nullptr},
        {{"pinloft", "a.pnlds", "/tmp/b"}, nullptr},
        // The program's own name is no option, nor is an option inside a file's name.
        {{"--help"}, nullptr},
        {{"pinloft", "./--help", "x--version"}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const std::optional<QString> answer = commandLineAnswer(c.arguments);
        ASSERT_EQ(answer.has_value(), c.answerStart != nullptr);
        if (!answer)
            continue;
        EXPECT_TRUE(answer->startsWith(QString::fromUtf8(c.answerStart))) << answer->toStdString();
        EXPECT_TRUE(answer->endsWith(u'\n'));
    }
    const QString version = *commandLineAnswer({"pinloft", "--version"});
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Pinloft バージョン [0-9]+(\\.[0-9]+)+\n$")).match(version).hasMatch())
        << version.toStdString();
    const QString help = *commandLineAnswer({"pinloft", "--help"});
    EXPECT_TRUE(help.contains(QStringLiteral("--version")));
}

TEST(CommandLine, AWindowCanOpenOnlyWhereTheChosenWindowSystemHasADisplay)
{
    QTemporaryDir runtime, waylandRuntime;
    QFile socket(QDir(waylandRuntime.path()).filePath(QStringLiteral("wayland-0")));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly)); // stands for the compositor's default socket
    struct Case {
        QStringList environment;
        QStringList arguments;
        bool reachable;
    } cases[] = {
        // Nothing chosen: either window system will do.
        {{}, {}, false},
        {{"DISPLAY=:0"}, {}, true},
        {{"WAYLAND_DISPLAY=wayland-1"}, {}, true},
        {{"DISPLAY="}, {}, false},
        {{"XDG_RUNTIME_DIR=wayland"}, {}, true},
        {{"XDG_RUNTIME_DIR=runtime"}, {}, false},
        // A window system chosen needs its own display.
        {{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-0"}, {}, false},
        {{"QT_QPA_PLATFORM=xcb", "DISPLAY=:1"}, {}, true},
        {{"QT_QPA_PLATFORM=wayland", "DISPLAY=:1"}, {}, false},
        {{"QT_QPA_PLATFORM=wayland-egl", "WAYLAND_DISPLAY=w"}, {}, true},
        {{"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:1"}, {}, true},
        {{"QT_QPA_PLATFORM=xcb:nograb", "DISPLAY=:1"}, {}, true},
        {{"QT_QPA_PLATFORM=wayland;xcb"}, {}, false},
        {{"QT_QPA_PLATFORM="}, {}, false},
        // Platforms that need no session start anywhere.
        {{"QT_QPA_PLATFORM=offscreen"}, {}, true},
        {{"QT_QPA_PLATFORM=minimal"}, {}, true},
        {{"QT_QPA_PLATFORM=vnc"}, {}, true},
        // Qt's own options win over the environment.
        {{"QT_QPA_PLATFORM=xcb"}, {"-platform", "offscreen"}, true},
        {{"QT_QPA_PLATFORM=offscreen"}, {"--platform", "xcb"}, false},
        {{"QT_QPA_PLATFORM=xcb"}, {"-display", ":3"}, true},
        {{}, {"a.pnlds"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.environment.join(u' ') + u" | " + c.arguments.join(u' ')).toStdString());
        QProcessEnvironment environment;
        for (const QString &pair : c.environment) {
            QString value = pair.section(u'=', 1);
            if (pair.startsWith(QStringLiteral("XDG_RUNTIME_DIR=")))
                value = value == u"wayland" ? waylandRuntime.path() : runtime.path();
            environment.insert(pair.section(u'=', 0, 0), value);
        }
        EXPECT_EQ(graphicalSessionReachable(QStringList{"pinloft"} + c.arguments, environment), c.reachable);
    }
    EXPECT_TRUE(noGraphicalSessionMessage().contains(QStringLiteral("グラフィカルセッション")));
}
