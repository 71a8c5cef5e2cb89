#pragma once

#include "platform/modelapi.h"

#include <QValidator>

#include <optional>

KELVORA_MODEL_API_BEGIN

// A line edit's validator for typed money, rates and quantities, by the user's locale: it lets
// through exactly the texts that Money::parse, PercentRate::parse or parseQuantity read within the
// field's range (so the field's own display too), refuses any keystroke that no such text can start
// with, and leaves a text on its way to one (e.g. "12," while "12,345" is typed) Intermediate.
class NumberValidator : public QValidator
{
public:
    enum class Kind { Money, Rate, Quantity };

    // minimum and maximum in the kind's own unit: ten-thousandths of money, ten-thousandths of a per
    // cent, or whole quantities.
    NumberValidator(Kind kind, qint64 minimum, qint64 maximum, QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;

    // The text read as the kind's value within range; nullopt when it is not one (an empty text too).
    std::optional<qint64> read(const QString &text) const;

    Kind kind() const { return m_kind; }

private:
    bool couldBecomeNumber(const QString &typed) const;

    Kind m_kind;
    qint64 m_minimum;
    qint64 m_maximum;
};

// The warning for a typed amount, rate or quantity that is none in the user's locale, with an
// example of the kind as the locale writes it on its second line ("Type a number such as
// 1.234.567,50." in es_ES, "12,34,567.50" in hi_IN).
QString numericValueRequiredText(NumberValidator::Kind kind = NumberValidator::Kind::Money);

KELVORA_MODEL_API_END
