#pragma once
// NumTextField: a text field for whole numbers, at most six digits; checking the number's
// range is its owner's business.
#include <QLineEdit>

namespace pinloft {

class NumTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumTextField(QWidget *parent = nullptr);
    // A lower limit the owner gives the field; the field itself does not read it.
    qint64 Limit = 0;
    // Coordinates may be negative: a leading minus is taken as well.
    void allowSign();
};

} // namespace pinloft
