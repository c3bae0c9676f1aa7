#pragma once
// A palette with scripted answers and a private preference folder.
#include "common/preffolder.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "parts/clipset.h"
#include "platform/binarystream.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <deque>

namespace pinloft::test {

// An older record stream with one text record.
inline QByteArray olderStream(const QByteArray &text)
{
    QByteArray bytes;
    BinaryWriter w(&bytes);
    w.writePString("h");
    w.writeInt32(0);
    w.writeInt32(0);
    w.writeInt32(1);
    w.writePString("text\t0\t0\t0\t0\t0");
    w.writePString("0\t0\t80\t60");
    w.writePString("10\t5");
    w.writeBytes32(text);
    return bytes;
}

struct ClipSetFixture : ::testing::Test {
    ScriptedUserInteraction *ui = nullptr;
    ClipSet palette;
    std::deque<std::optional<QString>> chooserAnswers;
    QList<PartsChooserRequest> chooserRequests;

    void SetUp() override
    {
        ui = test::installScriptedUi();
        // A fresh preference folder for every test, also when the suite runs in one process.
        QDir(gPrefFolderPath()).removeRecursively();
        QDir().mkpath(gPrefFolderPath());
        palette.chooser = [this](const PartsChooserRequest &request) -> std::optional<QString> {
            chooserRequests.append(request);
            if (chooserAnswers.empty())
                return std::nullopt;
            const std::optional<QString> answer = chooserAnswers.front();
            chooserAnswers.pop_front();
            return answer;
        };
    }

    static QString prefFile(const QString &name) { return QDir(gPrefFolderPath()).filePath(name); }

    static QImage solid(int w, int h, QRgb colour)
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    }

    // Appends a part as the board's copy command does.
    void addPart(const QString &kind, const QString &item = QString(), const QString &path = QString(),
                 std::optional<QImage> pict = std::nullopt, std::optional<QByteArray> itemA = std::nullopt,
                 qint64 w = 80, qint64 h = 60)
    {
        palette.MakeItem(kind, 100, 200, w, h, 1, 0xFF0000, false, true, item, QByteArray(), pict, 150, path,
                         solid(40, 30, 0xFF00FF00), false, QString(), 1, itemA);
    }
};

} // namespace pinloft::test
