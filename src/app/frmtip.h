#pragma once

#include <QDialog>

// The tip of the day, shown modally by the main window's load when the settings ask for it.
// For now a stand-in: the dialog with its caption and its OK button, without its hints.
class frmTip : public QDialog
{
    Q_OBJECT
public:
    explicit frmTip(QWidget *parent = nullptr);
};
