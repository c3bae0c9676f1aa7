#pragma once
// The figure palette: six tool buttons that set the figure tool of the board shown.
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace pinloft {

class Pane;

class ContainerPalette : public QWidget
{
    Q_OBJECT
public:
    explicit ContainerPalette(QWidget *parent = nullptr);

    // The pane on the page the main window shows; set by the main window.
    std::function<Pane *()> shownPane;

    // Selects tool n (0 none, 1 line, 2 end arrow, 3 both arrows, 4 rectangle, 5 oval).
    void ButtonSelect(qint64 n);
    qint64 pIndexF() const { return m_indexF; }

    QLabel *Label1() const { return m_title; }
    QPushButton *PaletteBtn(int index) const { return m_buttons.at(size_t(index)); }

private:
    void setTool(qint64 tool);

    QLabel *m_title = nullptr;
    std::array<QPushButton *, 6> m_buttons{};
    qint64 m_indexF = 0;
};

} // namespace pinloft
