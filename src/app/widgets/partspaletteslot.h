#pragma once
// The place of the parts palette below the figure palette: its title, the owner-name labels
// at its bottom and the room where the palette's own view sits.
#include <QWidget>

class QLabel;

namespace pinloft {

class PartsPaletteSlot : public QWidget
{
    Q_OBJECT
public:
    explicit PartsPaletteSlot(QWidget *parent = nullptr);

    QLabel *Label1() const { return m_title; }
    QLabel *Label2() const { return m_ownerCaption; }
    QLabel *Label3() const { return m_ownerName; }
    // Puts the palette's view between the title and the owner labels.
    void setContent(QWidget *view);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QLabel *m_ownerCaption = nullptr;
    QLabel *m_ownerName = nullptr;
    QWidget *m_content = nullptr;
};

} // namespace pinloft
