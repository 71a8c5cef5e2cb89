#pragma once

#include "widgets/screensapi.h"

#include <QDialog>

#include <memory>

KELVORA_SCREENS_API_BEGIN

class CDBConnection;
class QPushButton;
class QTableView;

// The modal dialog "Calendar Include Event Type Options". It has no Cancel: "&OK" and the close box
// both leave every tick as changed.
class frmIncludeOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmIncludeOptions(QWidget *parent = nullptr);
    ~frmIncludeOptions() override;

    // Reads the types afresh; a failure is told and leaves the list empty.
    void load();

private:
    std::unique_ptr<CDBConnection> m_db;
    QTableView *grdInclude = nullptr;
    QPushButton *cmdButton = nullptr;
};

KELVORA_SCREENS_API_END
