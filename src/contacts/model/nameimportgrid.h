#pragma once

#include "platform/modelapi.h"
#include "platform/notice.h"
#include "platform/question.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

KELVORA_MODEL_API_BEGIN

// The name import's grid without its window: row 0 holds the headings "Column n", column 0 the
// row numbers, row 1 the mapping row (what each data column holds), row 2 the file's first line,
// which holds the file's column names when the user says so, and the data rows follow. Every row
// carries a mark that the couple split sets to 1 on the rows it changed.
//
// A file of hundreds of thousands of rows is kept near its own size: the cells' texts in one UTF-8
// text (the file's own, taken apart where it lies, and the texts written since), each cell its
// place in it, each row its run of cells (a row holds only the cells up to its last field; the
// headings and the row numbers are made when asked for).
class NameImportGrid
{
public:
    // The 23 mapping names in the order of the mapping row's drop-down list.
    static const QStringList &mappingNames();
    static constexpr int mappingRow = 1;

    NameImportGrid() { clear(); }

    int rows() const { return int(m_rows.size()); }
    int cols() const { return m_cols; }
    QString text(int row, int col) const;
    void setText(int row, int col, const QString &text);
    int rowData(int row) const { return row >= 0 && row < rows() ? m_rows[std::size_t(row)].mark : 0; }
    void setRowData(int row, int value);

    // Cuts the grid down to its heading row and number column.
    void clear();
    // Puts the records below the heading row, one column per field (short records read as padded),
    // adds the mapping row above them with "Column Name:" in its number cell; the headings read
    // "Column " and the column's number. Control
    // characters other than tab and line breaks are left out of the fields; returns how many.
    qsizetype load(const QList<QStringList> &records);
    // The same straight from a file's text in UTF-8, taken as the grid's own text, without a string
    // per field (see DelimitedText::parseInto). When the parse stops (a record wider than
    // fieldLimit, progress answering false) the grid is left cleared and nullopt returned.
    std::optional<qsizetype> loadText(QByteArray utf8, const QString &separator, qsizetype fieldLimit = 0,
                                      qsizetype *wideRecord = nullptr, const std::function<bool(qsizetype)> &progress = {});
    // The bytes the grid's storage holds: its text and its tables of cells and rows.
    qsizetype storageBytes() const;
    // The first data row: 3 when row 2 holds the file's column names, else 2.
    static int firstDataRow(bool firstRowHasNames) { return firstRowHasNames ? 3 : 2; }
    // Numbers the data rows 1, 2, 3 ... in column 0; returns their count.
    int numberRows(bool firstRowHasNames);

    // The data column whose mapping cell holds the name, or -1.
    int mappedColumn(const QString &name) const;
    // The mapping cell's drop-down list: a blank, then every mapping name no other column holds.
    QStringList dropDownList(int col) const;
    // The column mapped to name, added at the right end (mapping name and heading) when none is.
    int ensureMappedColumn(const QString &name);

    void removeRow(int row);
    void removeColumn(int col);

    // The records that "Save Grid to File" writes: the line of column names, then the data rows.
    // The names are the file's own where its first row holds them (a column without one takes its
    // mapping name), else the mapping names when any column is mapped; a grid with neither has no
    // line of names.
    QList<QStringList> savedRecords(bool firstRowHasNames) const;

    // A cell's text: its place in the grid's text.
    struct Span
    {
        quint32 at = 0;
        quint32 size = 0;
    };
    // A row: its cells (columns 1 on) in the table of cells, and its mark (0 or 1), in 8 bytes.
    struct Row
    {
        quint32 first = 0;
        quint32 count : 24 = 0;
        qint32 mark : 8 = 0;
    };

private:
    class Loader;
    Span *cell(int row, int col);
    // Gives the row a place for every column, at the end of the table of cells.
    void widenRow(Row &row);
    // Writes the tables afresh without the cells and text no row holds any more, once those
    // outweigh the rest.
    void compactIfWasteful();

    QByteArray m_text;         // UTF-8
    std::vector<Span> m_cells; // the rows' runs of cells
    std::vector<Row> m_rows;   // row 0 is the heading row
    int m_cols = 1;
    int m_numberedFrom = 0;  // the first row numbered 1 in column 0; 0 while none is
    qsizetype m_wasted = 0;  // bytes of text and cells no row holds
};

namespace NameImportSplits {

// Splits a cell written for a couple ("Mr. and Mrs.", "John & Jane") at " and ", else at " & ",
// else for titles at a Hebrew "ו" joined to the next word ("מר וגברת"): the text before and the
// text after the separator, each without outer blanks. False when the cell holds none.
bool splitCouple(const QString &cell, QString &first, QString &second, bool titles = false);

// The screen's flags: set when the user accepts a couple split or the first/last name split.
struct Flags
{
    bool coupleSplit = false;
    bool nameSplit = false;
};

// What an edit of a cell offers first: when the mapping cell now names "Title" or "First Name" and
// a data row of the column holds a couple, the question whether to map the second name to the
// significant other's column; none otherwise.
std::optional<Question> coupleSplitQuestion(const NameImportGrid &grid, int row, int col, bool firstRowHasNames);
// After an edit of a cell: the couple split offered, when the user accepted it (splitCouples), and
// the last names copied to the significant other (when the mapping cell names "Last Name" after a
// couple split). Returns whether the grid changed.
bool afterEdit(NameImportGrid &grid, int row, int col, bool firstRowHasNames, Flags &flags, bool splitCouples);
// What the grid offers after that: the question whether to split first and last names written in
// the first name column of rows without a last name, until the user accepted it once; none when no
// row has them.
std::optional<Question> nameSplitQuestion(const NameImportGrid &grid, bool firstRowHasNames, const Flags &flags);
// The split the user accepted: the last name moved out of the first name (and given to the
// significant other where the row names one).
void splitNames(NameImportGrid &grid, bool firstRowHasNames, Flags &flags);

} // namespace NameImportSplits

namespace NameImportEdit {

// What Delete Row comes to: the row for the cursor afterwards, and the refusals the user reads.
struct RowsDeleted
{
    int nextRow = 0;
    QList<Notice> refusals;
};
// Delete Row: the rows from cursorRow to endRow (none when endRow lies above). The mapping row is
// refused, with one refusal for each row asked. Deleting row 2 while it holds the column names
// unticks that option first. Renumbers the rows.
RowsDeleted deleteRows(NameImportGrid &grid, int cursorRow, int endRow, bool &firstRowHasNames);
// Delete Column: the columns from cursorCol to endCol, with their mapping names; the headings number
// the columns left.
void deleteColumns(NameImportGrid &grid, int cursorCol, int endCol);

} // namespace NameImportEdit

KELVORA_MODEL_API_END
