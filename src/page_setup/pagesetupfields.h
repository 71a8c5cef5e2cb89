#pragma once

#include "platform/twips.h"
#include "widgets/screensapi.h"

#include <QLineEdit>
#include <QRadioButton>

KELVORA_SCREENS_API_BEGIN

class QComboBox;

// A decimal edit field that shows a length in the dialog's unit. It remembers the text it was
// given and the exact length that text stands for, so a field the user did not change gives back
// that exact length: display rounding never changes a stored length. A changed text is read in the
// user's locale (a blank text reads as 0); the dialog refuses one that is no number.
class LengthField : public QLineEdit
{
    Q_OBJECT
public:
    explicit LengthField(const QString &name, QWidget *parent = nullptr);

    // Shows a length by the display rule (inches to inchDecimals decimals, millimetres whole).
    void showLength(Twips length, int unit, int inchDecimals = 3);
    // Whether the text differs from what showLength wrote.
    bool edited() const { return text() != m_shownText; }
    // The number in the text as the field shows it.
    double number() const;
    // Whether the text is blank or a number in the user's locale.
    bool hasNumber() const;
    // The length the field stands for: the one shown when unchanged, else the typed number in
    // twips, unrounded or rounded to whole twips (halves to even).
    Twips length(int unit) const;
    Twips wholeLength(int unit) const;

private:
    QString m_shownText;
    Twips m_shownLength;
};

// A whole-number edit field (label counts).
class CountField : public QLineEdit
{
    Q_OBJECT
public:
    explicit CountField(const QString &name, QWidget *parent = nullptr);
    void showCount(qint32 count);
    // The number typed; a blank or unreadable text reads as 0.
    qint32 count() const;
    // Whether the text is blank or a whole number in the user's locale within the field's range.
    bool hasNumber() const;
};

// An option button that says when a mouse button is released over it (after it has been checked),
// or a key that chooses it (Space, or an arrow that moved the choice to it): choosing by keys does
// what a click does. Choosing it from code does not.
class MouseUpRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

signals:
    void mouseUp();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Runs for every choice by the user (a click, Space, an arrow that moves the choice here),
    // never for setChecked.
    void nextCheckState() override;

private:
    bool m_told = false;
};

// List helpers for the combo boxes of page setup. Each entry carries a 32-bit item id as its data.
namespace ComboAssist {

qint32 itemId(const QComboBox *combo, int index);
// The chosen entry: the current one while the box's text is that entry's text, else none (-1).
// A text typed into an editable box that matches no entry counts as no chosen entry.
int chosenIndex(const QComboBox *combo);
// The first entry with this item id, -1 when none.
int findItemId(const QComboBox *combo, qint32 id);
// Type-ahead on a key release in an editable box: for the keys A to Z, 0 to 9, full stop and
// apostrophe, and a text not blank, the first entry that begins with the text left of the caret
// letter for letter (letter case aside) becomes the current entry, its full text the box's text, with the caret
// after the typed part and the rest selected. With no such entry the box's text becomes the typed
// part alone. Returns the entry chosen, or -1 (also when the key takes no part).
int typeAhead(QComboBox *combo, int key);
// Sets the current entry without any signal.
void setCurrentQuietly(QComboBox *combo, int index);

} // namespace ComboAssist

KELVORA_SCREENS_API_END
