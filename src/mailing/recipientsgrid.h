#pragma once

#include "mailing/model/mergetextmodel.h"
#include "widgets/screensapi.h"

#include <QTableView>

#include <functional>

KELVORA_SCREENS_API_BEGIN

// The grid of a set-up's merged recipients over its merge text model (vsfContents of the envelopes
// and labels screens, vsfNames of the stationery screen): the key columns hidden, the text edited
// in a box of several lines, one row chosen at a time, the last column stretched.
class RecipientsGrid : public QTableView
{
    Q_OBJECT
public:
    RecipientsGrid(MergeTextModel::Owner owner, const QString &objectName, QWidget *parent);

    MergeTextModel *recipients() const { return m_recipients; }

    // Writes and closes an open text editor, so that a click elsewhere keeps what was typed.
    void commitOpenEditor();
    // Reads the rows with the grid's drawing held until they are in (or the read failed).
    void reload(const std::function<void(MergeTextModel &recipients)> &read);

private:
    MergeTextModel *m_recipients;
};

KELVORA_SCREENS_API_END
