#pragma once
// The question service of the tests: records what the program asked and answers from queues.
#include "common/userinteraction.h"

#include <atomic>
#include <deque>

namespace pinloft {

// A service for tests: records what was asked and answers from queues (Cancel and a
// cancelled colour chooser when a queue is empty).
class ScriptedUserInteraction : public UserInteraction
{
public:
    void beep() override { ++beeps; }
    CautionAnswer caution(const CautionBox &box) override;
    ColourAnswer chooseColour(const ColourRequest &request) override;
    std::optional<QString> chooseFile(const FileRequest &request) override;
    std::optional<QString> chooseRow(const ChoiceRequest &request) override;
    std::optional<qint64> chooseRowIndex(const ChoiceRequest &request) override;
    bool runPrintDialog(QPrinter &printer, QObject *parent) override;
    bool runPageSetup(QPrinter &printer, QObject *parent) override;
    std::optional<QString> askText(const TextRequest &request) override;

    bool runLongTask(const ProgressRequest &request, const LongTask &work) override;
    bool stepProgress(const ProgressRequest &request, qint64 done, qint64 total) override;
    void runItemPref(ItemPrefDlgFields &fields, QObject *parent) override;
    void runFigurePref(FigurePrefDlgFields &fields, QObject *parent) override;
    void runSelDel(SelDelDlgFields &fields, QObject *parent) override;
    void runBoardWinPref(BoardWinPrefFields &fields, QObject *parent) override;
    void runPictureExport(const QImage &picture, QObject *parent) override;
    std::optional<QString> chooseFont(const QString &displayName, QObject *parent) override;

    // The user's work in each dialog: it acts on the fields through the dialog's handlers and
    // ends with a button. None left: the dialog is cancelled.
    std::deque<std::function<void(ItemPrefDlgFields &)>> itemPrefAnswers;
    std::deque<std::function<void(FigurePrefDlgFields &)>> figurePrefAnswers;
    std::deque<std::function<void(SelDelDlgFields &)>> selDelAnswers;
    std::deque<std::function<void(BoardWinPrefFields &)>> boardWinPrefAnswers;
    std::deque<std::optional<QString>> fontAnswers;
    QList<QImage> pictureExports; // each picture handed to the export dialog
    int dialogsShown = 0;

    std::deque<CautionAnswer> cautionAnswers;
    QList<ProgressRequest> progressRequests;
    bool stopLongTasks = false; // as if the user pressed cancel at once
    // Called again and again on the calling thread while a long task runs, between rounds of
    // its events, as the program paints its windows meanwhile: a painting of the document
    // shows whatever the task and the painting both touch.
    std::function<void()> whileLongTask;
    std::optional<qint64> stopStepsAt; // stepped work is stopped once it has done this many
    QList<qint64> stepsSeen;
    std::deque<std::optional<QString>> textAnswers;
    QList<TextRequest> textRequests;
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<std::optional<QString>> rowAnswers;
    std::deque<std::optional<qint64>> rowIndexAnswers;
    QList<FileRequest> fileRequests;
    QList<ChoiceRequest> rowRequests;
    // Answers of the print dialog and the page-setup sheet: each may change the printer (its
    // output file, paper) and returns whether the user went on. None left: cancelled.
    using PrinterAnswer = std::function<bool(QPrinter &)>;
    std::deque<PrinterAnswer> printAnswers;
    std::deque<PrinterAnswer> pageSetupAnswers;
    int printDialogs = 0;
    int pageSetups = 0;
    std::deque<ColourAnswer> colourAnswers;
    QList<CautionBox> cautions;
    QList<ColourRequest> colourRequests;
    int beeps = 0;
    // gAppMenuDsbl as it was while each caution box was up.
    QList<bool> menuDisabledDuringCaution;
    // Questions and progress windows asked for from another thread than the interface's,
    // where the real service would make widgets.
    std::atomic<int> askedOffTheInterfaceThread{0};

private:
    void noteThread();
};

namespace test {

// Installs a fresh scripted service as the program's question service and returns it; it
// lives until the next service is installed.
ScriptedUserInteraction *installScriptedUi();

} // namespace test

} // namespace pinloft
