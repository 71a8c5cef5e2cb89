#pragma once

#include "budget/budgetscreen.h"
#include "widgets/screensapi.h"

#include <memory>

KELVORA_SCREENS_API_BEGIN

class BusinessContactsGrid;
class BusinessRowsModel;
class CDBConnection;
class Connection;
class SaveOnLeaving;

// A budget screen that shows one business's details at a time: a connection of its own while it
// is loaded, editors that save themselves as they are left, and the business's contacts. Closing
// it stores the cell and the field being edited.
class BusinessScreen : public BudgetScreen
{
    Q_OBJECT
public:
    BusinessScreen(const QString &name, QWidget *parent);
    ~BusinessScreen() override;

    // The tool bar's E-Mail: a message to the shown business's contacts.
    void email();

    qint32 businessId() const { return mlngBusinessID; }
    BusinessRowsModel &contactsModel() const;
    SaveOnLeaving &saving() const { return *m_save; }

protected:
    void openConnection();
    bool isLoaded() const { return bool(mDB); }
    Connection &connection() const;
    // Ends the cell edits in progress (the contacts'; a screen with more grids ends theirs too).
    virtual void finishGridEdits();
    void closeEvent(QCloseEvent *event) override;

    SaveOnLeaving *m_save;
    BusinessContactsGrid *m_contacts = nullptr; // made by the screen with its grid and links
    qint32 mlngBusinessID = 0;

private:
    std::unique_ptr<CDBConnection> mDB;
};

KELVORA_SCREENS_API_END
