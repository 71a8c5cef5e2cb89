#pragma once

#include "home/model/homegridmodel.h"
#include "platform/modelapi.h"

#include <QIcon>
#include <QList>

KELVORA_MODEL_API_BEGIN

// The task list's columns with the task-kind image of each row in its icon column.
class CheckListsGridModel final : public HomeGridModel
{
public:
    explicit CheckListsGridModel(QObject *parent);
    void setImages(QList<QIcon> images) { m_images = std::move(images); }

    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<QIcon> m_images;
};

KELVORA_MODEL_API_END
