#pragma once

#include "reportdoc/pagemodel.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// What the line-oriented exports (text and spreadsheet) see of a page: every line of text that
// the page shows, placed where it is drawn, gathered into lines across the page.
namespace ReportExport::Layout {

struct Fragment
{
    QString text;
    double left = 0;   // twips: the left edge of the text's box
    double top = 0;    // twips: the top of this line of text
    double height = 0; // twips: the height of one line
    bool bold = false;
    bool italic = false;
};

// The fragments of one line across the page, left to right.
using Row = QList<Fragment>;

// The lines a text item shows: those laid out with it, else its text broken to its box's width.
QStringList linesOf(const ReportDoc::TextItem &item);

// Where the lines of a text item stand, unturned: its box (a quarter-turned box keeps its centre
// with width and height swapped), the top of the first line after vertical alignment, and the
// height of the block of lines.
struct TextPlace
{
    QRectF frame;
    double top = 0;
    double block = 0;
};
TextPlace placeOf(const ReportDoc::TextItem &item, const QStringList &lines);

// One fragment per line of every text item (an empty text gives one empty fragment) and per line
// of rich text, in the order placed.
QList<Fragment> fragmentsOf(const ReportDoc::Page &page);

// The page's fragments gathered into rows, top to bottom: a fragment belongs to a row when its
// top lies within half a line of the row's first fragment's top.
QList<Row> rowsOf(const ReportDoc::Page &page);

// True when every text of the row is empty or blank.
bool isBlank(const Row &row);

} // namespace ReportExport::Layout
