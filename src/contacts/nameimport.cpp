#include "contacts/nameimport.h"

#include "contacts/nameimportgrid.h"
#include "names/czeffunctions.h"
#include "names/nameconfig.h"
#include "names/namescontext.h"
#include "platform/busycursor.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/insertbatch.h"
#include "platform/prompts.h"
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

void importExclaim(const QString &text)
{
    Prompts::current().message(text, Prompts::Buttons::Ok, Prompts::Icon::Warning, Version::productNameText());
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

struct LabelSettings
{
    qint32 options = 0;
    QString separator;
    QString showChildNamesAs;
};

LabelSettings labelSettings(Connection &c)
{
    if (NamesContext *context = NamesContext::current())
        return {context->GroupLabelConfig(), context->GroupSeparator(), context->GroupShowChildNameAs()};
    const Recordset info = c.query(QStringLiteral("SELECT LabelConfig, Separator, ShowChildNamesAs FROM DBInfo"));
    if (info.isEmpty())
        return {};
    return {info.at(0, 0).toInt(), info.at(0, 1).toString(), info.at(0, 2).toString()};
}

} // namespace

QString summaryText(const Result &result)
{
    return QStringLiteral("Import was successful!\r\n\t# Skipped Rows (names were missing) : ") + QString::number(result.skipped)
           + QStringLiteral("\r\n\t# Singles:") + QString::number(result.singles) + QStringLiteral("\r\n\t# Couples:")
           + QString::number(result.couples) + QStringLiteral("\r\n\tTotal Family and Friends added: ")
           + QString::number(result.people);
}

Result importGrid(const NameImportGrid &grid, bool firstRowHasNames, bool deleteExisting,
                  const std::function<void(int)> &progress)
{
    Result result;
    const BusyCursor hourglass;
    const auto show = [&](int value) {
        if (progress)
            progress(value);
    };

    // The write lists, in the order of the data columns.
    WriteList household;
    WriteList head;
    WriteList other;
    int firstCol = -1;
    int lastCol = -1;
    int line1Col = -1;
    int line2Col = -1;
    for (int c = 1; c < grid.cols(); ++c) {
        const QString name = grid.text(NameImportGrid::mappingRow, c);
        if (name == QLatin1String("Address (Line 2)")) {
            if (line2Col < 0)
                line2Col = c;
            continue;
        }
        const auto found = fields().constFind(name);
        if (found == fields().constEnd())
            continue;
        WriteList &list = found->target == Target::Household ? household : found->target == Target::Head ? head : other;
        if (list.has(found->column))
            continue; // a name mapped twice feeds its column from the first
        list.add(found->column, c);
        if (name == QLatin1String("First Name"))
            firstCol = c;
        else if (name == QLatin1String("Last Name"))
            lastCol = c;
        else if (name == QLatin1String("Address (Line 1)"))
            line1Col = c;
    }
    if (firstCol < 0 || lastCol < 0) {
        importExclaim(QStringLiteral("At a minimum, you must map the first name and the last name to your import file."));
        return result;
    }
    const bool casualMapped = head.has(QStringLiteral("GCName"));
    const int headMapped = int(head.columns.size());
    head.add(QStringLiteral("GroupID"), -1);
    head.add(QStringLiteral("Type"), -1);
    if (!casualMapped)
        head.add(QStringLiteral("GCName"), -1);
    const bool hasOther = !other.columns.isEmpty();
    const int otherMapped = int(other.columns.size());
    // a partner without a last name of its own takes the household's
    const bool otherLastMapped = other.has(QStringLiteral("GLName"));
    const qsizetype otherLastAt = otherLastMapped ? other.columns.indexOf(QStringLiteral("GLName")) : other.columns.size() + 2;
    other.add(QStringLiteral("GroupID"), -1);
    other.add(QStringLiteral("Type"), -1);
    if (!otherLastMapped)
        other.add(QStringLiteral("GLName"), -1);
    const bool householdMapped = !household.columns.isEmpty();
    if (!householdMapped)
        household.add(QStringLiteral("Address"), -1);
    const qsizetype householdColumns = household.columns.size();
    household.add(QStringLiteral("Label"), -1);
    household.add(QStringLiteral("LookUp"), -1);
    household.add(QStringLiteral("GroupID"), -1);

    // Heads and partners go into GuestNames by one column list: a column one of them does not write
    // gets Null, which stores what leaving it out stores (its default, or '' in a name part).
    const PersonColumns personColumns(head, other);
    const NamePlaces headNames(head);
    const NamePlaces otherNames(other);
    const AddressPlaces addressPlaces(household);

    const int lastRow = grid.rows() - 1;
    int r = 0;
    CDBConnection db;
    Connection &c = db.DBConnection();
    const LabelSettings settings = [&] {
        try {
            return labelSettings(c);
        } catch (const DbError &) {
            return LabelSettings{};
        }
    }();

    // The rows and their names and labels are written in one transaction: a failure anywhere leaves
    // no household of the import behind.
    QElapsedTimer timer;
    Target writing = Target::Household;
    const auto attempt = [&](RowStatements statements) {
        result = Result{};
        timer.start();
        Transaction transaction(c);
        if (deleteExisting)
            c.execute(QStringLiteral("DELETE FROM GroupIDs WHERE MyFamily = 0"));
        // The keys the tables would give the rows one by one, given here so that a household's
        // people can be written before or with it.
        qint64 nextGroupId = c.scalar(QStringLiteral("SELECT coalesce(max(GroupID), 0) + 1 FROM GroupIDs")).toLongLong();
        const qint64 firstNewGroupId = nextGroupId;
        QList<qint32> newUnlabelled; // the households of the import written without a look-up name
        qint64 nextGuestId = c.scalar(QStringLiteral("SELECT coalesce(max(GuestID), 0) + 1 FROM GuestNames")).toLongLong();
        const int rowsPerStatement = statements == RowStatements::Many ? importRowsPerStatement : 1;
        InsertBatch households(c, QStringLiteral("GroupIDs"), household.columns, rowsPerStatement);
        InsertBatch people(c, QStringLiteral("GuestNames"), personColumns.columns, rowsPerStatement);
        // One by one, each row is written as it comes, so that a failure names its row and record.
        const auto writeOneByOne = [&](InsertBatch &rows, Target target) {
            if (statements == RowStatements::OnePerRow) {
                writing = target;
                rows.writeAll();
            }
        };
        CZefFunctions builders;
        NewHouseholdNames names(c, NameConfiguration{settings.options, settings.separator, settings.showChildNamesAs},
                                builders.familyListId());

        QVariantList values;
        QVariantList headValues;
        QVariantList otherValues;
        std::vector<NameBuilder::Member> members;
        for (r = NameImportGrid::firstDataRow(firstRowHasNames); r <= lastRow; ++r) {
            const QString first = grid.text(r, firstCol).trimmed();
            const QString last = grid.text(r, lastCol).trimmed();
            if (!casualMapped && first.isEmpty() && last.isEmpty()) {
                ++result.skipped;
                show(percentage(r, lastRow));
                continue;
            }

            // The people first: the household is written with the label they give it.
            headValues.clear();
            for (int i = 0; i < headMapped; ++i)
                headValues << nonNull(grid.text(r, head.gridColumns.at(i)).trimmed());
            headValues << QVariant() << 0; // its GroupID once the household has one
            if (!casualMapped)
                headValues << nonNull(first);
            bool couple = false;
            otherValues.clear();
            if (hasOther) {
                for (int i = 0; i < otherMapped; ++i) {
                    const QString cell = grid.text(r, other.gridColumns.at(i));
                    couple = couple || !cell.trimmed().isEmpty();
                    otherValues << nonNull(cell);
                }
                if (couple) {
                    otherValues << QVariant() << 1;
                    if (!otherLastMapped)
                        otherValues << QString();
                    if (otherValues.at(otherLastAt).toString().trimmed().isEmpty())
                        otherValues[otherLastAt] = nonNull(last);
                }
            }
            members.clear();
            members.push_back(importMember(headNames, headValues, 0));
            if (couple)
                members.push_back(importMember(otherNames, otherValues, 1));

            values.clear();
            if (householdMapped) {
                for (qsizetype i = 0; i < householdColumns; ++i) {
                    const int col = household.gridColumns.at(i);
                    QString value = grid.text(r, col).trimmed();
                    if (col == line1Col && line2Col >= 0) {
                        const QString line2 = grid.text(r, line2Col).trimmed();
                        if (!line2.isEmpty())
                            value += QStringLiteral("\r\n") + line2;
                    }
                    values << nonNull(value);
                }
            } else {
                values << QStringLiteral("");
            }
            const NameBuilder::Address address = importAddress(addressPlaces, values);
            const std::optional<NameBuilder::Result> label = names.label(members, address);
            const qint64 groupId = nextGroupId++;
            if (!label || label->lookUp.isNull())
                newUnlabelled << qint32(groupId);
            values << (label ? QVariant(label->label) : QVariant()) << (label ? QVariant(label->lookUp) : QVariant()) << groupId;
            households.add(std::move(values));
            writeOneByOne(households, Target::Household);

            headValues[headMapped] = groupId;
            people.add(personColumns.row(PersonColumns::Head, headValues, nextGuestId++));
            writeOneByOne(people, Target::Head);
            if (couple) {
                otherValues[otherMapped] = groupId;
                people.add(personColumns.row(PersonColumns::Other, otherValues, nextGuestId++));
                writeOneByOne(people, Target::Other);
            }
            // Many to a statement: the people wait until their households are written.
            if (households.waitingRows() >= households.rowsPerStatement()) {
                writing = Target::Household;
                households.writeFullStatements();
                people.writeFullStatements();
            }
            writing = Target::Household;
            names.list(qint32(groupId), members, address);
            if (couple) {
                ++result.couples;
                result.people += 2;
            } else {
                ++result.singles;
                result.people += 1;
            }
            show(percentage(r, lastRow));
        }
        writing = Target::Household;
        households.writeAll();
        people.writeAll();
        names.write();
        result.writeSeconds = double(timer.nsecsElapsed()) / 1e9;

        // Every other household without a look-up name gets its names and label: older ones, and a
        // new one whose members gave it none.
        timer.restart();
        writing = Target::Household;
        r = lastRow + 1;
        // The older ones are looked for; the import's own are known without reading them back.
        QList<qint32> unlabelledHouseholds;
        const Recordset unlabelled =
            c.query(QStringLiteral("SELECT GroupID FROM GroupIDs WHERE GroupID < ? AND LookUp IS NULL ORDER BY GroupID"), {firstNewGroupId});
        unlabelledHouseholds.reserve(unlabelled.recordCount() + newUnlabelled.size());
        for (const QVariantList &row : unlabelled.rows())
            unlabelledHouseholds << row.at(0).toInt();
        unlabelledHouseholds << newUnlabelled;
        const int labelsFrom = r;
        const int labelled = int(unlabelledHouseholds.size());
        CZefFunctions().UpdateFamilyNamesAndLabels(
            unlabelledHouseholds, NameConfiguration{settings.options, settings.separator, settings.showChildNamesAs}, c,
            [&](int done) {
                r = labelsFrom + done;
                show(labelPercentage(done, labelled));
            });
        transaction.commit();
        show(100);
        result.labelSeconds = double(timer.nsecsElapsed()) / 1e9;
    };
    try {
        try {
            attempt(RowStatements::Many);
        } catch (const DbError &) {
            // Rolled back. Written again one row to a statement, the failure names its row.
            attempt(RowStatements::OnePerRow);
        }
    } catch (const DbError &error) {
        importExclaim(importDescribe(error, writing) + QStringLiteral("Row: ") + QString::number(r));
        show(0);
        return Result{};
    }
    result.written = true;

    Prompts::current().message(summaryText(result), Prompts::Buttons::Ok, Prompts::Icon::Information, Version::productNameText());
    show(0);
    return result;
}

} // namespace NameImport
