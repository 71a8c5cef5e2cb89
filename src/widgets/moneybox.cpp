#include "widgets/moneybox.h"

#include <QLineEdit>
#include <QLocale>

namespace {

constexpr char moneyBoxShownText[] = "kelvoraShownText";
constexpr char moneyBoxShownAmount[] = "kelvoraShownAmount";

} // namespace

namespace MoneyBox {

void show(QLineEdit *box, Money amount)
{
    const QString text = amount.toCurrencyString(QLocale());
    box->setProperty(moneyBoxShownText, text);
    box->setProperty(moneyBoxShownAmount, amount.tenThousandths());
    box->setText(text);
}

std::optional<Money> read(const QLineEdit *box)
{
    const QVariant shown = box->property(moneyBoxShownText);
    if (shown.isValid() && shown.toString() == box->text())
        return Money::fromTenThousandths(box->property(moneyBoxShownAmount).toLongLong());
    const QString text = box->text().trimmed();
    return text.isEmpty() ? Money() : Money::parse(text, QLocale());
}

} // namespace MoneyBox
