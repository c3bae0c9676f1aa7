#include "app/qttranslations.h"

#include "common/trace.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace pinloft {

namespace {

// The words of Qt's file-kind names that its Japanese translation lacks: a file dialog's type
// column would say "Folder" for every folder. Asked from the file dialog's worker thread too,
// so a fixed table and nothing else.
class MissingQtWords : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        struct Word {
            const char *context;
            const char *source;
            const char16_t *japanese;
        };
        static constexpr Word words[] = {
            {"QAbstractFileIconProvider", "Folder", u"フォルダ"},
            {"QAbstractFileIconProvider", "File Folder", u"フォルダ"},
            {"QAbstractFileIconProvider", "Drive", u"ドライブ"},
            {"QAbstractFileIconProvider", "Shortcut", u"ショートカット"},
            {"QAbstractFileIconProvider", "Alias", u"エイリアス"},
            {"QAbstractFileIconProvider", "Unknown", u"不明"},
        };
        if (!context || !sourceText)
            return {};
        for (const Word &word : words)
            if (std::strcmp(context, word.context) == 0 && std::strcmp(sourceText, word.source) == 0)
                return QString::fromUtf16(word.japanese);
        return {};
    }

    bool isEmpty() const override { return false; }
};

} // namespace

bool installQtTranslations(QCoreApplication &app)
{
    // Asked after Qt's own translations, which it does not overrule.
    app.installTranslator(new MissingQtWords(&app));
    // Every other word of the program is Japanese, whatever the system's locale.
    auto *translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder)) {
        TRACE(QStringLiteral("Qt's Japanese translations are missing in ") + folder);
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}

} // namespace pinloft
