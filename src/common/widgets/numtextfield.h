#pragma once
// NumTextField: a text field for numbers of at most six digits before the decimal point; the
// owner reads the number (a typed fraction is cut off toward zero) and checks its range.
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
