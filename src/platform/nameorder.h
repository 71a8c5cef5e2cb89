#pragma once

#include <QCollatorSortKey>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

struct sqlite3;

// Names and other texts in the order of the user's language (the default locale), letter case
// aside: in German "Äpfelbaum" before "Bäcker", in French "Bâtard" before "Bréchet", Hebrew in
// its alphabet's order. The C locale orders by character codes, letter case aside.
namespace NameOrder {

// The collation that statements name in their ORDER BY ("ORDER BY LookUp COLLATE USERLOCALE").
// It is registered on every connection and named only in query text, never in the stored schema,
// so the data file stays readable by any SQLite tool.
inline constexpr char collation[] = "USERLOCALE";

// Below 0, 0 or above 0 as a sorts before, with or after b, letter case aside.
int compare(QStringView a, QStringView b);
// As compare, texts equal so ordered by their characters, so that the order is always the same.
bool less(const QString &a, const QString &b);

// A text's key, compared far faster than the text: for sorting many texts, each key made once.
QCollatorSortKey sortKey(const QString &text);

// Ranks texts in the order of the user's language, letter case aside: each distinct text is keyed
// once, however often it comes, and texts the order finds equal share a rank. Sorting many texts of
// few distinct values (last names, first names) by their ranks compares integers instead of keys.
class Ranking
{
public:
    // Room for as many texts, so that adding them grows nothing on the way.
    void reserve(qsizetype texts);
    // The text's id, the same for the same characters; ranks are then out of date until rank().
    int add(const QString &text);
    // Ranks every text added so far.
    void rank();
    // The rank of the text of the id: lower sorts before, equal sorts with. Valid after rank().
    int rankOf(int id) const { return m_ranks[size_t(id)]; }
    const QString &text(int id) const { return m_texts[size_t(id)]; }

private:
    QHash<QString, int> m_ids; // each text's id plus one
    std::vector<QString> m_texts;
    std::vector<int> m_ranks;
};

namespace Detail {

// Sorts items by the ranks of the texts textOf gives, each distinct text keyed once. With byText,
// items of equal rank are ordered by their texts' characters; without, a null text comes first.
// Items left equal keep their order.
template <typename T, typename TextOf>
void sortByKeys(QList<T> &items, TextOf textOf, bool byText)
{
    struct Entry
    {
        int id;
        bool isNull;
        qsizetype index;
    };
    Ranking ranking;
    ranking.reserve(items.size());
    std::vector<Entry> entries;
    entries.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString text = textOf(items.at(i));
        entries.push_back(Entry{ranking.add(text), text.isNull(), i});
    }
    ranking.rank();
    std::stable_sort(entries.begin(), entries.end(), [byText, &ranking](const Entry &a, const Entry &b) {
        if (!byText && a.isNull != b.isNull)
            return a.isNull;
        const int rankA = ranking.rankOf(a.id);
        const int rankB = ranking.rankOf(b.id);
        if (rankA != rankB)
            return rankA < rankB;
        return byText && a.id != b.id && ranking.text(a.id) < ranking.text(b.id);
    });
    QList<T> sorted;
    sorted.reserve(items.size());
    for (const Entry &entry : entries)
        sorted.append(std::move(items[entry.index]));
    items = std::move(sorted);
}

} // namespace Detail

// Sorts items by the text textOf gives of each, as less orders them; items of equal text keep their
// order.
template <typename T, typename TextOf>
void sortBy(QList<T> &items, TextOf textOf)
{
    Detail::sortByKeys(items, textOf, true);
}

// Sorts items read in some order as "ORDER BY text COLLATE USERLOCALE" would have ordered them
// after it: a null text (a Null value) first, then by the collation; items whose texts the
// collation finds equal keep their order. Far faster than the collation in the statement, which
// compares the texts again at every step.
template <typename T, typename TextOf>
void collateBy(QList<T> &items, TextOf textOf)
{
    Detail::sortByKeys(items, textOf, false);
}

inline void sort(QStringList &texts)
{
    sortBy(texts, [](const QString &text) { return text; });
}

// The letter a name is filed under in an index by letters: its first letter in capitals, without
// the accent that the user's language passes over in its order (German files "Äpfelbaum" under "A",
// Swedish under "Ä", after "Z"). Empty for an empty name.
QString sectionLetter(QStringView name);

// Registers the collation, and NameSection(text), the section letter, on a connection.
void registerCollation(sqlite3 *db);

} // namespace NameOrder
