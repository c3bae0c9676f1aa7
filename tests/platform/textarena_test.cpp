// Texts made in shared blocks read as made, end in a null as every QString does, change on
// their own, and outlive the arena and each other; a copied arena writes into blocks of its own.
#include "platform/textarena.h"

#include <QList>
#include <gtest/gtest.h>

#include <algorithm>

using namespace pinloft;

namespace {

QString expectedText(int i)
{
    return QStringLiteral("カード %1 の見出し").arg(i).left(1 + i % 17);
}

QString madeIn(TextArena &arena, const QString &text)
{
    return arena.make(text.size(), [&](char16_t *to) { std::copy_n(text.utf16(), text.size(), to); });
}

} // namespace

TEST(TextArena, TextsShareBlocksYetChangeAndLiveOnTheirOwn)
{
    QList<QString> texts;
    {
        TextArena arena;
        for (int i = 0; i < 5000; ++i) // several blocks' worth
            texts.append(madeIn(arena, expectedText(i)));
    }
    // One after another in a block, each with its null.
    EXPECT_EQ(texts[1].constData(), texts[0].constData() + texts[0].size() + 1);
    for (int i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(texts[i], expectedText(i)) << i;
        ASSERT_EQ(texts[i].utf16()[texts[i].size()], 0) << i;
    }

    // Changed while their block is shared, and alone in it, they leave the others as they were.
    const struct {
        const char *name;
        void (*change)(QString &);
        QString (*expected)(int);
    } changes[] = {
        {"appended", [](QString &s) { s.append(QStringLiteral("追記")); },
         [](int i) -> QString { return expectedText(i) + QStringLiteral("追記"); }},
        {"prepended", [](QString &s) { s.prepend(u'前'); }, [](int i) -> QString { return u'前' + expectedText(i); }},
        {"written over", [](QString &s) { s[0] = u'X'; }, [](int i) -> QString { return u'X' + expectedText(i).mid(1); }},
        {"grown long", [](QString &s) { s.append(QString(40000, u'長')); },
         [](int i) -> QString { return expectedText(i) + QString(40000, u'長'); }},
    };
    for (int i = 0; i < 40; ++i)
        changes[i % 4].change(texts[i * 7]);
    for (int i = 0; i < texts.size(); ++i) {
        const auto *change = i % 7 == 0 && i < 280 ? &changes[(i / 7) % 4] : nullptr;
        ASSERT_EQ(texts[i], change ? change->expected(i) : expectedText(i)) << i << (change ? change->name : "");
    }

    // The last texts of their blocks, changed in place there.
    QList<QString> survivors;
    for (int i = 0; i < texts.size(); i += 1500)
        survivors.append(texts[i]);
    texts.clear();
    for (int n = 0; n < survivors.size(); ++n) {
        const QString was = survivors[n];
        survivors[n].append(QStringLiteral("、残り"));
        survivors[n].append(QString(3000, u'続'));
        EXPECT_EQ(survivors[n], was + QStringLiteral("、残り") + QString(3000, u'続')) << n;
        EXPECT_EQ(survivors[n].utf16()[survivors[n].size()], 0) << n;
    }
}

TEST(TextArena, ACopyWritesIntoBlocksOfItsOwn)
{
    TextArena first;
    const QString a = madeIn(first, QStringLiteral("一つ目"));
    TextArena second = first;
    TextArena third;
    third = first;
    const QString b = madeIn(first, QStringLiteral("二つ目"));
    const QString c = madeIn(second, QStringLiteral("写しの"));
    const QString d = madeIn(third, QStringLiteral("代入の"));
    EXPECT_EQ(a, QStringLiteral("一つ目"));
    EXPECT_EQ(b, QStringLiteral("二つ目"));
    EXPECT_EQ(c, QStringLiteral("写しの"));
    EXPECT_EQ(d, QStringLiteral("代入の"));
    EXPECT_EQ(b.constData(), a.constData() + a.size() + 1);
    EXPECT_NE(c.constData(), b.constData());
    EXPECT_NE(d.constData(), b.constData());
}
