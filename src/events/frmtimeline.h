#pragma once

#include "events/partygriddialog.h"
#include "widgets/screensapi.h"

#include <QString>

KELVORA_SCREENS_API_BEGIN

class Connection;
class EventGridView;
class QPushButton;
class TimeCellDelegate;
class TimeLineModel;

// "Time Line for " + the party's name: the stages of one party's time line, edited inside a
// transaction on the caller's connection. OK commits it; Cancel, Esc and the close box roll it back,
// asking first when stages were added, deleted or edited (a time alone is no such change).
class frmTimeLine : public PartyGridDialog
{
    Q_OBJECT
    Q_PROPERTY(QString TimeFormat READ timeFormat WRITE setTimeFormat)
    Q_PROPERTY(QString GridTimeFormat READ gridTimeFormat WRITE setGridTimeFormat)
public:
    explicit frmTimeLine(QWidget *parent = nullptr);
    ~frmTimeLine() override;

    // Opens a fresh dialog modally on the party's time line; returns once it has closed, its
    // transaction committed or rolled back. The times are typed in timeFormat and shown in the grid
    // in gridTimeFormat.
    static void Edit(qint32 lngPartyID, const QString &strPartyName, Connection &cnnDB, const QString &timeFormat,
                     const QString &gridTimeFormat);

    // Edit's work before the modal loop: begins the transaction on the connection and reads the
    // stages. False when that failed (the failure has been reported, nothing is left open).
    bool load(qint32 lngPartyID, const QString &strPartyName, Connection &cnnDB);

    const QString &timeFormat() const { return m_timeFormat; }
    void setTimeFormat(const QString &pattern);
    const QString &gridTimeFormat() const { return m_gridTimeFormat; }
    void setGridTimeFormat(const QString &pattern);

    TimeLineModel &model() const { return *m_model; }

protected:
    void readRowsAgain() override;

private:
    void addClicked();
    void deleteClicked();
    void okClicked();
    void helpClicked();

    qint32 m_partyId = 0;
    QString m_timeFormat;
    QString m_gridTimeFormat;
    TimeLineModel *m_model = nullptr;
    TimeCellDelegate *m_timeCells = nullptr;
    EventGridView *grdTimeLine = nullptr;
    QPushButton *cmdButtons[5] = {};
};

KELVORA_SCREENS_API_END
