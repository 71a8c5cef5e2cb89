#pragma once

#include "home/model/history.h"
#include "widgets/screensapi.h"

#include <QDialog>
#include <QString>

#include <functional>

KELVORA_SCREENS_API_BEGIN

class HomeGridModel;
class QPushButton;
class QTableView;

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
