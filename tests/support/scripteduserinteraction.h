#pragma once
// The question service of the tests: records what the program asked and answers from queues.
#include "common/userinteraction.h"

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
    bool runPrintDialog(QPrinter &printer, QObject *parent) override;
    bool runPageSetup(QPrinter &printer, QObject *parent) override;
    std::optional<QString> askText(const TextRequest &request) override;

    bool runLongTask(const ProgressRequest &request, const LongTask &work) override;

    std::deque<CautionAnswer> cautionAnswers;
    QList<ProgressRequest> progressRequests;
    bool stopLongTasks = false; // as if the user pressed cancel at once
    std::deque<std::optional<QString>> textAnswers;
    QList<TextRequest> textRequests;
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<std::optional<QString>> rowAnswers;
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
};

namespace test {

// Installs a fresh scripted service as the program's question service and returns it; it
// lives until the next service is installed.
ScriptedUserInteraction *installScriptedUi();

} // namespace test

} // namespace pinloft
