#pragma once
// The side bar of a board pane: the view-mode switch (sheet or list), the redraw and settings
// buttons, the view popup (actual size or whole view), the pointer's coordinates and the place
// of the group panel. It shows what the pane tells it and reports clicks.
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QToolButton;

namespace pinloft {

class BoardSideBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 203;

    explicit BoardSideBar(QWidget *parent = nullptr);

    void setSegment(qint64 segment);
    void setViewRow(qint64 row, bool enabled);
    // The controls of the board views (hidden in the list view).
    void setBoardControlsVisible(bool visible);
    void setCoordinates(const QString &text);
    void setSettingsAvailable(bool available);

    QLabel *Label1() const { return m_coordinates; }
    QComboBox *PopupMenu1() const { return m_viewPopup; }
    QToolButton *sheetButton() const { return m_sheet; }
    QToolButton *listButton() const { return m_list; }
    QToolButton *SegmentedControl2() const { return m_settings; }
    QToolButton *SegmentedControl3() const { return m_redraw; }
    QWidget *ContainerGroup1() const { return m_groups; }

Q_SIGNALS:
    void segmentClicked(qint64 index);
    void settingsClicked();
    void redrawClicked();
    void viewRowChosen(qint64 row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_sheet = nullptr;
    QToolButton *m_list = nullptr;
    QButtonGroup *m_modes = nullptr;
    QToolButton *m_settings = nullptr;
    QToolButton *m_redraw = nullptr;
    QComboBox *m_viewPopup = nullptr;
    QLabel *m_coordinates = nullptr;
    QWidget *m_groups = nullptr;
    QList<QWidget *> m_boardOnly;
};

} // namespace pinloft
