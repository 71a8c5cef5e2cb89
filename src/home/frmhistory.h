#pragma once

#include "widgets/screensapi.h"

#include <QDialog>
#include <QString>

#include <functional>

KELVORA_SCREENS_API_BEGIN

class Connection;
class HomeGridModel;
class QPushButton;
class QTableView;
class Recordset;

// Past birthdays, anniversaries and holiday-card occasions, without a window.
namespace History {

// The kinds of history (the reminder kinds).
enum Type : qint32 { HolidayCards = 1, Anniversaries = 4, Birthdays = 8 };

// "Bithday History for ", "Anniversary History for " or "Holiday Card History for " + name; empty
// for another type.
QString title(qint32 type, const QString &name);
// The rows, newest first: a person's birthdays (GuestID, Birthday, Age, Called, Gift Sent, Date
// Sent, Gift Description), a household's anniversaries (GroupID, Anniversary, Anniversary #, ...),
// or per date of the occasions of that name the households to be sent a card and those that sent
// one (Date, Cards Sent, Cards Received). Throws DbError.
Recordset load(Connection &c, qint32 type, qint32 id, const QString &name);
// Writes one tracking column ("Called", "Gift Sent", "Date Sent", "Gift Description") of the
// year's occurrence row and returns the value stored. Throws DbError.
QVariant save(Connection &c, qint32 type, qint32 id, const QDate &occurrence, const QString &field, const QVariant &value);

} // namespace History

// The history dialog: one grid of a person's birthdays, a household's anniversaries or an
// occasion's holiday cards, year by year; the tracking columns of the first two are edited in place.
class frmHistory : public QDialog
{
    Q_OBJECT
public:
    explicit frmHistory(QWidget *parent = nullptr);
    ~frmHistory() override;

    // Shows the history modally (8 birthdays of the person id, 4 anniversaries of the household id,
    // 1 holiday cards of the occasions called name); another type opens nothing. Edits are stored
    // when it returns.
    static void Display(qint32 HistoryType, qint32 id, const QString &name);

    // Tests of the home page see the calls; an empty function restores the dialog.
    using Function = std::function<void(qint32 type, qint32 id, const QString &name)>;
    static void setFunction(Function function);

    // Display's work before the modal loop; false when there is nothing to show.
    bool load(qint32 type, qint32 id, const QString &name);
    HomeGridModel *model() const { return m_model; }

private:
    QTableView *grdHistory = nullptr;
    QPushButton *cmdButton = nullptr;
    HomeGridModel *m_model = nullptr;
    qint32 m_type = 0;
    qint32 m_id = 0;
};

KELVORA_SCREENS_API_END
