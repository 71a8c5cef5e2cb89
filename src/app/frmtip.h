#pragma once

#include "widgets/screensapi.h"

#include <QDialog>
#include <QStringList>

#include <functional>

KELVORA_SCREENS_API_BEGIN

class QCheckBox;
class QLabel;
class QPushButton;

// The tip of the day, shown modally by the main window's load when the settings ask for it: one of
// six hints, picked at random, with a button to step to the next and a box that switches the dialog
// off for later starts.
class frmTip : public QDialog
{
    Q_OBJECT
public:
    explicit frmTip(QWidget *parent = nullptr);

    // Fills the list of hints and shows one picked at random. Always true.
    bool LoadTips();
    // Shows the hint at the current position (nothing when there are none).
    void DisplayCurrentTip();

    // The hints in the order loaded, and the position (from 1) of the one on show.
    const QStringList &tips() const { return m_tips; }
    qint32 position() const { return m_position; }

    // The hints, in order.
    static QStringList hints();
    // Where random draws come from (r in [0, 1)); tests install their own. Empty: the system's.
    static void setRandomSource(std::function<double()> source);

private:
    void ShowNextTip(bool next);

    QStringList m_tips;
    qint32 m_position = 0;
    QCheckBox *chkLoadTipsAtStartup = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdNextTip = nullptr;
    QLabel *lblTipText = nullptr;
};

KELVORA_SCREENS_API_END
