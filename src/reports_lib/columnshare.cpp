/*
 * Widens the figure bands of a report table and moves the controls to match. The column helpers
 * turn a recordset's amounts, totals and counts into a few sample texts, which a demand ties to
 * the field that prints them. From the measured texts sharedEdges works out where the band edges
 * go, taking room beside the table before the spare width of the word bands. The caller can ask
 * shortfall what is still lacking at the smallest font size without moving anything, while share
 * applies the new edges to the sections.
 */
#include "reports_lib/columnshare.h"

#include "platform/recordset.h"

#include "reports_lib/engine.h"
#include "reports_lib/reportformat.h"
#include "reportdoc/textmetrics.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ColumnShare {

namespace {

// The width a field needs to print the widest of its texts whole in font, with the engine's
// clearance from the control beside it.
double widthToShow(const Demand &demand, ReportDoc::FontSpec font)
{
    // With no texts, or only texts of no width, the result is 0 without the clearance, so such a
    // demand asks for no growth.
    double widest = 0;
    for (const QString &text : demand.texts)
        widest = std::max(widest, ReportDoc::lineWidth(text, font));
    return widest <= 0 ? 0 : std::ceil(widest) + Engine::figureClearance;
}

// The band of figures a field stands in the most of; -1 when it stands in none.
int figureBandOf(const Engine::Field &field, const QList<double> &edges, const QList<Band> &bands)
{
    int best = -1;
    double most = 0;
    for (int b = 0; b < bands.size(); ++b) {
        if (bands.at(b).kind != BandKind::Figures)
            continue;
        // Negative when field and band lie apart and 0 when they only touch; neither counts as
        // standing in the band. On equal overlaps the band further left wins.
        const double overlap = std::min(field.left + field.width, edges.at(b + 1)) - std::max(field.left, edges.at(b));
        if (overlap > most) {
            most = overlap;
            best = b;
        }
    }
    return best;
}

// Where x stands once the edges have moved to moved: in proportion within its band, as it was
// outside the table.
double movedX(double x, const QList<double> &edges, const QList<double> &moved)
{
    if (x <= edges.first())
        return x;
    if (x >= edges.last())
        return x + moved.last() - edges.last();
    // The first edge strictly beyond x closes its band, so an x on an edge belongs to the band
    // that starts there, and a band of no width is skipped, which keeps the divisor above 0. If a
    // band from 1000 to 2000 becomes 1000 to 2500, an x of 1500 lands on 1750.
    const auto next = std::upper_bound(edges.cbegin(), edges.cend(), x);
    const auto b = qsizetype(next - edges.cbegin()) - 1;
    const double was = edges.at(b + 1) - edges.at(b);
    return moved.at(b) + (x - edges.at(b)) * (moved.at(b + 1) - moved.at(b)) / was;
}

// What each band becomes: the edges of the bands as they were and as they are to be.
struct SharedEdges
{
    // One entry more than there are bands: band b runs from entry b to entry b + 1, in both lists.
    QList<double> edges;
    QList<double> moved;
    double shortfall = 0; // what the figures lack to print at the smallest size
};

// Bands must come in order from left to right, since each ends where the next begins and the last
// ends at right. Every demand needs a field.
SharedEdges sharedEdges(const QList<Band> &bands, double right, double reach, const QList<Demand> &demands)
{
    SharedEdges shared;
    QList<double> &edges = shared.edges;
    for (const Band &band : bands)
        edges << band.left;
    edges << right;
    // what each band of figures must grow by: at the least for the smallest figure size, and to
    // print its figures at their own size
    QList<double> least(bands.size(), 0.0);
    QList<double> wanted(bands.size(), 0.0);
    for (const Demand &demand : demands) {
        const int b = figureBandOf(*demand.field, edges, bands);
        if (b < 0)
            continue;
        ReportDoc::FontSpec smallest = demand.field->font;
        smallest.size = std::min(smallest.size, ReportDoc::smallestWholeWordSize);
        // Fields in one band share its growth, so the largest lack counts, not the sum. Starting
        // from 0 means a field with room to spare never shrinks its band.
        least[b] = std::max(least.at(b), widthToShow(demand, smallest) - demand.field->width);
        wanted[b] = std::max({wanted.at(b), least.at(b), widthToShow(demand, demand.field->font) - demand.field->width});
    }
    // the room beside the table first, then what the words give
    const double margin = std::max(0.0, reach - right);
    double words = 0;
    for (int b = 0; b < bands.size(); ++b) {
        if (bands.at(b).kind == BandKind::Words)
            words += std::max(0.0, edges.at(b + 1) - edges.at(b) - bands.at(b).least);
    }
    const double spare = margin + words;
    const double leastSum = std::accumulate(least.cbegin(), least.cend(), 0.0);
    const double wantedSum = std::accumulate(wanted.cbegin(), wanted.cend(), 0.0);
    // Negative when room is left over.
    shared.shortfall = leastSum - spare;
    QList<double> growth(bands.size(), 0.0);
    // With least growths of 100 and 200, wanted ones of 300 and 400 and 500 to spare, the 200
    // beyond the least cover half of the 400 still wanted, so the bands grow by 200 and 300. Where
    // even the least does not fit, it is scaled down in proportion.
    for (int b = 0; b < bands.size() && wantedSum > 0 && spare > 0; ++b) {
        if (leastSum >= spare)
            growth[b] = least.at(b) * spare / leastSum;
        else
            growth[b] = least.at(b) + (wanted.at(b) - least.at(b)) * std::min(1.0, (spare - leastSum) / (wantedSum - leastSum));
    }
    const double given = std::accumulate(growth.cbegin(), growth.cend(), 0.0);
    // Only what the margin cannot cover is taken from the words.
    const double fromWords = std::max(0.0, given - margin);
    shared.moved << edges.first();
    for (int b = 0; b < bands.size(); ++b) {
        double width = edges.at(b + 1) - edges.at(b) + growth.at(b);
        // Word bands give in proportion to their width above their least: excesses of 300 and 100
        // asked for 200 give 150 and 50. A band at or below its least gives nothing.
        if (bands.at(b).kind == BandKind::Words && words > 0)
            width -= fromWords * std::max(0.0, edges.at(b + 1) - edges.at(b) - bands.at(b).least) / words;
        shared.moved << shared.moved.last() + width;
    }
    // Set outright, so rounding in the summed widths cannot shift the table's right edge.
    shared.moved.last() = right + (given - fromWords); // what the figures took the margin and the words gave
    return shared;
}

} // namespace

double shortfall(const QList<Band> &bands, double right, double reach, const QList<Demand> &demands)
{
    return sharedEdges(bands, right, reach, demands).shortfall;
}

// Changes the controls in place but not the bands, which still describe the old layout; a second
// call with the same bands would move the controls again.
void share(const std::vector<Engine::Section *> &sections, const QList<Band> &bands, double right, double reach,
           const QList<Demand> &demands)
{
    const SharedEdges shared = sharedEdges(bands, right, reach, demands);
    if (shared.moved == shared.edges)
        return;
    for (Engine::Section *section : sections) {
        for (const auto &owned : section->controls) {
            Engine::Control &control = *owned;
            if (auto *line = dynamic_cast<Engine::Line *>(&control)) {
                line->set(movedX(line->x1, shared.edges, shared.moved), line->y1, movedX(line->x2, shared.edges, shared.moved), line->y2);
                continue;
            }
            // Both ends are mapped from the old position before left is overwritten, so controls
            // that met at an edge still meet, and one spanning several bands takes up the change
            // of each.
            const double left = movedX(control.left, shared.edges, shared.moved);
            control.width = movedX(control.left + control.width, shared.edges, shared.moved) - left;
            control.left = left;
        }
    }
}

QStringList amountTexts(const QList<qint64> &amounts)
{
    // minmax_element returns end iterators for an empty list, which must not be dereferenced.
    if (amounts.isEmpty())
        return {};
    const auto [least, most] = std::minmax_element(amounts.cbegin(), amounts.cend());
    return {ReportFormat::apply(QVariant(qlonglong(*least)), QStringLiteral("Currency")),
            ReportFormat::apply(QVariant(qlonglong(*most)), QStringLiteral("Currency"))};
}

QStringList totalTexts(const QList<qint64> &amounts, double added)
{
    // Summing sizes without their signs bounds the total of any selection of the amounts. With
    // 100, -50 and an added 0.25, 187.5 rounds up to 188, and both 188 and -188 are returned to
    // cover either sign.
    double size = 0;
    for (const qint64 amount : amounts)
        size += std::abs(double(amount));
    const auto total = qlonglong(std::ceil(size * (1 + added)));
    return {ReportFormat::apply(QVariant(total), QStringLiteral("Currency")),
            ReportFormat::apply(QVariant(-total), QStringLiteral("Currency"))};
}

QStringList countTexts(const Recordset &rows, const QString &column)
{
    const QList<qint64> counts = amountsOf(rows, column);
    if (counts.isEmpty())
        return {};
    const auto [fewest, most] = std::minmax_element(counts.cbegin(), counts.cend());
    return {ReportFormat::apply(QVariant(qlonglong(*fewest)), QString()), ReportFormat::apply(QVariant(qlonglong(*most)), QString())};
}

QList<qint64> amountsOf(const Recordset &rows, const QString &column)
{
    QList<qint64> amounts;
    const int at = rows.fieldIndex(column);
    // An unknown column yields an empty list, which countTexts passes on as no texts.
    for (int row = 0; at >= 0 && row < rows.recordCount(); ++row)
        amounts << rows.at(row, at).toLongLong();
    return amounts;
}

QList<qint64> largestGroupAmounts(const Recordset &rows, const QString &groupColumn, const QString &column)
{
    const int group = rows.fieldIndex(groupColumn);
    const int at = rows.fieldIndex(column);
    if (group < 0 || at < 0)
        return {};
    QHash<QString, QList<qint64>> groups;
    QHash<QString, double> sizes;
    for (int row = 0; row < rows.recordCount(); ++row) {
        const QString key = rows.at(row, group).toString();
        const qint64 amount = rows.at(row, at).toLongLong();
        groups[key] << amount;
        // Sizes ignore signs, so a group of 500 and -500 counts 1000 and outranks a single 600,
        // though its sum is 0.
        sizes[key] += std::abs(double(amount));
    }
    QString largest;
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        // Between groups of equal size the hash order decides, which is not fixed.
        if (largest.isNull() || it.value() > sizes.value(largest))
            largest = it.key();
    }
    return groups.value(largest);
}

double largestRate(const Recordset &rows, const QString &column)
{
    double largest = 0;
    const int at = rows.fieldIndex(column);
    // Percentages become fractions, 20 giving 0.2, the form totalTexts expects for what is added.
    // The result is 0 when the column is unknown or there are no rows.
    for (int row = 0; at >= 0 && row < rows.recordCount(); ++row)
        largest = std::max(largest, std::abs(rows.at(row, at).toDouble()) / 100);
    return largest;
}

} // namespace ColumnShare
