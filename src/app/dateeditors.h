#pragma once

#include <QDate>
#include <QLineEdit>
#include <QStyledItemDelegate>

// Date entry that can hold no date: its text is a date in the display pattern, or empty.
// Escape puts back the text it had when it took the focus (or when it was last stored); Enter
// stores the text: a date is written out again in the display pattern, an empty text stays empty,
// and a text that is no date falls back to the stored one. Leaving the field with a text that is no
// date falls back the same way, so the field never holds anything but a date or nothing.
class DateField : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    // The display pattern in the program's letters (Module3: "MM/dd/yyyy"); empty: "MM/dd/yyyy".
    void setDisplayFormat(const QString &pattern);
    const QString &displayFormat() const { return m_pattern; }

    // The date shown; a null date when the field is empty or its text is no date.
    QDate date() const;
    // Shows the date (a null date empties the field) and makes it the text that Escape restores.
    void setDate(const QDate &date);
    bool isEmptyDate() const;
    // Whether the text is empty or a date.
    bool hasValidText() const;

    // The text of a date in a display pattern; empty for a null date.
    static QString format(const QDate &date, const QString &pattern);
    // The date a text names in a display pattern (single-digit days and months, and two-digit years
    // for patterns with four, are accepted); a null date when it names none.
    static QDate parse(const QString &text, const QString &pattern);

signals:
    // Enter stored the text.
    void dateStored();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void store();

    QString m_pattern;
    QString m_stored; // the text Escape restores
};

// Grid cell editor for date columns. The model's edit value is a QDate, or a null QVariant for no
// date; the cell shows the date in the display pattern. Escape leaves the cell as it was, Enter
// stores; an emptied cell stores no date (a null QVariant) and a text that is no date leaves the
// cell unchanged.
class DateCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DateCellDelegate(QObject *parent = nullptr);

    void setDisplayFormat(const QString &pattern) { m_pattern = pattern; }
    const QString &displayFormat() const { return m_pattern; }

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QString m_pattern;
};
