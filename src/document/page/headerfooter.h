#pragma once
// The header and footer texts of printed and exported pages: chosen by the document's
// header-and-footer setting, a number whose units digit 1 asks for the document's title, tens
// digit 1 for the long date (2: the long date and the long time) and hundreds digit 1 for the
// document's header-and-footer text.
#include <QDateTime>
#include <QString>

namespace pinloft {

class Page;

struct HeaderFooterTexts {
    QString left;   // left header
    QString right;  // right header
    QString footer; // centred footer

    bool empty() const { return left.isEmpty() && right.isEmpty() && footer.isEmpty(); }
    friend bool operator==(const HeaderFooterTexts &, const HeaderFooterTexts &) = default;
};

// The title of a document that has no file, or whose file is gone.
QString untitledName();

// The three texts for a choice; digits other than the ones named above, and negative choices,
// give empty texts. The date and time are those of now, in the system's long forms.
HeaderFooterTexts headerFooterTexts(qint64 choice, const QString &title, const QString &footerText,
                                    const QDateTime &now);
// The same from a document's own settings.
HeaderFooterTexts headerFooterTexts(const Page &page, const QString &title, const QDateTime &now);

// A name without its extension ("plan.final.pnlds" gives "plan.final", "memo.2024" stays).
QString nameWithoutExtension(const QString &name);
// The title printing gives a document: its file's name without extension while the file
// exists, else untitledName().
QString printTitle(const Page &page);

} // namespace pinloft
