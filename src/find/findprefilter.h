#pragma once
// A quick look at the raw bytes of a current-format data file before it is parsed: when one
// of the search words cannot be anywhere in the file, no card of it can hold all the words,
// and the file need not be unarchived. The test may let a file through that holds no match
// (it then is read as usual); it never turns away a file that holds one.
//
// Card texts lie in the binary property list as ASCII or UTF-16 (big-endian) strings, or as
// UTF-8 bytes. A word is looked for in its UTF-8 and UTF-16 forms, with ASCII letters in
// either case. Words whose letters have case forms outside ASCII are not looked for at all,
// nor is any word in a file that holds a text property list, whose escapes and base64 hide
// the text.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

namespace pinloft {

class FindPrefilter
{
public:
    explicit FindPrefilter(const QStringList &words);

    // False only when some word certainly does not occur in any text of the data.
    bool mayMatch(QByteArrayView data) const;

private:
    // One byte pattern. The bytes that are ASCII letters of the word (not the bytes of a
    // UTF-16 unit beyond ASCII, which has no case) are compared folded to lower case.
    struct Pattern {
        QByteArray lowered;
        QByteArray folds; // per byte: 1 where the byte is compared without case
    };
    struct Word {
        Pattern likelier; // the form a card's text most likely takes: looked for first
        Pattern other;
        bool foldsFromOutsideAscii = false; // holds s or k, which U+017F and U+212A fold to
    };
    static Pattern makePattern(const QByteArray &bytes, bool utf16);
    static bool contains(QByteArrayView data, const Pattern &pattern);

    QList<Word> m_words;
    bool m_usable = false;
};

} // namespace pinloft
