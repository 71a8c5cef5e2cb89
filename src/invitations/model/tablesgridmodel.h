#pragma once

#include "invitations/model/seatingcontroller.h"
#include "platform/modelapi.h"
#include "platform/storedrowsmodel.h"

KELVORA_MODEL_API_BEGIN

// The tables grid of the seating screen: one row per table of the controller's grid (its row r is
// the grid's row r + 1), columns by position as the controller numbers them; column 0 the row
// selector, 4 hidden.
class TablesGridModel final : public StoredRowsModel<QString>
{
public:
    explicit TablesGridModel(QObject *parent);

    // The controller's column of a grid column; NoColumn for the selector and beyond the last.
    static SeatingController::Column controllerColumn(int column);

    void setController(SeatingController *controller) { m_controller = controller; }

    // Shown again from the controller; the rows are reset only when its tables changed.
    void refresh();

    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    SeatingController *m_controller = nullptr;
};

KELVORA_MODEL_API_END
