#include "common/widgets/numtextfield.h"

#include <QFontDatabase>
#include <QRegularExpressionValidator>

namespace pinloft {

NumTextField::NumTextField(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(6);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), this));
    // "Osaka" where it is installed; elsewhere the application's font serves.
    if (QFontDatabase::hasFamily(QStringLiteral("Osaka"))) {
        QFont osaka = font();
        osaka.setFamily(QStringLiteral("Osaka"));
        setFont(osaka);
    }
}

void NumTextField::allowSign()
{
    setMaxLength(7);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,6}")), this));
}

} // namespace pinloft
