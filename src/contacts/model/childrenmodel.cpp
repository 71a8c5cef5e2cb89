#include "contacts/model/childrenmodel.h"

#include "contacts/model/guestsstore.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/dberror.h"

#include <QGuiApplication>
#include <QPalette>

using GuestsStore::trimBlanks;

ChildrenModel::ChildrenModel(QObject *parent)
    : StoredRowsModel({QStringLiteral("GroupID"), QStringLiteral("GuestID"), QStringLiteral("Type"), QStringLiteral("Title"),
                       QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("Suffix"),
                       QStringLiteral("Birthday"), QStringLiteral("Age"), QStringLiteral("Gender"), QStringLiteral("Hebrew Name")},
                      parent)
{
}

const QStringList &ChildrenModel::keys()
{
    static const QStringList k{QStringLiteral("GroupID"),  QStringLiteral("GuestID"),   QStringLiteral("Type"),
                               QStringLiteral("Title"),    QStringLiteral("FirstName"), QStringLiteral("LastName"),
                               QStringLiteral("Suffix"),   QStringLiteral("Birthday"),  QStringLiteral("Age"),
                               QStringLiteral("Gender"),   QStringLiteral("HebrewName")};
    return k;
}

int ChildrenModel::column(const QString &key)
{
    return int(keys().indexOf(key));
}

void ChildrenModel::load(qint32 groupId, const QList<Households::Person> &children)
{
    m_groupId = groupId;
    showRows(children);
}

void ChildrenModel::clear()
{
    load(0, {});
}

Qt::ItemFlags ChildrenModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    switch (index.column()) {
    case Title:
    case FirstName:
    case LastName:
    case Suffix:
    case Birthday:
    case Gender:
    case HebrewName: f |= Qt::ItemIsEditable; break;
    default: break;
    }
    return f;
}

QVariant ChildrenModel::data(const QModelIndex &index, int role) const
{
    if (!holdsRow(index))
        return {};
    const Households::Person &p = m_rows.at(index.row());
    if (role == Qt::BackgroundRole && index.column() == Age)
        return QGuiApplication::palette().brush(QPalette::Button);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case GroupID: return p.GroupID;
    case GuestID: return p.GuestID;
    case Type: return p.Type;
    case Title: return p.GTitle;
    case FirstName: return p.GFName;
    case LastName: return p.GLName;
    case Suffix: return p.GSuffix;
    case Birthday:
        if (!p.Birthday.isValid())
            return {};
        return role == Qt::EditRole ? QVariant(p.Birthday) : QVariant(DateText::formatDate(p.Birthday, dateFormat));
    case Age: {
        const auto age = Households::ageOn(p.Birthday, Clock::current().today());
        return age ? QVariant(*age) : QVariant();
    }
    case Gender: return p.Gender;
    case HebrewName: return p.HebrewName;
    default: return {};
    }
}

bool ChildrenModel::saveName(int row, int col, const QString &value)
{
    Households::Person &p = m_rows[row];
    const QString other = trimBlanks(col == FirstName ? p.GLName : p.GFName);
    if (value.isEmpty() && other.isEmpty()) {
        emit refused({QStringLiteral("A child must have a first name or a last name."), NoticeIcon::Warning, QString()});
        return false;
    }
    GuestsStore::setPersonColumn(*m_connection, p.GuestID,
                                 col == FirstName ? GuestsStore::PersonColumn::GFName : GuestsStore::PersonColumn::GLName, value);
    (col == FirstName ? p.GFName : p.GLName) = value;
    return true;
}

bool ChildrenModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !holdsRow(index))
        return false;
    const int row = index.row();
    Households::Person &p = m_rows[row];
    if (!m_connection)
        return false;
    bool saved = true;
    try {
        using GuestsStore::PersonColumn;
        const QString text = trimBlanks(value.toString());
        switch (index.column()) {
        case Title:
            GuestsStore::setPersonColumn(*m_connection, p.GuestID, PersonColumn::GTitle, text);
            p.GTitle = text;
            break;
        case Suffix:
            GuestsStore::setPersonColumn(*m_connection, p.GuestID, PersonColumn::GSuffix, text);
            p.GSuffix = text;
            break;
        case Gender:
            GuestsStore::setPersonColumn(*m_connection, p.GuestID, PersonColumn::Gender, text);
            p.Gender = text;
            break;
        case HebrewName:
            GuestsStore::setPersonColumn(*m_connection, p.GuestID, PersonColumn::HebrewName, text);
            p.HebrewName = text;
            break;
        case FirstName:
        case LastName: saved = saveName(row, index.column(), text); break;
        case Birthday: {
            QDate date;
            if (value.metaType().id() == QMetaType::QDate)
                date = value.toDate();
            else if (!text.isEmpty())
                date = DateText::parseDate(text, dateFormat);
            if (!text.isEmpty() && value.metaType().id() != QMetaType::QDate && !date.isValid())
                throw DbError(DbError::Kind::General, QStringLiteral("Type mismatch"));
            if (date == p.Birthday)
                break; // unchanged: nothing is written
            if (!storeBirthday || !storeBirthday(p.GuestID, date))
                return false;
            p.Birthday = date;
            emit dataChanged(this->index(row, Age), this->index(row, Age));
            break;
        }
        default: return false;
        }
    } catch (const DbError &error) {
        emit refused({error.message(), NoticeIcon::None, QString()});
        return false;
    }
    if (saved)
        emit dataChanged(index, index);
    emit edited();
    return saved;
}

int ChildrenModel::addChild(const QString &lastName)
{
    if (!m_rows.isEmpty() && trimBlanks(m_rows.last().GFName).isEmpty() && trimBlanks(m_rows.last().GLName).isEmpty()) {
        emit refused({QStringLiteral("You must enter at least a child's first name or last name before you can add another child."),
              NoticeIcon::Warning, QString()});
        return -1;
    }
    Households::Person child;
    child.GroupID = m_groupId;
    child.Type = Households::Child;
    child.GLName = trimBlanks(lastName);
    child.GuestID = GuestsStore::insertPerson(*m_connection, child);
    return appendRow(child);
}

bool ChildrenModel::deleteChild(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    removeStoredRow(row, [this](const Households::Person &child) { GuestsStore::deletePerson(*m_connection, child.GuestID); });
    return true;
}
