#pragma once
// The user-interaction service on Qt widgets: message boxes, the colour dialog, the file
// dialogs (which take a document bundle folder as one file), the one-popup chooser, the print
// dialog, the page-setup sheet and the progress window of long work.
#include "common/userinteraction.h"

namespace pinloft {

class WidgetUserInteraction : public UserInteraction
{
public:
    void beep() override;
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
};

} // namespace pinloft
