#include "home/model/checklistsgridmodel.h"

CheckListsGridModel::CheckListsGridModel(QObject *parent)
    : HomeGridModel({{QStringLiteral("TaskID"), QStringLiteral("TaskID"), Kind::Number, true},
                     {QStringLiteral("ImageIco"), QString(), Kind::Number, true},
                     {QStringLiteral("Done"), QStringLiteral("Done"), Kind::Check, false},
                     {QStringLiteral("TaskSubject"), QStringLiteral("Subject"), Kind::Text, false},
                     {QStringLiteral("Task"), QStringLiteral("Task"), Kind::Text, false},
                     {QStringLiteral("DueDate"), QStringLiteral("Due Date"), Kind::Date, false},
                     {QStringLiteral("TimeDue"), QStringLiteral("Time"), Kind::Time, false},
                     {QStringLiteral("AssignedTo"), QStringLiteral("Assigned To"), Kind::Text, false}},
                    parent)
{
}

QVariant CheckListsGridModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && column(index.column()).field == QLatin1String("ImageIco")) {
        if (role == Qt::DisplayRole)
            return QVariant();
        if (role == Qt::DecorationRole) {
            const int image = HomeGridModel::data(index, Qt::EditRole).toInt();
            return image >= 0 && image < m_images.size() ? QVariant(m_images.at(image)) : QVariant();
        }
    }
    return HomeGridModel::data(index, role);
}
