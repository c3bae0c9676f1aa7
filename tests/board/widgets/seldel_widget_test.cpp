// Delete by condition on the board widget: which link cards count as having lost their target.
#include "panefixture.h"

#include "common/dialogfields/seldeldlgfields.h"
#include "support/testutil.h"

#include <QTemporaryDir>

using namespace pinloft;
using namespace pinloft::test;

namespace {

// Runs the delete-by-condition dialog once over seven link cards. An empty path and no path at all
// both count as a lost target, and so does a path where no file was ever written, as with
// gone.tbl.
TEST_F(BoardPaneTest, ALinkWithoutAPathHasLostItsTarget)
{
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("here.txt"));
    ASSERT_TRUE(writeFile(present, "here"));
    struct Case {
        const char *kind;
        std::optional<QString> path;
        bool deleted;
    } cases[] = {
        {"textFile", QString(), true},
        {"pictFile", std::nullopt, true},
        {"webFile", QString(), true},
        {"tbloFile", dir.filePath(QStringLiteral("gone.tbl")), true},
        {"textFile", present, false},
        // Cards that link a board or a binder are never tested for their target.
        {"child", QString(), false},
        {"binder", std::nullopt, false},
    };
    // Holds the card numbers in the order of the cases, so index i finds both again at the end.
    // Its size also spaces the cards: y is 10, 60, 110 and so on, which keeps cards 40 high apart.
    QList<qint64> numbers;
    for (const Case &c : cases) {
        const qint64 n = textCard(QStringLiteral("リンク"), 10, 10 + 50 * numbers.size(), 100, 40);
        item(n).kind = QString::fromLatin1(c.kind);
        item(n).path = c.path;
        numbers << n;
    }
    showPane();
    ui->selDelAnswers.push_back([](SelDelDlgFields &d) {
        SelDel_Check(d, "CheckItem", true);
        SelDel_Check(d, "CheckLink", true);
        d.pReturn = true;
    });
    // Both answers must be queued before GenSelDelDlg runs.
    ui->cautionAnswers = {CautionAction};
    pane.board().dialogs().GenSelDelDlg();
    // A deleted card keeps its number and only its kind turns to "del".
    for (qsizetype i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(item(numbers[i]).kind == QStringLiteral("del"), cases[i].deleted)
            << cases[i].kind << " " << qPrintable(cases[i].path.value_or(QStringLiteral("(none)")));
}

} // namespace
