#pragma once

#include <QList>
#include <QStringList>

class Recordset;

#include <vector>

namespace Engine {
class Field;
class Section;
} // namespace Engine

// The columns of a report's table share the print width by what they must show. A band of figures
// widens until its fields print their widest texts whole at their own size, taking the width from
// the bands of words beside it (whose lines wrap between words), each of those down to the width
// it keeps at the least. Where that is not enough for every figure at its own size, each band of
// figures first gets what its figures need at the smallest size a report prints a figure in, and
// the rest is shared in proportion to what each still wants.
namespace ColumnShare {

enum class BandKind { Fixed, Figures, Words };

// A band of the width, from left to the next band's left (or the table's right edge): every
// control of the shared sections that stands in it moves and widens or narrows with it.
struct Band
{
    double left;
    BandKind kind;
    double least = 0; // a band of words: the width it keeps at the least
};

// A field of figures and the texts it may show, the widest among them.
struct Demand
{
    Engine::Field *field;
    QStringList texts;
};

// Moves and sizes every control of sections (a line's ends too) to the bands' new widths. The
// table may widen to the right up to reach, before the bands of words give anything; its left edge
// (the first band's) stays, and so does whatever stands left of it, while what stands right of
// the table moves with its right edge.
void share(const std::vector<Engine::Section *> &sections, const QList<Band> &bands, double right, double reach,
           const QList<Demand> &demands);
// What the figures lack, in twips, to print at the smallest size a report prints a figure in once
// the table has shared its width; 0 or less when they have it.
double shortfall(const QList<Band> &bands, double right, double reach, const QList<Demand> &demands);

// The texts of the least and the largest of amounts (ten-thousandths) in "Currency".
QStringList amountTexts(const QList<qint64> &amounts);
// The texts of the largest total amounts may add up to, either side of zero: the sum of their
// sizes, grown by a part for tax and tip (0.5 for half again).
QStringList totalTexts(const QList<qint64> &amounts, double added = 0);
// The texts of the fewest and the most of a column of whole numbers (a quantity) as a field of no
// format shows them.
QStringList countTexts(const Recordset &rows, const QString &column);
// The amounts of a money column of rows (ten-thousandths; Null as 0).
QList<qint64> amountsOf(const Recordset &rows, const QString &column);
// The amounts of the group of rows (those with one value in groupColumn) whose amounts are the
// largest in size together: what the largest of the groups' totals adds up.
QList<qint64> largestGroupAmounts(const Recordset &rows, const QString &groupColumn, const QString &column);
// The largest of a column of per cent rates as a part (8.25: 0.0825); 0 without rows or rates.
double largestRate(const Recordset &rows, const QString &column);

} // namespace ColumnShare
