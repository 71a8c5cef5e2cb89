#include "mailing/mergegrid.h"

#include "mailing/mailingstore.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/prompts.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

const QString mergeCrlf = QStringLiteral("\r\n");

QString shownText(const QString &label)
{
    QString text = label;
    text.replace(mergeCrlf, QStringLiteral("\n"));
    return text;
}

void reportFailure(const std::exception &error)
{
    Prompts::current().message(QStringLiteral("An Unexpected Error has occurred: ") + QString::fromStdString(error.what()),
                               Prompts::Buttons::Ok, Prompts::Icon::Warning);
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

MergeTextModel::MergeTextModel(Owner owner, QObject *parent) : QAbstractTableModel(parent), m_owner(owner) {}

MailingStore::Paper MergeTextModel::paper() const
{
    return m_owner == Owner::Envelope ? MailingStore::Paper::Envelope : MailingStore::Paper::Label;
}

void MergeTextModel::load(Connection &connection, qint32 setupId)
{
    const Recordset rs = MailingStore::mergeTextRows(connection, paper(), setupId);
    QList<Row> rows;
    rows.reserve(rs.recordCount());
    for (const QVariantList &r : rs.rows())
        rows.append({r.at(0).toLongLong(), r.at(1).toInt(), r.at(2).toInt() != 0, r.at(3).toString(), r.at(4).toInt() != 0, r.at(5)});
    beginResetModel();
    m_connection = &connection;
    m_setupId = setupId;
    m_rows = std::move(rows);
    endResetModel();
}

void MergeTextModel::unbind()
{
    beginResetModel();
    m_connection = nullptr;
    m_setupId = 0;
    m_rows.clear();
    endResetModel();
}

int MergeTextModel::tickedCount() const
{
    int count = 0;
    for (const Row &row : m_rows)
        count += row.print ? 1 : 0;
    return count;
}

bool MergeTextModel::setAllPrinted(bool print)
{
    if (!m_connection || m_rows.isEmpty())
        return true;
    try {
        MailingStore::setAllMergeTextPrinted(*m_connection, paper(), m_setupId, print);
    } catch (const std::exception &error) {
        reportFailure(error);
        return false;
    }
    for (Row &row : m_rows)
        row.print = print;
    emit dataChanged(index(0, column(QStringLiteral("Print"))), index(int(m_rows.size()) - 1, column(QStringLiteral("Print"))));
    return true;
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
        emit dataChanged(index(0, column(QStringLiteral("Text"))), index(int(m_rows.size()) - 1, column(QStringLiteral("Text"))));
}

int MergeTextModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MergeTextModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(keys().size());
}

QVariant MergeTextModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    const QString &key = keys().at(index.column());
    const bool text = key == QLatin1String("Text");
    if (key == QLatin1String("Print") || key == QLatin1String("Freeze")) {
        const bool ticked = key == QLatin1String("Print") ? row.print : row.freeze;
        if (role == Qt::CheckStateRole)
            return ticked ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::EditRole)
            return ticked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        if (key == QLatin1String("EnvelopeID"))
            return row.setupId;
        if (key == QLatin1String("Search"))
            return row.lookUp;
        if (m_firstLineOnly)
            return row.label.toString().section(mergeCrlf, 0, 0);
        return shownText(row.label.toString());
    case Qt::EditRole:
        if (key == QLatin1String("EnvelopeID"))
            return row.setupId;
        return key == QLatin1String("Search") ? QVariant(row.lookUp) : row.label;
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

QVariant MergeTextModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString();
    const QString &key = keys().value(section);
    return key == QLatin1String("EnvelopeID") ? QString() : key;
}

Qt::ItemFlags MergeTextModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const QString &key = keys().at(index.column());
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (key == QLatin1String("Print") || key == QLatin1String("Freeze"))
        flags |= Qt::ItemIsUserCheckable;
    else if (key == QLatin1String("Text"))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool MergeTextModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    const QString &key = keys().at(index.column());
    Row &row = m_rows[index.row()];
    if (key == QLatin1String("Print") || key == QLatin1String("Freeze")) {
        bool ticked = false;
        if (role == Qt::CheckStateRole)
            ticked = value.toInt() == Qt::Checked;
        else if (role == Qt::EditRole)
            ticked = value.toBool();
        else
            return false;
        bool &field = key == QLatin1String("Print") ? row.print : row.freeze;
        if (ticked == field)
            return true;
        if (!write(index.row(), key == QLatin1String("Print") ? QStringLiteral("Print") : QStringLiteral("Freeze"), ticked ? -1 : 0))
            return false;
        field = ticked;
        emit dataChanged(index, index);
        if (key == QLatin1String("Print"))
            emit printEdited(ticked);
        return true;
    }
    if (key == QLatin1String("Text") && role == Qt::EditRole) {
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
    } catch (const std::exception &error) {
        reportFailure(error);
        return false;
    }
    return true;
}

QWidget *MergeTextDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (MergeTextModel::keys().value(index.column()) != QLatin1String("Text"))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *editor = new QPlainTextEdit(parent);
    editor->setObjectName(QStringLiteral("txtGridText"));
    editor->setTabChangesFocus(true);
    return editor;
}

void MergeTextDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QPlainTextEdit *>(editor)) {
        box->setPlainText(shownText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void MergeTextDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QPlainTextEdit *>(editor)) {
        QString text = box->toPlainText();
        text.replace(QLatin1Char('\n'), mergeCrlf);
        if (text != index.data(Qt::EditRole).toString())
            model->setData(index, text, Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void fitMergeGrid(QTableView *grid, MergeTextModel *model, bool firstLine)
{
    grid->setUpdatesEnabled(false);
    model->setFirstLineOnly(firstLine);
    grid->resizeColumnsToContents();
    grid->setWordWrap(!firstLine);
    grid->resizeRowsToContents();
    grid->setWordWrap(false);
    grid->verticalHeader()->setFixedWidth(grid->horizontalHeader()->height());
    grid->setUpdatesEnabled(true);
}
