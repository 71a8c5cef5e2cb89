#include "mailing/model/mergetextmodel.h"

#include "platform/connection.h"
#include "platform/dberror.h"

namespace {

const QString mergeCrlf = QStringLiteral("\r\n");

Notice mergeWriteFailure(const DbError &error)
{
    return {QStringLiteral("An Unexpected Error has occurred: ") + error.description(), NoticeIcon::Warning, QString()};
}

// Select All or De-select All of the stationery names failed: nothing was written.
Notice namesTickFailure(const DbError &error)
{
    return {QStringLiteral("An unexpected error has occurred:\n%1: %2\nRow = 0").arg(error.nativeCode()).arg(error.description()),
            NoticeIcon::Warning, QString()};
}

const QStringList &stationeryNameKeys()
{
    static const QStringList list{QStringLiteral("StationeryID"), QStringLiteral("PartyGroupID"), QStringLiteral("Print"),
                                  QStringLiteral("LookUp"),       QStringLiteral("Freeze"),       QStringLiteral("Name")};
    return list;
}

// The grid's headings: the keys, "Look Up" spaced in the names grid, the envelope id without one.
QStringList mergeHeadings(const QStringList &keys, bool stationery)
{
    QStringList headings = keys;
    for (QString &heading : headings) {
        if (stationery && heading == QLatin1String("LookUp"))
            heading = QStringLiteral("Look Up");
        else if (!stationery && heading == QLatin1String("EnvelopeID"))
            heading.clear();
    }
    return headings;
}

} // namespace

const QStringList &MergeTextModel::keys()
{
    static const QStringList list{QStringLiteral("EnvelopeID"), QStringLiteral("Print"), QStringLiteral("Search"),
                                  QStringLiteral("Freeze"), QStringLiteral("Text")};
    return list;
}

int MergeTextModel::column(const QString &key)
{
    return int(keys().indexOf(key));
}

const QStringList &MergeTextModel::columnKeys() const
{
    return m_owner == Owner::Stationery ? stationeryNameKeys() : keys();
}

int MergeTextModel::columnOf(const QString &key) const
{
    return int(columnKeys().indexOf(key));
}

MergeTextModel::Field MergeTextModel::field(int column) const
{
    static const QList<Field> mailing{Field::SetupId, Field::Print, Field::LookUp, Field::Freeze, Field::Text};
    static const QList<Field> stationery{Field::SetupId, Field::PartyGroup, Field::Print, Field::LookUp, Field::Freeze, Field::Text};
    return (m_owner == Owner::Stationery ? stationery : mailing).value(column, Field::SetupId);
}

QString MergeTextModel::shownText(const QString &label)
{
    QString text = label;
    text.replace(mergeCrlf, QStringLiteral("\n"));
    return text;
}

QString MergeTextModel::storedText(const QString &shown)
{
    QString text = shown;
    text.replace(QLatin1Char('\n'), mergeCrlf);
    return text;
}

MergeTextModel::MergeTextModel(Owner owner, QObject *parent)
    : StoredRowsModel(mergeHeadings(owner == Owner::Stationery ? stationeryNameKeys() : keys(), owner == Owner::Stationery), parent),
      m_owner(owner)
{
    centreHeadings();
}

MailingStore::Paper MergeTextModel::paper() const
{
    switch (m_owner) {
    case Owner::Envelope: return MailingStore::Paper::Envelope;
    case Owner::Label: return MailingStore::Paper::Label;
    case Owner::Stationery: break;
    }
    return MailingStore::Paper::Stationery;
}

void MergeTextModel::load(Connection &connection, qint32 setupId)
{
    const Recordset rs = MailingStore::mergeTextRows(connection, paper(), setupId);
    QList<Row> rows;
    rows.reserve(rs.recordCount());
    for (const Recordset::Row r : rs.records())
        rows.append({r["RowKey"].toLongLong(), r["SetupID"].toInt(), 0, r["Print"].toInt() != 0, r["LookUp"].toString(),
                     r["Freeze"].toInt() != 0, r["Label"]});
    m_connection = &connection;
    m_setupId = setupId;
    showRows(std::move(rows));
}

void MergeTextModel::loadStationery(Connection &connection, const MailingStore::StationeryNames &names)
{
    const Recordset rs = MailingStore::stationeryNames(connection, names);
    QList<Row> rows;
    rows.reserve(rs.recordCount());
    for (const Recordset::Row r : rs.records())
        rows.append({r["RowKey"].toLongLong(), r["StationeryID"].toInt(), r["PartyGroupID"].toInt(), r["Print"].toInt() != 0,
                     r["LookUp"].toString(), r["Freeze"].toInt() != 0, r["Label"]});
    m_connection = &connection;
    m_setupId = names.stationeryId;
    m_names = names;
    showRows(std::move(rows));
}

void MergeTextModel::unbind()
{
    m_setupId = 0;
    showNone();
}

int MergeTextModel::tickedCount() const
{
    int count = 0;
    for (const Row &row : m_rows)
        count += row.print ? 1 : 0;
    return count;
}

std::optional<Notice> MergeTextModel::setAllPrinted(bool print)
{
    if (!m_connection || m_rows.isEmpty())
        return std::nullopt;
    try {
        if (m_owner == Owner::Stationery)
            MailingStore::setStationeryNamesPrinted(*m_connection, m_names, print);
        else
            MailingStore::setAllMergeTextPrinted(*m_connection, paper(), m_setupId, print);
    } catch (const DbError &error) {
        return m_owner == Owner::Stationery ? namesTickFailure(error) : mergeWriteFailure(error);
    }
    for (Row &row : m_rows)
        row.print = print;
    const int printColumn = columnOf(QStringLiteral("Print"));
    emit dataChanged(index(0, printColumn), index(int(m_rows.size()) - 1, printColumn));
    return std::nullopt;
}

void MergeTextModel::setTextFormat(const std::optional<TextFormat> &format)
{
    m_format = format;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1));
}

void MergeTextModel::setAlignment(bool centred)
{
    if (!m_format)
        return;
    m_format->centred = centred;
    setTextFormat(m_format);
}

void MergeTextModel::setFirstLineOnly(bool firstLine)
{
    if (m_firstLineOnly == firstLine)
        return;
    m_firstLineOnly = firstLine;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, columnCount() - 1), index(int(m_rows.size()) - 1, columnCount() - 1));
}

QVariant MergeTextModel::data(const QModelIndex &index, int role) const
{
    if (!holdsRow(index))
        return {};
    const Row &row = m_rows.at(index.row());
    const Field key = field(index.column());
    const bool text = key == Field::Text;
    if (key == Field::Print || key == Field::Freeze) {
        const bool ticked = key == Field::Print ? row.print : row.freeze;
        if (role == Qt::CheckStateRole)
            return ticked ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::EditRole)
            return ticked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        if (key == Field::SetupId)
            return row.setupId;
        if (key == Field::PartyGroup)
            return row.partyGroupId;
        if (key == Field::LookUp)
            return row.lookUp;
        if (m_firstLineOnly)
            return row.label.toString().section(mergeCrlf, 0, 0);
        return shownText(row.label.toString());
    case Qt::EditRole:
        if (key == Field::SetupId)
            return row.setupId;
        if (key == Field::PartyGroup)
            return row.partyGroupId;
        return key == Field::LookUp ? QVariant(row.lookUp) : row.label;
    case Qt::FontRole:
        if (text && m_format)
            return m_format->font;
        return {};
    case Qt::ForegroundRole:
        if (text && m_format)
            return m_format->colour;
        return {};
    case Qt::TextAlignmentRole:
        if (text && m_format)
            return (m_format->centred ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignLeft | Qt::AlignVCenter)).toInt();
        return {};
    default: return {};
    }
}

Qt::ItemFlags MergeTextModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Field key = field(index.column());
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (key == Field::Print || key == Field::Freeze)
        flags |= Qt::ItemIsUserCheckable;
    else if (key == Field::Text)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool MergeTextModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!holdsRow(index))
        return false;
    const Field key = field(index.column());
    Row &row = m_rows[index.row()];
    if (key == Field::Print || key == Field::Freeze) {
        bool ticked = false;
        if (role == Qt::CheckStateRole)
            ticked = value.toInt() == Qt::Checked;
        else if (role == Qt::EditRole)
            ticked = value.toBool();
        else
            return false;
        bool &stored = key == Field::Print ? row.print : row.freeze;
        if (ticked == stored)
            return true;
        if (!write(index.row(), key == Field::Print ? QStringLiteral("Print") : QStringLiteral("Freeze"), ticked ? -1 : 0))
            return false;
        stored = ticked;
        emit dataChanged(index, index);
        if (key == Field::Print)
            emit printEdited(ticked);
        return true;
    }
    if (key == Field::Text && role == Qt::EditRole) {
        const QString label = value.toString();
        if (!write(index.row(), QStringLiteral("Label"), label))
            return false;
        row.label = label;
        emit dataChanged(index, index);
        return true;
    }
    return false;
}

bool MergeTextModel::write(int row, const QString &column, const QVariant &value)
{
    if (!m_connection)
        return false;
    try {
        MailingStore::writeMergeTextColumn(*m_connection, paper(), m_rows.at(row).key, column, value);
    } catch (const DbError &error) {
        emit refused(mergeWriteFailure(error));
        return false;
    }
    return true;
}
