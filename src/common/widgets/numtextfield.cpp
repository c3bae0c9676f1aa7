#include "common/widgets/numtextfield.h"

#include <QFontDatabase>
#include <QRegularExpressionValidator>

namespace pinloft {

namespace {

// Six digits, and a typed decimal part: the owner reads the number and cuts the fraction off.
void acceptNumbers(QLineEdit *field, bool signedNumber)
{
    const QString digits = QStringLiteral("[0-9]{0,6}(\\.[0-9]{0,6})?");
    field->setMaxLength(13 + (signedNumber ? 1 : 0));
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(signedNumber ? QStringLiteral("-?") + digits : digits), field));
}

} // namespace

NumTextField::NumTextField(QWidget *parent) : QLineEdit(parent)
{
    acceptNumbers(this, false);
    // "Osaka" where it is installed; elsewhere the application's font serves.
    if (QFontDatabase::hasFamily(QStringLiteral("Osaka"))) {
        QFont osaka = font();
        osaka.setFamily(QStringLiteral("Osaka"));
        setFont(osaka);
    }
}

void NumTextField::allowSign()
{
    acceptNumbers(this, true);
}

} // namespace pinloft
