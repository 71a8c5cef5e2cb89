#pragma once

#include "budget/model/businessesstore.h"
#include "budget/businessgrids.h"
#include "budget/model/businessgridmodels.h"
#include "widgets/screensapi.h"

#include <QObject>

#include <functional>

KELVORA_SCREENS_API_BEGIN

class Connection;
class DbError;
class QBoxLayout;
class QComboBox;
class QDialog;
class QLineEdit;
class QPlainTextEdit;
class SaveOnLeaving;

// The pieces a business's details are edited with, wherever a screen shows them: the address and
// place boxes, saving a field or a new name, and the grid of the business's contacts.
namespace BusinessDetails {

// "An unexpected error has occurred:" with the failure, as a warning.
void reportUnexpected(const DbError &error);

// Adds "Business Name:" and its box txtCompany (a business name's 100 characters at most) to a
// dialog's column.
QLineEdit *addNameBox(QDialog *dialog, QBoxLayout *layout, int minimumWidth);

// A multi-line address box: Tab moves on, three lines show, and it takes at most the 255
// characters the Address column holds.
QPlainTextEdit *newAddressBox(QWidget *parent, const QString &objectName);
// An editable city, state or country box that completes typed text from its list; Enter adds
// nothing to the list.
QComboBox *newPlaceCombo(QWidget *parent, const QString &objectName);
// Lists the stored cities and states in their boxes; the shown texts stay and count as unchanged.
void fillPlaceCombos(Connection &c, QComboBox *city, QComboBox *state, SaveOnLeaving &save);

// Stores a text field of the business, trimmed; false (told to the user) when it failed.
bool storeField(Connection &c, qint32 businessId, BusinessesStore::Column column, const QString &text);
// Stores the place typed into the box, trimmed, and lists it (the typed text stays shown); false
// (told to the user) when it failed.
bool storePlace(Connection &c, qint32 businessId, BusinessesStore::Column column, QComboBox *combo);

enum class Renaming { Renamed, Refused, Failed };
// Gives the business the name as it stands. A blank name or one another business has is refused
// with a message; any other failure is told as unexpected.
Renaming rename(Connection &c, qint32 businessId, const QString &name);

} // namespace BusinessDetails

// The contacts of the business shown, in a grid: Add puts a "<New Contact>" row in and opens its
// name for editing, Delete removes the current row, an edited cell is stored at once (a contact's
// name may be neither blank nor another contact's of the same business).
class BusinessContactsGrid : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        BusinessGridView *view = nullptr;
        LinkLabel *add = nullptr;
        LinkLabel *remove = nullptr;
        QString emailCaption;  // the E-Mail column's caption
        bool byName = false;   // in name order, else in the order they were added
        std::function<Connection &()> connection;
        std::function<qint32()> businessId; // the business shown (0: none)
        SaveOnLeaving *save = nullptr;       // flushed before a contact is added
    };

    BusinessContactsGrid(Setup setup, QObject *parent);

    BusinessRowsModel &model() const { return *m_model; }
    // Shows the business's contacts, the first one current; Delete is offered when there is one.
    void refresh(qint32 businessId);
    void add();
    void remove();
    // Ends the cell edit in progress, keeping the typed text.
    void finishEditing();

private:
    bool edit(int row, int column, const QVariant &value);

    Setup m_setup;
    BusinessRowsModel *m_model;
};

KELVORA_SCREENS_API_END
