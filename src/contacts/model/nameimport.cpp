#include "contacts/model/nameimport.h"

#include "contacts/model/nameimportgrid.h"
#include "names/czeffunctions.h"
#include "names/nameconfig.h"
#include "names/namescontext.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/insertbatch.h"
#include "platform/localetext.h"
#include "platform/transaction.h"
#include "version.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace NameImport {

namespace {

enum class Target { Household, Head, Other };

struct Field
{
    Target target;
    QString column;
};

// What each mapping name fills.
const QHash<QString, Field> &fields()
{
    static const QHash<QString, Field> table{
        {QStringLiteral("Title"), {Target::Head, QStringLiteral("GTitle")}},
        {QStringLiteral("First Name"), {Target::Head, QStringLiteral("GFName")}},
        {QStringLiteral("Last Name"), {Target::Head, QStringLiteral("GLName")}},
        {QStringLiteral("Suffix"), {Target::Head, QStringLiteral("GSuffix")}},
        {QStringLiteral("Address (Line 1)"), {Target::Household, QStringLiteral("Address")}},
        {QStringLiteral("City"), {Target::Household, QStringLiteral("City")}},
        {QStringLiteral("State"), {Target::Household, QStringLiteral("State")}},
        {QStringLiteral("Postal Code"), {Target::Household, QStringLiteral("PostalCode")}},
        {QStringLiteral("Country"), {Target::Household, QStringLiteral("Country")}},
        {QStringLiteral("Casual Name"), {Target::Head, QStringLiteral("GCName")}},
        {QStringLiteral("Category"), {Target::Household, QStringLiteral("Category")}},
        {QStringLiteral("Home Phone"), {Target::Household, QStringLiteral("HPhone")}},
        {QStringLiteral("Work Phone"), {Target::Head, QStringLiteral("WPhone")}},
        {QStringLiteral("Fax"), {Target::Head, QStringLiteral("FPhone")}},
        {QStringLiteral("Personal Mobile Phone"), {Target::Head, QStringLiteral("PMPhone")}},
        {QStringLiteral("Business Mobile Phone"), {Target::Head, QStringLiteral("BMPhone")}},
        {QStringLiteral("Personal E-Mail"), {Target::Head, QStringLiteral("PersonalEMail")}},
        {QStringLiteral("Business E-Mail"), {Target::Head, QStringLiteral("BusinessEMail")}},
        {QStringLiteral("Significant Other Title"), {Target::Other, QStringLiteral("GTitle")}},
        {QStringLiteral("Significant Other First Name"), {Target::Other, QStringLiteral("GFName")}},
        {QStringLiteral("Significant Other Last Name"), {Target::Other, QStringLiteral("GLName")}},
        {QStringLiteral("Significant Other Casual Name"), {Target::Other, QStringLiteral("GCName")}},
    };
    return table;
}

// A write list: the columns of one table and the grid columns that feed them.
struct WriteList
{
    QStringList columns;
    QList<int> gridColumns;

    bool has(const QString &column) const { return columns.contains(column); }
    void add(const QString &column, int gridColumn)
    {
        columns << column;
        gridColumns << gridColumn;
    }
};

// Text columns take an empty text, never Null, for an empty cell.
QString nonNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Where a write list's values hold each column the names and the address are built from, found
// once for the whole import rather than for every row; -1 where the list has no such column.
struct NamePlaces
{
    qsizetype title, firstName, casualName, lastName, suffix;

    explicit NamePlaces(const WriteList &list)
        : title(list.columns.indexOf(QStringLiteral("GTitle"))), firstName(list.columns.indexOf(QStringLiteral("GFName"))),
          casualName(list.columns.indexOf(QStringLiteral("GCName"))), lastName(list.columns.indexOf(QStringLiteral("GLName"))),
          suffix(list.columns.indexOf(QStringLiteral("GSuffix")))
    {
    }
};

struct AddressPlaces
{
    qsizetype street, city, state, postalCode, country;

    explicit AddressPlaces(const WriteList &list)
        : street(list.columns.indexOf(QStringLiteral("Address"))), city(list.columns.indexOf(QStringLiteral("City"))),
          state(list.columns.indexOf(QStringLiteral("State"))), postalCode(list.columns.indexOf(QStringLiteral("PostalCode"))),
          country(list.columns.indexOf(QStringLiteral("Country")))
    {
    }
};

// The value at a place of a write list's values, as the row stores it; empty where the list has no
// such column.
QString importStoredText(const QVariantList &values, qsizetype at)
{
    return at < 0 ? QStringLiteral("") : nonNull(values.at(at).toString());
}

// The person a GuestNames write list writes.
NameBuilder::Member importMember(const NamePlaces &places, const QVariantList &values, int type)
{
    NameBuilder::Member m;
    m.type = type;
    m.title = importStoredText(values, places.title);
    m.firstName = importStoredText(values, places.firstName);
    m.casualName = importStoredText(values, places.casualName);
    m.lastName = importStoredText(values, places.lastName);
    m.suffix = importStoredText(values, places.suffix);
    return m;
}

// The address a GroupIDs write list writes: a column it leaves out stays Null.
NameBuilder::Address importAddress(const AddressPlaces &places, const QVariantList &values)
{
    NameBuilder::Address a;
    const std::pair<qsizetype, std::optional<QString> *> columns[] = {
        {places.street, &a.street}, {places.city, &a.city}, {places.state, &a.state}, {places.postalCode, &a.postalCode}, {places.country, &a.country}};
    for (const auto &[at, value] : columns) {
        if (at >= 0)
            *value = values.at(at).toString();
    }
    return a;
}

Notice importExclamation(const QString &text)
{
    return {text, NoticeIcon::Warning, Version::productNameText()};
}

// The mapping name that fills the column of the record being written, or the column itself.
QString mappingNameOf(Target target, const QString &column)
{
    for (auto it = fields().cbegin(); it != fields().cend(); ++it) {
        if (it->target == target && it->column == column)
            return it.key();
    }
    return column;
}

// The failure's description as the user reads it; writing is the record being written.
QString importDescribe(const DbError &error, Target writing)
{
    static const QRegularExpression tooLong(QStringLiteral("length\\((\\w+)\\) <= (\\d+)"));
    const QRegularExpressionMatch match = tooLong.match(error.detail());
    if (error.kind() == DbError::Kind::Constraint && match.hasMatch())
        return QStringLiteral("The value for %1 is longer than the %2 characters the field can hold. ")
            .arg(mappingNameOf(writing, match.captured(1)), match.captured(2));
    QString text = error.description().trimmed();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text + QLatin1Char(' ');
}

// The status panel's value for row counter r: r / (2 * last row) as a percentage, halves to the even
// neighbour: the rows fill the panel's first half.
int percentage(int r, int lastRow)
{
    if (lastRow <= 0)
        return 0;
    const double value = std::nearbyint(double(r) / (2.0 * lastRow) * 100.0);
    return int(std::min(100.0, value));
}

// The label step fills the second half, whatever the number of households it labels: the panel
// stands at 100 when the import is done.
int labelPercentage(int done, int households)
{
    if (households <= 0)
        return 100;
    return int(std::nearbyint(50.0 + 50.0 * std::min(done, households) / households));
}

// How the household and person rows go in: many to a statement, or each by a statement of its own,
// which names the row and record that fails.
enum class RowStatements { Many, OnePerRow };
constexpr int importRowsPerStatement = 64;

// The GuestNames columns of heads and partners together, with GuestID last.
struct PersonColumns
{
    enum Person { Head, Other };
    QStringList columns;
    QList<qsizetype> at[2]; // where each column of the head's and the partner's write list goes

    PersonColumns(const WriteList &head, const WriteList &other)
    {
        for (const WriteList *list : {&head, &other}) {
            QList<qsizetype> &places = at[list == &head ? Head : Other];
            for (const QString &column : list->columns) {
                qsizetype place = columns.indexOf(column);
                if (place < 0) {
                    place = columns.size();
                    columns << column;
                }
                places << place;
            }
        }
        columns << QStringLiteral("GuestID");
    }

    // The row of a person from the values of its write list, which it takes.
    QVariantList row(Person person, QVariantList &values, qint64 guestId) const
    {
        QVariantList out(columns.size());
        const QList<qsizetype> &places = at[person];
        for (qsizetype i = 0; i < places.size(); ++i)
            out[places.at(i)] = std::move(values[i]);
        out.last() = guestId;
        return out;
    }
};

// The labels configuration of the households: the names context's, else the database's; none
// when neither can be read.
NameConfiguration importLabelConfiguration(Connection &c)
{
    try {
        if (NamesContext *context = NamesContext::current())
            return {context->GroupLabelConfig(), context->GroupSeparator(), context->GroupShowChildNameAs()};
        const Recordset info = c.query(QStringLiteral("SELECT LabelConfig, Separator, ShowChildNamesAs FROM DBInfo"));
        if (info.isEmpty())
            return {};
        return {info.at(0, QStringLiteral("LabelConfig")).toInt(), info.at(0, QStringLiteral("Separator")).toString(),
                info.at(0, QStringLiteral("ShowChildNamesAs")).toString()};
    } catch (const DbError &) {
        return {};
    }
}

// The grid's columns as its mapping row names them: the write lists in the order of the data
// columns, and the columns read on their own (-1 where none is mapped); then what completing the
// write lists found.
struct ImportColumns
{
    WriteList household;
    WriteList head;
    WriteList other;
    int firstCol = -1;
    int lastCol = -1;
    int line1Col = -1;
    int line2Col = -1;

    bool casualMapped = false;
    int headMapped = 0; // the head's values read from the grid, before those the import gives
    bool hasOther = false;
    int otherMapped = 0;
    bool otherLastMapped = false;
    qsizetype otherLastAt = 0; // where the partner's values hold the last name
    bool householdMapped = false;
    qsizetype householdColumns = 0;
};

ImportColumns mappedImportColumns(const NameImportGrid &grid)
{
    ImportColumns m;
    for (int c = 1; c < grid.cols(); ++c) {
        const QString name = grid.text(NameImportGrid::mappingRow, c);
        if (name == QLatin1String("Address (Line 2)")) {
            if (m.line2Col < 0)
                m.line2Col = c;
            continue;
        }
        const auto found = fields().constFind(name);
        if (found == fields().constEnd())
            continue;
        WriteList &list = found->target == Target::Household ? m.household : found->target == Target::Head ? m.head : m.other;
        if (list.has(found->column))
            continue; // a name mapped twice feeds its column from the first
        list.add(found->column, c);
        if (name == QLatin1String("First Name"))
            m.firstCol = c;
        else if (name == QLatin1String("Last Name"))
            m.lastCol = c;
        else if (name == QLatin1String("Address (Line 1)"))
            m.line1Col = c;
    }
    return m;
}

// Adds to the write lists the columns whose values the import gives: the household's key, each
// person's household and type, a casual name the head takes from its first name, a last name the
// partner takes from the head's, an address left empty, the label and look-up name.
void completeWriteLists(ImportColumns &m)
{
    m.casualMapped = m.head.has(QStringLiteral("GCName"));
    m.headMapped = int(m.head.columns.size());
    m.head.add(QStringLiteral("GroupID"), -1);
    m.head.add(QStringLiteral("Type"), -1);
    if (!m.casualMapped)
        m.head.add(QStringLiteral("GCName"), -1);
    m.hasOther = !m.other.columns.isEmpty();
    m.otherMapped = int(m.other.columns.size());
    // a partner without a last name of its own takes the household's
    m.otherLastMapped = m.other.has(QStringLiteral("GLName"));
    m.otherLastAt = m.otherLastMapped ? m.other.columns.indexOf(QStringLiteral("GLName")) : m.other.columns.size() + 2;
    m.other.add(QStringLiteral("GroupID"), -1);
    m.other.add(QStringLiteral("Type"), -1);
    if (!m.otherLastMapped)
        m.other.add(QStringLiteral("GLName"), -1);
    m.householdMapped = !m.household.columns.isEmpty();
    if (!m.householdMapped)
        m.household.add(QStringLiteral("Address"), -1);
    m.householdColumns = m.household.columns.size();
    m.household.add(QStringLiteral("Label"), -1);
    m.household.add(QStringLiteral("LookUp"), -1);
    m.household.add(QStringLiteral("GroupID"), -1);
}

// The completed write lists and where their values hold what the names are built from.
struct ImportLayout
{
    explicit ImportLayout(const ImportColumns &completed)
        : columns(completed), people(columns.head, columns.other), headNames(columns.head), otherNames(columns.other),
          address(columns.household)
    {
    }

    ImportColumns columns;
    // Heads and partners go into GuestNames by one column list: a column one of them does not write
    // gets Null, which stores what leaving it out stores (its default, or '' in a name part).
    PersonColumns people;
    NamePlaces headNames;
    NamePlaces otherNames;
    AddressPlaces address;
};

// One data row read for writing: the values of the three write lists (each household's key, and the
// people's, still to be given) and the household's members and address its names are built from.
struct ImportRow
{
    QVariantList household;
    QVariantList head;
    QVariantList other;
    bool couple = false;
    std::vector<NameBuilder::Member> members;
    NameBuilder::Address address;
};

// The head's values, trimmed; its casual name, when none is mapped, is its first name.
void readImportHead(const NameImportGrid &grid, int r, const ImportColumns &m, const QString &first, QVariantList &values)
{
    values.clear();
    for (int i = 0; i < m.headMapped; ++i)
        values << nonNull(grid.text(r, m.head.gridColumns.at(i)).trimmed());
    values << QVariant() << 0; // its GroupID once the household has one
    if (!m.casualMapped)
        values << nonNull(first);
}

// The partner's values, untrimmed as the file gives them; false (and no values to write) when the row
// names no partner.
bool readImportPartner(const NameImportGrid &grid, int r, const ImportColumns &m, const QString &last, QVariantList &values)
{
    values.clear();
    if (!m.hasOther)
        return false;
    bool couple = false;
    for (int i = 0; i < m.otherMapped; ++i) {
        const QString cell = grid.text(r, m.other.gridColumns.at(i));
        couple = couple || !cell.trimmed().isEmpty();
        values << nonNull(cell);
    }
    if (couple) {
        values << QVariant() << 1;
        if (!m.otherLastMapped)
            values << QString();
        if (values.at(m.otherLastAt).toString().trimmed().isEmpty())
            values[m.otherLastAt] = nonNull(last);
    }
    return couple;
}

// The household's values; the second address line joins the first.
void readImportHousehold(const NameImportGrid &grid, int r, const ImportColumns &m, QVariantList &values)
{
    values.clear();
    if (!m.householdMapped) {
        values << QStringLiteral("");
        return;
    }
    for (qsizetype i = 0; i < m.householdColumns; ++i) {
        const int col = m.household.gridColumns.at(i);
        QString value = grid.text(r, col).trimmed();
        if (col == m.line1Col && m.line2Col >= 0) {
            const QString line2 = grid.text(r, m.line2Col).trimmed();
            if (!line2.isEmpty())
                value += QStringLiteral("\r\n") + line2;
        }
        values << nonNull(value);
    }
}

// Reads data row r; false when it is skipped, naming nobody (with no casual name mapped).
bool readImportRow(const NameImportGrid &grid, int r, const ImportLayout &layout, ImportRow &row)
{
    const ImportColumns &m = layout.columns;
    const QString first = grid.text(r, m.firstCol).trimmed();
    const QString last = grid.text(r, m.lastCol).trimmed();
    if (!m.casualMapped && first.isEmpty() && last.isEmpty())
        return false;
    readImportHead(grid, r, m, first, row.head);
    row.couple = readImportPartner(grid, r, m, last, row.other);
    row.members.clear();
    row.members.push_back(importMember(layout.headNames, row.head, 0));
    if (row.couple)
        row.members.push_back(importMember(layout.otherNames, row.other, 1));
    readImportHousehold(grid, r, m, row.household);
    row.address = importAddress(layout.address, row.household);
    return true;
}

// The keys the tables would give the rows one by one, given here so that a household's people can be
// written before or with it.
struct ImportKeys
{
    qint64 nextGroupId;
    qint64 nextGuestId;
};

// Writes the rows of one attempt: each household with its label and look-up name, its people, and its
// row on the family-and-friends list with the invitations of its members. writing follows the record
// being written, for the failure's message.
class ImportRowWriter
{
public:
    ImportRowWriter(Connection &c, const ImportLayout &layout, RowStatements statements, const NameConfiguration &labels,
                    ImportKeys keys, Target &writing)
        : m_layout(layout), m_statements(statements), m_keys(keys), m_writing(writing),
          m_households(c, QStringLiteral("GroupIDs"), layout.columns.household.columns, rowsPerStatement(statements)),
          m_people(c, QStringLiteral("GuestNames"), layout.people.columns, rowsPerStatement(statements)),
          m_names(c, labels, CZefFunctions().familyListId())
    {
    }

    // Writes the row's household and people; the values are taken.
    void write(ImportRow &row)
    {
        const ImportColumns &m = m_layout.columns;
        // The people first: the household is written with the label they give it.
        const std::optional<NameBuilder::Result> label = m_names.label(row.members, row.address);
        const qint64 groupId = m_keys.nextGroupId++;
        if (!label || label->lookUp.isNull())
            m_unlabelled << qint32(groupId);
        row.household << (label ? QVariant(label->label) : QVariant()) << (label ? QVariant(label->lookUp) : QVariant()) << groupId;
        m_households.add(std::move(row.household));
        writeOneByOne(m_households, Target::Household);

        row.head[m.headMapped] = groupId;
        m_people.add(m_layout.people.row(PersonColumns::Head, row.head, m_keys.nextGuestId++));
        writeOneByOne(m_people, Target::Head);
        if (row.couple) {
            row.other[m.otherMapped] = groupId;
            m_people.add(m_layout.people.row(PersonColumns::Other, row.other, m_keys.nextGuestId++));
            writeOneByOne(m_people, Target::Other);
        }
        // Many to a statement: the people wait until their households are written.
        if (m_households.waitingRows() >= m_households.rowsPerStatement()) {
            m_writing = Target::Household;
            m_households.writeFullStatements();
            m_people.writeFullStatements();
        }
        m_writing = Target::Household;
        m_names.list(qint32(groupId), row.members, row.address);
        // Many to a statement, the list rows of written households go too, so that a large file's
        // rows do not wait in memory to the end. One by one, they go last, after every row.
        if (m_statements == RowStatements::Many && m_households.waitingRows() == 0)
            m_names.writeFullStatements();
    }

    // Writes every row still waiting, the list rows and invitations last.
    void finish()
    {
        m_writing = Target::Household;
        m_households.writeAll();
        m_people.writeAll();
        m_names.write();
    }

    // The households written without a look-up name, in the order written.
    const QList<qint32> &unlabelled() const { return m_unlabelled; }

private:
    static int rowsPerStatement(RowStatements statements)
    {
        return statements == RowStatements::Many ? importRowsPerStatement : 1;
    }

    // One by one, each row is written as it comes, so that a failure names its row and record.
    void writeOneByOne(InsertBatch &rows, Target target)
    {
        if (m_statements == RowStatements::OnePerRow) {
            m_writing = target;
            rows.writeAll();
        }
    }

    const ImportLayout &m_layout;
    RowStatements m_statements;
    ImportKeys m_keys;
    Target &m_writing;
    InsertBatch m_households;
    InsertBatch m_people;
    NewHouseholdNames m_names;
    QList<qint32> m_unlabelled;
};

// The import of a grid into the database: the rows and their names and labels are written in one
// transaction, so that a failure anywhere leaves no household of the import behind.
class GridImport
{
public:
    GridImport(const NameImportGrid &grid, const ImportLayout &layout, bool firstRowHasNames, bool deleteExisting,
               const std::function<void(int)> &progress)
        : m_grid(grid), m_layout(layout), m_firstRowHasNames(firstRowHasNames), m_deleteExisting(deleteExisting),
          m_progress(progress), m_lastRow(grid.rows() - 1), m_c(m_db.DBConnection()), m_labels(importLabelConfiguration(m_c))
    {
    }

    // One attempt at the whole import; a failure throws DbError after the rollback.
    Result attempt(RowStatements statements)
    {
        Result result;
        QElapsedTimer timer;
        timer.start();
        Transaction transaction(m_c);
        if (m_deleteExisting)
            m_c.execute(QStringLiteral("DELETE FROM GroupIDs WHERE MyFamily = 0"));
        const ImportKeys keys{m_c.scalar(QStringLiteral("SELECT coalesce(max(GroupID), 0) + 1 FROM GroupIDs")).toLongLong(),
                              m_c.scalar(QStringLiteral("SELECT coalesce(max(GuestID), 0) + 1 FROM GuestNames")).toLongLong()};
        const QList<qint32> newUnlabelled = writeRows(statements, keys, result);
        result.writeSeconds = double(timer.nsecsElapsed()) / 1e9;

        timer.restart();
        labelUnlabelled(keys.nextGroupId, newUnlabelled);
        transaction.commit();
        show(100);
        result.labelSeconds = double(timer.nsecsElapsed()) / 1e9;
        return result;
    }

    // The data row being written when a failure came, as the grid numbers it in its first column
    // (1 for the first data row), for its message; 0 before the first data row and after the last.
    int rowNumber() const
    {
        const int first = NameImportGrid::firstDataRow(m_firstRowHasNames);
        return m_row >= first && m_row <= m_lastRow ? m_row - first + 1 : 0;
    }
    Target writing() const { return m_writing; }

    // The failure's description as the user reads it: a value too long names its mapping name and
    // its column of the file; a look-up name or label too long names the longest of the names of the
    // row that it is built from.
    QString describe(const DbError &error) const
    {
        static const QRegularExpression tooLong(QStringLiteral("length\\((\\w+)\\) <= (\\d+)"));
        const QRegularExpressionMatch match = tooLong.match(error.detail());
        if (error.kind() != DbError::Kind::Constraint || !match.hasMatch() || m_row < 0 || m_row > m_lastRow)
            return importDescribe(error, m_writing);
        const QString column = match.captured(1);
        const QString limit = LocaleText::number(match.captured(2).toLongLong());
        const WriteList &list = m_writing == Target::Household ? m_layout.columns.household
                                : m_writing == Target::Head   ? m_layout.columns.head
                                                              : m_layout.columns.other;
        const qsizetype at = list.columns.indexOf(column);
        const int gridColumn = at >= 0 ? list.gridColumns.value(at, -1) : -1;
        if (gridColumn > 0)
            return QStringLiteral("The value for %1 in column %2 of the file is longer than the %3 characters the field can hold. ")
                .arg(mappingNameOf(m_writing, column), LocaleText::number(gridColumn), limit);
        const int longest = longestNameColumn();
        if (longest > 0)
            return QStringLiteral("The value for %1 in column %2 of the file is too long: the names built from it can hold no more "
                                  "than %3 characters. ")
                .arg(m_grid.text(NameImportGrid::mappingRow, longest), LocaleText::number(longest), limit);
        return importDescribe(error, m_writing);
    }

    void show(int value) const
    {
        if (m_progress)
            m_progress(value);
    }

private:
    // The grid column of the head's or partner's name whose cell in the row being written is the
    // longest, or -1.
    int longestNameColumn() const
    {
        int longest = -1;
        qsizetype longestSize = -1;
        for (const WriteList *list : {&m_layout.columns.head, &m_layout.columns.other}) {
            for (qsizetype i = 0; i < list->columns.size(); ++i) {
                const int col = list->gridColumns.at(i);
                if (col <= 0 || !QStringList{"GTitle", "GFName", "GLName", "GSuffix", "GCName"}.contains(list->columns.at(i)))
                    continue;
                const qsizetype size = m_grid.text(m_row, col).trimmed().size();
                if (size > longestSize) {
                    longest = col;
                    longestSize = size;
                }
            }
        }
        return longest;
    }

    // Writes the data rows; returns the households written without a look-up name.
    QList<qint32> writeRows(RowStatements statements, ImportKeys keys, Result &result)
    {
        m_writing = Target::Household;
        ImportRowWriter writer(m_c, m_layout, statements, m_labels, keys, m_writing);
        ImportRow row;
        for (m_row = NameImportGrid::firstDataRow(m_firstRowHasNames); m_row <= m_lastRow; ++m_row) {
            if (readImportRow(m_grid, m_row, m_layout, row)) {
                writer.write(row);
                ++(row.couple ? result.couples : result.singles);
                result.people += row.couple ? 2 : 1;
            } else {
                ++result.skipped;
            }
            show(percentage(m_row, m_lastRow));
        }
        writer.finish();
        return writer.unlabelled();
    }

    // Every other household without a look-up name gets its names and label: older ones, and a new
    // one whose members gave it none. The older ones are looked for (keys below the import's first);
    // the import's own are known without reading them back.
    void labelUnlabelled(qint64 firstNewGroupId, const QList<qint32> &newUnlabelled)
    {
        m_writing = Target::Household;
        m_row = m_lastRow + 1;
        QList<qint32> households;
        const Recordset older =
            m_c.query(QStringLiteral("SELECT GroupID FROM GroupIDs WHERE GroupID < ? AND LookUp IS NULL ORDER BY GroupID"), {firstNewGroupId});
        households.reserve(older.recordCount() + newUnlabelled.size());
        for (const QVariantList &household : older.rows())
            households << household.at(0).toInt();
        households << newUnlabelled;
        const int labelsFrom = m_row;
        const int labelled = int(households.size());
        CZefFunctions().UpdateFamilyNamesAndLabels(households, m_labels, m_c, [&](int done) {
            m_row = labelsFrom + done;
            show(labelPercentage(done, labelled));
        });
    }

    const NameImportGrid &m_grid;
    const ImportLayout &m_layout;
    bool m_firstRowHasNames;
    bool m_deleteExisting;
    const std::function<void(int)> &m_progress;
    int m_lastRow;
    CDBConnection m_db;
    Connection &m_c;
    NameConfiguration m_labels;
    int m_row = 0;
    Target m_writing = Target::Household;
};

} // namespace

QString summaryText(const Result &result)
{
    return QStringLiteral("Import was successful!\r\n\t# Skipped Rows (names were missing) : ") + LocaleText::number(result.skipped)
           + QStringLiteral("\r\n\t# Singles:") + LocaleText::number(result.singles) + QStringLiteral("\r\n\t# Couples:")
           + LocaleText::number(result.couples) + QStringLiteral("\r\n\tTotal Family and Friends added: ")
           + LocaleText::number(result.people);
}

Result importGrid(const NameImportGrid &grid, bool firstRowHasNames, bool deleteExisting)
{
    return importGrid(grid, firstRowHasNames, deleteExisting, {});
}

Result importGrid(const NameImportGrid &grid, bool firstRowHasNames, bool deleteExisting,
                  const std::function<void(int)> &progress)
{
    const BusyCursor hourglass;
    ImportColumns columns = mappedImportColumns(grid);
    if (columns.firstCol < 0 || columns.lastCol < 0) {
        Result refused;
        refused.notice = importExclamation(QStringLiteral("At a minimum, you must map the first name and the last name to your import file."));
        return refused;
    }
    completeWriteLists(columns);
    const ImportLayout layout(columns);

    GridImport import(grid, layout, firstRowHasNames, deleteExisting, progress);
    Result result;
    try {
        try {
            result = import.attempt(RowStatements::Many);
        } catch (const DbError &) {
            // Rolled back. Written again one row to a statement, the failure names its row.
            result = import.attempt(RowStatements::OnePerRow);
        }
    } catch (const DbError &error) {
        // Only a row's own values (too long, a duplicate) put it at fault; a full disk or a locked
        // file is no row's, and neither is a step before or after the rows.
        const bool rowAtFault = (error.kind() == DbError::Kind::Constraint || error.kind() == DbError::Kind::DuplicateKey)
                                && import.rowNumber() > 0;
        const QString text = import.describe(error);
        Result failed;
        failed.notice = importExclamation(rowAtFault ? text + QStringLiteral("Row: ") + QString::number(import.rowNumber()) : text.trimmed());
        import.show(0);
        return failed;
    }
    result.written = true;
    result.notice = {summaryText(result), NoticeIcon::Information, Version::productNameText()};
    import.show(0);
    return result;
}

} // namespace NameImport
