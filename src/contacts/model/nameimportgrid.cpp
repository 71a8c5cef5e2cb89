/*
 * Holds an import table compactly and prepares its names for import. All cell text lies in one
 * UTF-8 buffer, each cell is a position and length into it, and each row points at a run of cells;
 * row 0 and column 0 are headings worked out on demand. Loading fills these tables through a
 * parser sink, after which the user names the columns in the mapping row. Edits there may lead to
 * a couple split or a first/last name split, which find their columns by the mapped names and
 * share flags recording what was already accepted. Replaced text and moved cells leave gaps, which
 * are counted and squeezed out once they are large.
 */
#include "contacts/model/nameimportgrid.h"

#include "contacts/model/delimitedtext.h"
#include "names/namebuilder.h"
#include "platform/busycursor.h"
#include "platform/localetext.h"
#include "version.h"

#include <algorithm>
#include <optional>

namespace {

// These names are constants because the splits look up their columns by them. The mapping list
// uses the same constants, so a name picked there matches the exact comparison in mappedColumn.
const QString titleName = QStringLiteral("Title");
const QString firstName = QStringLiteral("First Name");
const QString lastName = QStringLiteral("Last Name");
const QString otherTitle = QStringLiteral("Significant Other Title");
const QString otherFirst = QStringLiteral("Significant Other First Name");
const QString otherLast = QStringLiteral("Significant Other Last Name");
const QString otherCasual = QStringLiteral("Significant Other Casual Name");

// Titles may also be joined by a Hebrew "ו" ("מר וגברת"); first names are not split there, as many
// begin with that letter.
bool holdsCouple(const QString &cell, bool titles)
{
    return NameBuilder::coupleJoin(cell, titles, Qt::CaseSensitive).has_value();
}

QString inQuotes(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The first argument must complete "two ... column": "names in the first name" gives "you have two
// names in the first name column".
QString coupleQuestion(const QString &what, const QString &target)
{
    const QString product = Version::productNameText();
    return product + QStringLiteral(" has determined that you have two ") + what + QStringLiteral(" column.  ") + product
           + QStringLiteral(" ") + QStringLiteral("tracks family and friends as individuals (a primary family member and a significant other). ")
           + QStringLiteral("Would you like ") + product + QStringLiteral(" to map the second name to the ") + inQuotes(target)
           + QStringLiteral(" column?");
}

// Whether the row names a significant other in one of the partner's columns besides the last name.
bool hasPartner(const NameImportGrid &grid, int row)
{
    // Mark 1 is set by the couple split, so such a row counts without a look at its cells.
    if (grid.rowData(row) == 1)
        return true;
    for (const QString &name : {otherTitle, otherFirst, otherCasual}) {
        const int col = grid.mappedColumn(name);
        // A name that is not mapped gives column -1 and is passed over.
        if (col >= 0 && !grid.text(row, col).trimmed().isEmpty())
            return true;
    }
    return false;
}

// Gives the row's significant other the head's last name, unless the partner has one already.
void copyLastNameToPartner(NameImportGrid &grid, int row, int lastCol, int otherLastCol)
{
    if (lastCol < 0 || otherLastCol < 0)
        return;
    if (grid.text(row, otherLastCol).trimmed().isEmpty())
        grid.setText(row, otherLastCol, grid.text(row, lastCol));
}

// The couple split an edit of the cell offers: whether it splits first names (else titles), none
// when the mapping cell names neither or no data row of the column holds a couple.
std::optional<bool> offeredCoupleSplit(const NameImportGrid &grid, int row, int col, int firstRow)
{
    // Only the mapping row can offer a split. An edit of a data cell leaves this empty, which
    // matches neither name below.
    const QString edited = row == NameImportGrid::mappingRow ? grid.text(row, col) : QString();
    if (edited != titleName && edited != firstName)
        return std::nullopt;
    const bool firstNames = edited == firstName;
    for (int r = firstRow; r < grid.rows(); ++r) {
        // One couple is enough to make the offer. The last argument is true for titles, which
        // allows the Hebrew join.
        if (holdsCouple(grid.text(r, col), !firstNames))
            return firstNames;
    }
    return std::nullopt;
}

// The couple split of one column (titles or first names).
void splitCouplesOf(NameImportGrid &grid, int col, int firstRow, bool firstNames, NameImportSplits::Flags &flags)
{
    // Being optional, the cursor object is made only for first names, and it then lives until the
    // function returns.
    std::optional<BusyCursor> hourglass;
    if (firstNames)
        hourglass.emplace();
    // Remembered so that afterEdit can still fill the partners' last names when the user maps the
    // last name column later.
    flags.coupleSplit = true;
    // A missing column is added at the right end, so the column numbers already in use stay valid.
    const int targetCol = grid.ensureMappedColumn(firstNames ? otherFirst : otherTitle);
    const int lastCol = grid.mappedColumn(lastName);
    // Without a mapped last name column there is nothing to copy yet. The -1 makes
    // copyLastNameToPartner do nothing.
    const int otherLastCol = lastCol >= 0 ? grid.ensureMappedColumn(otherLast) : -1;
    for (int r = firstRow; r < grid.rows(); ++r) {
        QString first;
        QString second;
        if (!NameImportSplits::splitCouple(grid.text(r, col), first, second, !firstNames))
            continue;
        if (firstNames) {
            // "John and Jane Smith": the partner is Jane, the family name stays with the head.
            const qsizetype blank = second.indexOf(QLatin1Char(' '));
            // "John and Jane Smith" arrives as "John" and "Jane Smith" and becomes "John Smith"
            // and "Jane". The blank now in the first name lets the first/last name split find the
            // row and move "Smith" to its own column.
            if (blank >= 0) {
                first += QLatin1Char(' ') + second.mid(blank + 1).trimmed();
                second = second.left(blank);
            }
        }
        grid.setText(r, col, first);
        grid.setText(r, targetCol, second);
        // The mark tells hasPartner and afterEdit that this row holds a split couple.
        grid.setRowData(r, 1);
        copyLastNameToPartner(grid, r, lastCol, otherLastCol);
    }
}

// The rows the first/last name split would change: a blank in the first name and the last name
// still empty (a filled last name is the user's). None once the split was accepted.
QList<int> nameSplitRows(const NameImportGrid &grid, int firstRow, const NameImportSplits::Flags &flags)
{
    const int firstCol = grid.mappedColumn(firstName);
    const int lastCol = grid.mappedColumn(lastName);
    QList<int> rows;
    // Both columns must be mapped, since the split reads from one and writes to the other.
    if (firstCol < 0 || lastCol < 0 || flags.nameSplit)
        return rows;
    for (int r = firstRow; r < grid.rows(); ++r) {
        // Trimming first means that a blank at either end does not count: "John " is left alone,
        // "John Smith" is taken.
        if (grid.text(r, firstCol).trimmed().contains(QLatin1Char(' ')) && grid.text(r, lastCol).trimmed().isEmpty())
            rows << r;
    }
    return rows;
}

} // namespace

// The order here is the order of the drop-down list. The names also serve as column headings in
// savedRecords when the data has none of its own.
const QStringList &NameImportGrid::mappingNames()
{
    static const QStringList names{
        titleName,
        firstName,
        lastName,
        QStringLiteral("Suffix"),
        QStringLiteral("Address (Line 1)"),
        QStringLiteral("Address (Line 2)"),
        QStringLiteral("City"),
        QStringLiteral("State"),
        QStringLiteral("Postal Code"),
        QStringLiteral("Country"),
        QStringLiteral("Casual Name"),
        QStringLiteral("Category"),
        QStringLiteral("Home Phone"),
        QStringLiteral("Work Phone"),
        QStringLiteral("Fax"),
        QStringLiteral("Personal Mobile Phone"),
        QStringLiteral("Business Mobile Phone"),
        QStringLiteral("Personal E-Mail"),
        QStringLiteral("Business E-Mail"),
        otherTitle,
        otherFirst,
        otherLast,
        otherCasual,
    };
    return names;
}

// Any position outside the grid reads as empty, so callers need no range check. Headings and row
// numbers are computed here and take no storage.
QString NameImportGrid::text(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
        return QString();
    if (col == 0) {
        if (row == mappingRow)
            return QStringLiteral("Column Name:");
        // Numbers count from the first data row: if that is row 3, row 5 shows 3. They stay blank
        // until numberRows has been called.
        return m_numberedFrom > 0 && row >= m_numberedFrom ? LocaleText::number(row - m_numberedFrom + 1) : QString();
    }
    if (row == 0)
        return QStringLiteral("Column ") + LocaleText::number(col);
    const Row &r = m_rows[std::size_t(row)];
    // A row may hold fewer cells than the grid has columns, from a short record or a column added
    // later. The cells it lacks are empty.
    if (quint32(col) > r.count)
        return QString();
    // Column 0 has no stored cell, so column 1 is the row's first cell; hence the minus one.
    const Span &span = m_cells[r.first + quint32(col) - 1];
    return span.size == 0 ? QString() : QString::fromUtf8(m_text.constData() + span.at, span.size);
}

// Gives a cell to write to, widening the row if it does not reach that far. The caller must have
// checked the range, and the pointer holds only until the cell table next grows or is compacted.
NameImportGrid::Span *NameImportGrid::cell(int row, int col)
{
    Row &r = m_rows[std::size_t(row)];
    if (quint32(col) > r.count)
        widenRow(r);
    return &m_cells[r.first + quint32(col) - 1];
}

// A row's cells must lie side by side, and another row's cells may follow them, so the row is
// copied to the end of the table at full width. The added cells are empty.
void NameImportGrid::widenRow(Row &row)
{
    const std::size_t from = row.first;
    const std::size_t first = m_cells.size();
    // This may move the table, so the copy below takes its iterators afterwards and works from
    // saved indexes.
    m_cells.resize(first + std::size_t(m_cols - 1));
    std::copy(m_cells.begin() + std::ptrdiff_t(from), m_cells.begin() + std::ptrdiff_t(from + row.count),
              m_cells.begin() + std::ptrdiff_t(first));
    // The row's old cells stay behind unused until the next compaction.
    m_wasted += qsizetype(row.count * sizeof(Span));
    row.first = quint32(first);
    row.count = quint32(m_cols - 1);
}

void NameImportGrid::setText(int row, int col, const QString &text)
{
    // The headings and the row numbers are the grid's own.
    if (row <= 0 || row >= rows() || col <= 0 || col >= m_cols)
        return;
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty() && quint32(col) > m_rows[std::size_t(row)].count)
        return; // a cell the row does not hold is empty already
    Span *span = cell(row, col);
    // The whole old text counts as waste at first, and whatever is overwritten in place is taken
    // off again. "Smith" replaced by "Lee" wastes 5 - 3 = 2 bytes; replaced by "Johnson" it wastes
    // all 5, as the new text goes to the end.
    m_wasted += span->size;
    if (utf8.size() <= qsizetype(span->size)) {
        // Written over the old text: an edit or a split makes a cell shorter more often than longer.
        if (!utf8.isEmpty())
            std::copy(utf8.cbegin(), utf8.cend(), m_text.begin() + span->at);
        m_wasted -= utf8.size();
    } else {
        span->at = quint32(m_text.size());
        m_text.append(utf8);
    }
    span->size = quint32(utf8.size());
    // This must come last: compaction replaces the cell table, and the span pointer would no
    // longer be valid.
    compactIfWasteful();
}

// The mark belongs to the row itself, so it moves with the row when others above are removed and
// survives compaction.
void NameImportGrid::setRowData(int row, int value)
{
    if (row >= 0 && row < rows())
        m_rows[std::size_t(row)].mark = value;
}

// Rebuilds the text and cell tables with only what the rows still refer to, in row order.
// Separators and quotes left from the loaded text go as well, since no cell covers them.
void NameImportGrid::compactIfWasteful()
{
    const qsizetype held = m_text.size() + qsizetype(m_cells.size() * sizeof(Span));
    // Runs only when at least 64 KiB is wasted and that is at least half of what is held, so the
    // cost of copying everything is paid rarely. With 100 KiB wasted, a total of 150 KiB is
    // compacted and one of 300 KiB is not.
    if (m_wasted < 64 * 1024 || m_wasted * 2 < held)
        return;
    QByteArray text;
    std::vector<Span> cells;
    // The waste includes cell entries as well as text, so it can exceed the text's size; the
    // minimum keeps the reserve from going negative.
    text.reserve(m_text.size() - std::min(m_wasted, m_text.size()));
    cells.reserve(m_cells.size());
    for (Row &row : m_rows) {
        const auto first = quint32(cells.size());
        for (quint32 i = 0; i < row.count; ++i) {
            const Span span = m_cells[row.first + i];
            cells.push_back({quint32(text.size()), span.size});
            text.append(m_text.constData() + span.at, span.size);
        }
        row.first = first;
    }
    m_text = std::move(text);
    m_cells = std::move(cells);
    m_wasted = 0;
}

// Counts capacity rather than size, so room reserved during loading and waste not yet compacted
// are included.
qsizetype NameImportGrid::storageBytes() const
{
    return m_text.capacity() + qsizetype(m_cells.capacity() * sizeof(Span) + m_rows.capacity() * sizeof(Row));
}

// Leaves the heading row and the number column, without a mapping row. Both loaders add that row
// next, as the Loader expects to find it.
void NameImportGrid::clear()
{
    m_text = QByteArray();
    m_cells = {};
    m_rows = {Row{}};
    m_cols = 1;
    m_numberedFrom = 0;
    m_wasted = 0;
}

namespace {

// A control character of C0 or C1 but tab and the line breaks: a stray escape sequence or bell
// in an exported file, which would be stored in the names and printed on envelopes. In UTF-8 a C1
// control is 0xC2 followed by 0x80 to 0x9F.
qsizetype strayControlAt(QByteArrayView utf8, qsizetype i)
{
    // Returns the length in bytes of a stray control at this position, or 0 if there is none.
    const auto b = static_cast<unsigned char>(utf8.at(i));
    if (b < 0x20)
        return b == '\t' || b == '\n' || b == '\r' ? 0 : 1;
    if (b == 0x7F)
        return 1;
    // 0xC2 also begins ordinary characters: 0xC2 0xA0, the no-break space, is kept. It can never
    // be a continuation byte, as those are 0x80 to 0xBF, so scanning byte by byte cannot mistake
    // the middle of a character for a control.
    if (b == 0xC2 && i + 1 < utf8.size()) {
        const auto next = static_cast<unsigned char>(utf8.at(i + 1));
        return next >= 0x80 && next <= 0x9F ? 2 : 0;
    }
    return 0;
}

bool holdsStrayControl(QByteArrayView utf8)
{
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (strayControlAt(utf8, i) > 0)
            return true;
    }
    return false;
}

// The field without stray control characters; counts those it left out.
QByteArray withoutStrayControls(QByteArrayView utf8, qsizetype &dropped)
{
    QByteArray kept;
    kept.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size();) {
        if (const qsizetype length = strayControlAt(utf8, i); length > 0) {
            // Counts characters, not bytes: a two-byte C1 control adds one.
            ++dropped;
            i += length;
        } else {
            kept.append(utf8.at(i++));
        }
    }
    return kept;
}

} // namespace

// The records of a text as the grid's rows: a field that stands in the text keeps its place there,
// one built by the parser (or cleaned of control characters) is added after the text when the
// parse is done, as the text cannot grow while it is read.
class NameImportGrid::Loader final : public DelimitedText::RecordSink
{
public:
    // The grid must be freshly cleared with its mapping row added, because records are counted
    // from cell 0 and their rows go below that row.
    Loader(NameImportGrid &grid, QByteArrayView text) : m_grid(grid), m_text(text) {}

    void field(qsizetype begin, qsizetype end) override
    {
        const QByteArrayView bytes = m_text.sliced(begin, end - begin);
        // The bytes are handed on uncleaned, so builtField does the removal and each dropped
        // character is counted once.
        if (holdsStrayControl(bytes))
            builtField(bytes.toByteArray());
        else
            m_grid.m_cells.push_back({quint32(begin), quint32(end - begin)});
    }
    void builtField(QByteArray &&text) override
    {
        if (holdsStrayControl(text))
            text = withoutStrayControls(text, m_dropped);
        // The position stored next is relative to the extra text. The cell's index is noted so
        // that finish can shift it.
        m_built.push_back(m_grid.m_cells.size());
        m_grid.m_cells.push_back({quint32(m_extra.size()), quint32(text.size())});
        m_extra.append(text);
    }
    void endRecord() override
    {
        const auto first = quint32(m_recordStart);
        // The record owns the cells added since the last one ended. The widest record sets the
        // grid's number of columns.
        const auto count = quint32(m_grid.m_cells.size() - m_recordStart);
        m_grid.m_rows.push_back({first, count, 0});
        m_widest = std::max(m_widest, count);
        m_recordStart = m_grid.m_cells.size();
    }
    void keepRecords(qsizetype count) override
    {
        // The records dropped are empty lines, which hold no cells.
        m_grid.m_rows.resize(std::size_t(count) + 2); // below the heading and mapping rows
    }

    // Places the cells built while reading after the text and gives the mapping row a cell for
    // each column, which the user fills first; returns the count of columns.
    int finish(QByteArray &text)
    {
        // Taken before the append: with 1000 bytes of text, a built field at 20 in the extra text
        // ends up at 1020.
        const auto offset = quint32(text.size());
        if (!m_extra.isEmpty())
            text.append(m_extra);
        for (const std::size_t at : m_built)
            m_grid.m_cells[at].at += offset;
        Row &mapping = m_grid.m_rows[mappingRow];
        // The mapping row's cells begin at the old end of the table, so this is set before the
        // table grows. If the widest record has 5 fields, the row gets 5 empty cells and the grid
        // 6 columns, counting column 0.
        mapping.first = quint32(m_grid.m_cells.size());
        mapping.count = m_widest;
        m_grid.m_cells.resize(m_grid.m_cells.size() + m_widest);
        return int(m_widest) + 1;
    }
    qsizetype dropped() const { return m_dropped; }

private:
    NameImportGrid &m_grid;
    QByteArrayView m_text;
    QByteArray m_extra;
    std::vector<std::size_t> m_built;
    std::size_t m_recordStart = 0;
    quint32 m_widest = 0;
    qsizetype m_dropped = 0;
};

qsizetype NameImportGrid::load(const QList<QStringList> &records)
{
    clear();
    m_rows.push_back({}); // the mapping row
    // There is no source text here, so every field goes in as a built one and the extra text
    // becomes the grid's whole text.
    Loader loader(*this, {});
    for (const QStringList &record : records) {
        for (const QString &field : record)
            loader.builtField(field.toUtf8());
        loader.endRecord();
    }
    QByteArray text;
    m_cols = loader.finish(text);
    m_text = std::move(text);
    return loader.dropped();
}

// Returns the number of control characters dropped, or nothing when the parser stops without
// success; the grid is then empty rather than half filled.
std::optional<qsizetype> NameImportGrid::loadText(QByteArray utf8, const QString &separator, qsizetype fieldLimit,
                                                  qsizetype *wideRecord, const std::function<bool(qsizetype)> &progress)
{
    clear();
    m_rows.push_back({}); // the mapping row
    // Room for as many fields and rows as the text may hold (and the mapping row's cells), so the
    // tables are not copied as they grow.
    const qsizetype lineBreaks = std::max(utf8.count('\n'), utf8.count('\r'));
    const QByteArray separatorBytes = separator.toUtf8();
    const qsizetype separators = separatorBytes.size() == 1 ? utf8.count(separatorBytes.front()) : utf8.count(separatorBytes);
    // Each separator or line break ends a field and one more follows the last. "a,b", CR LF, "c,d"
    // has 2 separators and 1 break, so 2 + 1 + 1 = 4 fields.
    m_cells.reserve(std::size_t(separators + lineBreaks + 1 + DelimitedText::maxFields));
    // One record more than there are line breaks, plus the heading and mapping rows.
    m_rows.reserve(std::size_t(lineBreaks + 3));
    Loader loader(*this, utf8);
    if (!DelimitedText::parseInto(utf8, separatorBytes, loader, fieldLimit, wideRecord, progress)) {
        clear();
        return std::nullopt;
    }
    m_cols = loader.finish(utf8);
    m_text = std::move(utf8);
    return loader.dropped();
}

// Sets where the row numbers start and returns the count of data rows. It has to be called again
// whenever the first data row changes.
int NameImportGrid::numberRows(bool firstRowHasNames)
{
    m_numberedFrom = firstDataRow(firstRowHasNames);
    return std::max(0, rows() - m_numberedFrom);
}

// The leftmost column wins if a name is mapped twice. The result is -1 if no column has the name
// or there is no mapping row.
int NameImportGrid::mappedColumn(const QString &name) const
{
    if (rows() <= mappingRow)
        return -1;
    for (int c = 1; c < m_cols; ++c) {
        if (text(mappingRow, c) == name)
            return c;
    }
    return -1;
}

// Leaves out names that other columns use, so picking from the list cannot map a name twice. The
// column's own name stays in, and the empty entry at the top removes a mapping.
QStringList NameImportGrid::dropDownList(int col) const
{
    QStringList list{QString()};
    for (const QString &name : mappingNames()) {
        bool taken = false;
        for (int c = 1; c < m_cols && !taken; ++c)
            taken = c != col && text(mappingRow, c) == name;
        if (!taken)
            list << name;
    }
    return list;
}

int NameImportGrid::ensureMappedColumn(const QString &name)
{
    const int existing = mappedColumn(name);
    if (existing >= 0)
        return existing;
    // Must precede setText, which refuses columns outside the grid and widens the mapping row to
    // this count.
    ++m_cols; // the rows hold no cell of it yet: each is empty
    const int col = m_cols - 1;
    if (rows() > mappingRow)
        setText(mappingRow, col, name);
    return col;
}

// Protects only the heading row; the mapping row is guarded by deleteRows. The rows below move up
// and their numbers follow, as text() works them out from the position.
void NameImportGrid::removeRow(int row)
{
    if (row <= 0 || row >= rows())
        return;
    const auto at = m_rows.begin() + row;
    m_wasted += qsizetype(at->count * sizeof(Span));
    m_rows.erase(at);
}

void NameImportGrid::removeColumn(int col)
{
    if (col <= 0 || col >= m_cols)
        return;
    for (Row &row : m_rows) {
        // A row too short to hold the column needs no change, as its cells all lie to the left.
        if (quint32(col) > row.count)
            continue;
        const auto first = m_cells.begin() + row.first;
        m_wasted += (first + col - 1)->size + qsizetype(sizeof(Span));
        // Closes the gap within the row's own run: removing column 2 of 5 moves cells 3 to 5 one
        // place left, and the freed last slot was counted as waste above.
        std::move(first + col, first + row.count, first + col - 1);
        --row.count;
    }
    --m_cols;
}

// Gives records that can be written out, each as wide as the grid since text() fills short rows
// with empty cells. A record of column names comes first if there are any.
QList<QStringList> NameImportGrid::savedRecords(bool firstRowHasNames) const
{
    QList<QStringList> records;
    if (rows() <= mappingRow)
        return records;
    const auto rowText = [this](int row) {
        QStringList cells;
        cells.reserve(m_cols - 1);
        for (int c = 1; c < m_cols; ++c)
            cells << text(row, c);
        return cells;
    };
    const QStringList mapping = rowText(mappingRow);
    const bool mapped = std::any_of(mapping.cbegin(), mapping.cend(), [](const QString &name) { return !name.isEmpty(); });
    const int namesRow = firstDataRow(true) - 1;
    if (firstRowHasNames && rows() > namesRow) {
        QStringList names = rowText(namesRow);
        for (qsizetype c = 0; c < names.size(); ++c) {
            // A column without a name in the data takes the one the user mapped it to, if any.
            if (names.at(c).isEmpty())
                names[c] = mapping.value(c);
        }
        records << names;
    } else if (mapped) {
        records << mapping;
    }
    for (int r = firstDataRow(firstRowHasNames); r < rows(); ++r)
        records << rowText(r);
    return records;
}

// ---------------------------------------------------------------------------------------------

namespace NameImportSplits {

// Returns false and leaves both outputs alone if the cell holds no couple. The join is a position
// and a length: for "John and Jane", position 5 and length 3 leave "John " and " Jane", which are
// then trimmed.
bool splitCouple(const QString &cell, QString &first, QString &second, bool titles)
{
    const auto join = NameBuilder::coupleJoin(cell, titles, Qt::CaseSensitive);
    if (!join)
        return false;
    first = cell.left(join->first).trimmed();
    second = cell.mid(join->first + join->second).trimmed();
    return true;
}

// Uses the same test as afterEdit, so the question is put exactly when accepting it would split
// something.
std::optional<Question> coupleSplitQuestion(const NameImportGrid &grid, int row, int col, bool firstRowHasNames)
{
    const std::optional<bool> firstNames = offeredCoupleSplit(grid, row, col, NameImportGrid::firstDataRow(firstRowHasNames));
    if (!firstNames)
        return std::nullopt;
    return Question{*firstNames ? coupleQuestion(QStringLiteral("names in the first name"), otherFirst)
                                : coupleQuestion(QStringLiteral("titles in the title"), otherTitle)};
}

// To be called after the cell's new text is in the grid; splitCouples carries the answer to
// coupleSplitQuestion. Returns whether the grid may have changed beyond the edited cell.
bool afterEdit(NameImportGrid &grid, int row, int col, bool firstRowHasNames, Flags &flags, bool splitCouples)
{
    bool changed = false;
    const int firstRow = NameImportGrid::firstDataRow(firstRowHasNames);
    if (splitCouples) {
        if (const std::optional<bool> firstNames = offeredCoupleSplit(grid, row, col, firstRow)) {
            splitCouplesOf(grid, col, firstRow, *firstNames, flags);
            changed = true;
        }
    }
    // Covers the other order of work: couples split before the last name column was mapped had no
    // name to copy, so their partners receive it now.
    const bool lastNamesMapped = row == NameImportGrid::mappingRow && grid.text(row, col) == lastName;
    if (lastNamesMapped && flags.coupleSplit) {
        const int lastCol = grid.mappedColumn(lastName);
        const int otherLastCol = grid.ensureMappedColumn(otherLast);
        for (int r = firstRow; r < grid.rows(); ++r) {
            if (grid.rowData(r) == 1)
                copyLastNameToPartner(grid, r, lastCol, otherLastCol);
        }
        changed = true;
    }
    return changed;
}

std::optional<Question> nameSplitQuestion(const NameImportGrid &grid, bool firstRowHasNames, const Flags &flags)
{
    if (nameSplitRows(grid, NameImportGrid::firstDataRow(firstRowHasNames), flags).isEmpty())
        return std::nullopt;
    const QString product = Version::productNameText();
    return Question{
        product + QStringLiteral(" has suspects that you have the first name and last name in the same column in some of the rows.  ")
        + product + QStringLiteral(" ") + QStringLiteral("tracks family and friends by first name and last name in two seperate fields. ")
        + QStringLiteral("Would you like ") + product
        + QStringLiteral(" to remove the last name from the first name field and copy it to the ") + inQuotes(lastName)
        + QStringLiteral(" column?")};
}

void splitNames(NameImportGrid &grid, bool firstRowHasNames, Flags &flags)
{
    const BusyCursor hourglass;
    const int firstCol = grid.mappedColumn(firstName);
    const int lastCol = grid.mappedColumn(lastName);
    const int otherLastCol = grid.mappedColumn(otherLast);
    // The rows are gathered once before the loop, so changing cells does not affect which ones are
    // visited. Each has a blank in its trimmed first name, so the search below finds one.
    for (const int r : nameSplitRows(grid, NameImportGrid::firstDataRow(firstRowHasNames), flags)) {
        const QString whole = grid.text(r, firstCol).trimmed();
        const qsizetype blank = whole.indexOf(QLatin1Char(' '));
        // The first blank divides the name: "Mary Ann Jones" becomes "Mary" and "Ann Jones".
        grid.setText(r, firstCol, whole.left(blank).trimmed());
        grid.setText(r, lastCol, whole.mid(blank + 1).trimmed());
        // Comes after the last name is written, as that is what gets copied. An unmapped partner
        // column is -1 and nothing happens.
        if (hasPartner(grid, r))
            copyLastNameToPartner(grid, r, lastCol, otherLastCol);
    }
    // Set only now, because nameSplitRows returns no rows once the flag is on.
    flags.nameSplit = true;
}

} // namespace NameImportSplits

namespace NameImportEdit {

// Deletes the rows from cursorRow to endRow, both included, and tells where the cursor goes. A
// selection starting at the mapping row deletes nothing and yields one refusal for each row
// selected.
RowsDeleted deleteRows(NameImportGrid &grid, int cursorRow, int endRow, bool &firstRowHasNames)
{
    if (cursorRow < NameImportGrid::mappingRow)
        return {cursorRow, {}};
    RowsDeleted deleted;
    const int remembered = cursorRow;
    // Row 2 holds the column names when the first record has them. Once it is gone, the row that
    // moves up is data.
    if (firstRowHasNames && cursorRow == 2)
        firstRowHasNames = false;
    for (int r = cursorRow; r <= endRow; ++r) {
        if (cursorRow == NameImportGrid::mappingRow) {
            deleted.refusals.append({QStringLiteral("You cannot delete the first row. This is used for mapping your columns to ")
                      + Version::productNameText() + QStringLiteral(" columns."),
                  NoticeIcon::Information, QString()});
        } else if (cursorRow < grid.rows()) {
            // The same index each time, as the following rows move up: deleting rows 4 to 6
            // removes row 4 three times.
            grid.removeRow(cursorRow);
        }
    }
    // Needed because the data may now start one row earlier.
    grid.numberRows(firstRowHasNames);
    if (grid.rows() < 2)
        deleted.nextRow = 1;
    else
        deleted.nextRow = remembered < grid.rows() ? remembered : grid.rows() - 1;
    return deleted;
}

void deleteColumns(NameImportGrid &grid, int cursorCol, int endCol)
{
    if (cursorCol < 1)
        return;
    // The columns to the right move into the gap, so the same index is removed each time. Passes
    // beyond the last column do nothing, as removeColumn checks the range.
    for (int c = cursorCol; c <= endCol; ++c)
        grid.removeColumn(cursorCol);
}

} // namespace NameImportEdit
