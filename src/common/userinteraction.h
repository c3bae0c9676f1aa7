#pragma once
// Every question the program asks the user goes through one replaceable service, so the model
// never touches a widget and tests answer with scripted replies instead of blocking.
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <memory>

namespace pinloft {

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

class UserInteraction
{
public:
    virtual ~UserInteraction() = default;
    virtual void beep() = 0;
    virtual CautionAnswer caution(const CautionBox &box) = 0;
    virtual ColourAnswer chooseColour(const ColourRequest &request) = 0;
};

// The service in use; the application installs the widget implementation at start-up.
// Until then (and in tests that install none) a scripted service answers Cancel.
UserInteraction &gUi();
// Installs a service; the previous one is destroyed.
void setUserInteraction(std::unique_ptr<UserInteraction> service);

// A service for tests: records what was asked and answers from queues (Cancel and a
// cancelled colour chooser when a queue is empty).
class ScriptedUserInteraction : public UserInteraction
{
public:
    void beep() override { ++beeps; }
    CautionAnswer caution(const CautionBox &box) override;
    ColourAnswer chooseColour(const ColourRequest &request) override;

    std::deque<CautionAnswer> cautionAnswers;
    std::deque<ColourAnswer> colourAnswers;
    QList<CautionBox> cautions;
    QList<ColourRequest> colourRequests;
    int beeps = 0;
    // gAppMenuDsbl as it was while each caution box was up.
    QList<bool> menuDisabledDuringCaution;
};

// While any modal dialog, file dialog, colour chooser or sheet is up the application refuses
// to quit. A depth counter, so nested dialogs do not clear it early.
bool gAppMenuDsbl();
class AppMenuDisabler
{
public:
    AppMenuDisabler();
    ~AppMenuDisabler();
    AppMenuDisabler(const AppMenuDisabler &) = delete;
    AppMenuDisabler &operator=(const AppMenuDisabler &) = delete;
};

} // namespace pinloft
