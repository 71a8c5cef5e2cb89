#include "page_setup/pagesetupfields.h"

#include "platform/localetext.h"
#include "platform/money.h"
#include "platform/nameorder.h"

#include <QComboBox>
#include <QSignalBlocker>

LengthField::LengthField(const QString &name, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaximumWidth(90);
}

void LengthField::showLength(Twips length, int unit, int inchDecimals)
{
    const QString shown = length.toText(unit, inchDecimals);
    m_shownText = shown;
    m_shownLength = length;
    setText(shown);
}

bool LengthField::hasNumber() const
{
    double value = 0.0;
    return Units::parseNumber(text(), value);
}

double LengthField::number() const
{
    double value = 0.0;
    if (!Units::parseNumber(text(), value))
        value = 0.0;
    return value;
}

Twips LengthField::length(int unit) const
{
    if (!edited())
        return m_shownLength;
    return Twips::fromNumber(number(), unit);
}

Twips LengthField::wholeLength(int unit) const
{
    if (!edited())
        return m_shownLength;
    return Twips(Twips::wholeFromNumber(number(), unit));
}

CountField::CountField(const QString &name, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaximumWidth(90);
}

void CountField::showCount(qint32 count)
{
    setText(LocaleText::number(count));
}

namespace {

constexpr qint64 countFieldLimit = 9999;

} // namespace

qint32 CountField::count() const
{
    return qint32(parseQuantity(text().trimmed(), QLocale(), -countFieldLimit, countFieldLimit).value_or(0));
}

bool CountField::hasNumber() const
{
    const QString trimmed = text().trimmed();
    return trimmed.isEmpty() || parseQuantity(trimmed, QLocale(), -countFieldLimit, countFieldLimit).has_value();
}

void MouseUpRadioButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_told = false;
    QRadioButton::mouseReleaseEvent(event);
    if (!m_told) // a release that chose nothing says so too
        emit mouseUp();
}

void MouseUpRadioButton::nextCheckState()
{
    QRadioButton::nextCheckState();
    m_told = true;
    emit mouseUp();
}

namespace ComboAssist {

qint32 itemId(const QComboBox *combo, int index)
{
    if (index < 0 || index >= combo->count())
        return 0;
    return combo->itemData(index).toInt();
}

int chosenIndex(const QComboBox *combo)
{
    const int index = combo->currentIndex();
    if (index < 0)
        return -1;
    if (combo->isEditable() && combo->itemText(index) != combo->currentText())
        return -1;
    return index;
}

int findItemId(const QComboBox *combo, qint32 id)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (itemId(combo, i) == id)
            return i;
    }
    return -1;
}

void setCurrentQuietly(QComboBox *combo, int index)
{
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
}

int typeAhead(QComboBox *combo, int key)
{
    const bool takesPart = (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)
                           || key == Qt::Key_Period || key == Qt::Key_Apostrophe;
    QLineEdit *edit = combo->lineEdit();
    if (!takesPart || !edit || combo->currentText().trimmed().isEmpty())
        return -1;
    const QString prefix = edit->text().left(edit->cursorPosition());
    const QSignalBlocker quiet(combo);
    combo->setUpdatesEnabled(false);
    int found = -1;
    qsizetype matched = 0; // the characters of the found item that the prefix stands for
    for (int i = 0; i < combo->count() && found < 0; ++i) {
        matched = NameOrder::typedPrefixLength(combo->itemText(i), prefix);
        if (matched >= 0)
            found = i;
    }
    if (found >= 0) {
        combo->setCurrentIndex(found);
        const QString full = combo->itemText(found);
        edit->setText(full);
        edit->setCursorPosition(int(full.size()));
        edit->cursorBackward(true, int(full.size() - matched));
    } else if (combo->count() > 0) {
        edit->setText(prefix);
        edit->setCursorPosition(int(prefix.size()));
    }
    combo->setUpdatesEnabled(true);
    return found;
}

} // namespace ComboAssist
