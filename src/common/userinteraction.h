#pragma once
// Every question the program asks the user goes through one replaceable service, so the model
// never touches a widget and tests answer with scripted replies instead of blocking.
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QImage;
class QPrinter;

namespace pinloft {

struct BoardWinPrefFields;
struct FigurePrefDlgFields;
struct ItemPrefDlgFields;
struct SelDelDlgFields;

// A caution box: message dialog with one, two or three buttons.
struct CautionBox {
    QPointer<QObject> parent;  // window the box is modal to (shown as a sheet), or none
    qint64 buttons = 1;        // 1 or less: action only; 2: + cancel; 3 or more: + alternate
    QString actionCaption;
    QString cancelCaption;
    QString alternateCaption;
    QString message;
    QString explanation;       // empty: no explanation text
    bool beep = false;
};

// The button that ended a caution box, as the callers compare it.
enum CautionAnswer : qint64 { CautionCancel = 0, CautionAction = 1, CautionAlternate = -1 };

// The colour chooser's request and answer.
struct ColourRequest {
    QPointer<QObject> parent;
    QColor initial;
    QString prompt;
    bool allowTransparent = false;
};
struct ColourAnswer {
    bool confirmed = false;   // a colour was chosen
    bool transparent = false; // the transparent chip was chosen
    QColor colour;
};

// A file or folder chooser.
struct FileRequest {
    enum class Mode { OpenFile, OpenFolder, SaveFile };
    Mode mode = Mode::OpenFile;
    QPointer<QObject> parent;
    QString title;
    QStringList nameFilters;      // Qt's form ("書類 (*.pnlds)"); empty: any file
    QStringList bundleExtensions; // folders with these extensions are chosen as one file
    QString defaultSuffix;        // save dialogs: added to a typed name without an extension
    QString initialFolder;        // empty: wherever the platform chooses
    QString suggestedName;        // save dialogs only
};

// A choice of one row of a popup, as the encoding dialog offers it ("-" rows are separators).
struct ChoiceRequest {
    QPointer<QObject> parent;
    QString title;
    QStringList rows;
    qint64 selected = 0;
    QString actionCaption;
    QString cancelCaption;
};

// One line of text asked for in a small dialog (the find dialog): a label, a field that starts
// empty, and an action button usable only while the field is not empty.
struct TextRequest {
    QPointer<QObject> parent;
    QString title;
    QString label;
    QString actionCaption;
    QString cancelCaption;
};

// Long work, such as reading a large document: what the progress window says.
struct ProgressRequest {
    QPointer<QObject> parent;
    QString message;
    // Work that must not end halfway (a save's files) shows no cancel button and is not
    // stopped by closing its window.
    bool stoppable = true;
};

// The work of a long task; it looks at stop now and then and ends early once it is set.
using LongTask = std::function<void(const std::atomic<bool> &stop)>;

class UserInteraction
{
public:
    virtual ~UserInteraction() = default;
    virtual void beep() = 0;
    virtual CautionAnswer caution(const CautionBox &box) = 0;
    virtual ColourAnswer chooseColour(const ColourRequest &request) = 0;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<QString> chooseFile(const FileRequest &request)
    {
        Q_UNUSED(request);
        return std::nullopt;
    }
    // The chosen row's text, or nothing when cancelled.
    virtual std::optional<QString> chooseRow(const ChoiceRequest &request)
    {
        Q_UNUSED(request);
        return std::nullopt;
    }
    // The same choice where rows may repeat: the chosen row's index (every row is a row, "-"
    // included), or nothing when cancelled.
    virtual std::optional<qint64> chooseRowIndex(const ChoiceRequest &request)
    {
        Q_UNUSED(request);
        return std::nullopt;
    }
    // The print dialog on printer (which holds the job's page setup and takes the user's
    // choices); true when the user asked to print.
    virtual bool runPrintDialog(QPrinter &printer, QObject *parent)
    {
        Q_UNUSED(printer);
        Q_UNUSED(parent);
        return false;
    }
    // The page-setup sheet on printer; true when the user confirmed the changed setup.
    virtual bool runPageSetup(QPrinter &printer, QObject *parent)
    {
        Q_UNUSED(printer);
        Q_UNUSED(parent);
        return false;
    }
    // The text entered, or nothing when cancelled.
    virtual std::optional<QString> askText(const TextRequest &request)
    {
        Q_UNUSED(request);
        return std::nullopt;
    }
    // Runs the work on a worker thread and returns once it has ended. The windows stay
    // painted meanwhile, and a progress window with a cancel button appears when the work
    // takes longer than a moment. The work must touch no widget and nothing the event loop
    // may change; the user's input reaches no window but the progress window until the work
    // has ended. False when the user stopped it. This base runs it without a window.
    virtual bool runLongTask(const ProgressRequest &request, const LongTask &work);
    // Work of many steps on this thread (a drop of many files), told after each step how far
    // it has come: a progress window with a cancel button appears once the work takes longer
    // than a moment, and done == total closes it. False once the user asked to stop (the
    // button, Escape or Ctrl+.). This base never stops.
    virtual bool stepProgress(const ProgressRequest &request, qint64 done, qint64 total)
    {
        Q_UNUSED(request);
        Q_UNUSED(done);
        Q_UNUSED(total);
        return true;
    }

    // The board's settings dialogs, run modally within parent on fields their driver filled;
    // they leave the answer in pReturn and the result properties. This base cancels.
    virtual void runItemPref(ItemPrefDlgFields &fields, QObject *parent);
    virtual void runFigurePref(FigurePrefDlgFields &fields, QObject *parent);
    virtual void runSelDel(SelDelDlgFields &fields, QObject *parent);
    virtual void runBoardWinPref(BoardWinPrefFields &fields, QObject *parent);
    // The picture export dialog over a copy of the board's picture; it writes the file itself.
    virtual void runPictureExport(const QImage &picture, QObject *parent)
    {
        Q_UNUSED(picture);
        Q_UNUSED(parent);
    }
    // The font chooser sheet for a font display name; the chosen display name, or nothing.
    virtual std::optional<QString> chooseFont(const QString &displayName, QObject *parent)
    {
        Q_UNUSED(displayName);
        Q_UNUSED(parent);
        return std::nullopt;
    }
};

// The service in use; the application installs the widget implementation at start-up.
// Until then a silent service answers Cancel and chooses nothing.
UserInteraction &gUi();
// Installs a service; the previous one is destroyed.
void setUserInteraction(std::unique_ptr<UserInteraction> service);

// While any modal dialog, file dialog, colour chooser or sheet is up the application refuses
// to quit. A depth counter, so nested dialogs do not clear it early.
bool gAppMenuDsbl();
// Calls done on context's thread once no such box is up: when the count next falls to nought
// (queued, so the code that closed the last box goes on first), or queued at once when none is
// up now. Dropped when context goes first.
void afterAppMenuDsbl(QObject &context, std::function<void()> done);
class AppMenuDisabler
{
public:
    AppMenuDisabler();
    ~AppMenuDisabler();
    AppMenuDisabler(const AppMenuDisabler &) = delete;
    AppMenuDisabler &operator=(const AppMenuDisabler &) = delete;
};

} // namespace pinloft
