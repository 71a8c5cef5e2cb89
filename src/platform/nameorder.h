#pragma once

#include "platform/modelapi.h"

#include <QCollatorSortKey>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>
#include <vector>

KELVORA_MODEL_API_BEGIN

struct sqlite3;

// Names and other texts in the order of the user's language (the default locale), letter case
// aside: in German "Äpfelbaum" before "Bäcker", in French "Bâtard" before "Bréchet", Hebrew in
// its alphabet's order. The C locale orders by character codes, letter case aside.
namespace NameOrder {

// The collation that statements name in their ORDER BY ("ORDER BY LookUp COLLATE USERLOCALE").
// It is registered on every connection and named only in query text, never in the stored schema,
// so the data file stays readable by any SQLite tool.
inline constexpr char collation[] = "USERLOCALE";
// The collation of a list of people's entries ("Wood-Ward, Ben"): by the last name each begins
// with, then by the whole entry (compareEntries), so "Wood, Ann" comes before "Wood-Ward, Ben".
inline constexpr char entriesCollation[] = "USERNAMES";

// Below 0, 0 or above 0 as a sorts before, with or after b, letter case aside.
int compare(QStringView a, QStringView b);
// As compare, texts equal so ordered by their characters, so that the order is always the same.
bool less(const QString &a, const QString &b);

// How many characters of text begin with typed as the order compares texts: letter case aside, and
// an accent aside wherever the language orders the accented letter as its letter ("Álvarez" begins
// with "alv"; in Swedish "Ärlig" does not begin with "ar", as "Ä" is a letter of its own there).
// -1 when text does not begin with typed; 0 when typed is empty. A type-ahead box finds with it.
qsizetype prefixLength(QStringView text, QStringView typed);
inline bool startsWith(QStringView text, QStringView typed)
{
    return prefixLength(text, typed) >= 0;
}

// How many characters of text begin with typed letter for letter, letter case aside by the case
// rules of the user's language (in Turkish "i" begins "İzmir" and "ı" begins "Işık", not the other
// way round): an accented letter is another letter ("Österreicher" does not begin with "O"). -1
// when text does not begin with typed; 0 when typed is empty. A box that completes what is typed
// from its items finds with it, so that completing never puts other letters in for typed ones.
qsizetype typedPrefixLength(QStringView text, QStringView typed);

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

// Orders the run of item indexes by the field-th texts of their fields, then each run of items the
// order finds equal there by the next field.
template <typename Fields>
void sortRunByField(std::vector<qsizetype>::iterator begin, std::vector<qsizetype>::iterator end,
                    const std::vector<Fields> &fields, size_t field)
{
    if (end - begin < 2)
        return;
    if (field == std::tuple_size_v<Fields>)
        return;
    Ranking ranking;
    ranking.reserve(end - begin);
    std::vector<std::pair<int, qsizetype>> ranked; // an id, then a rank, and the item
    ranked.reserve(size_t(end - begin));
    for (auto at = begin; at != end; ++at)
        ranked.emplace_back(ranking.add(fields[size_t(*at)][field]), *at);
    ranking.rank();
    for (auto &entry : ranked)
        entry.first = ranking.rankOf(entry.first);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (size_t i = 0; i < ranked.size(); ++i)
        *(begin + std::ptrdiff_t(i)) = ranked[i].second;
    for (size_t first = 0; first < ranked.size();) {
        size_t last = first + 1;
        while (last < ranked.size() && ranked[last].first == ranked[first].first)
            ++last;
        sortRunByField(begin + std::ptrdiff_t(first), begin + std::ptrdiff_t(last), fields, field + 1);
        first = last;
    }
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

// Sorts items by several texts each (fieldsOf gives a std::array of them), as a list of people is
// sorted by last name and then by the rest: the first text decides, each later one only among items
// whose earlier texts the order finds equal, so that "Wood" and all its people come before
// "Wood-Ward" and "Wood Ward". A later text is keyed only where the earlier ones tie. Items the order
// finds equal in every text (letter case aside) keep their order.
template <typename T, typename FieldsOf>
void sortByFields(QList<T> &items, FieldsOf fieldsOf)
{
    using Fields = decltype(fieldsOf(items.at(0)));
    std::vector<Fields> fields;
    fields.reserve(size_t(items.size()));
    for (const T &item : std::as_const(items))
        fields.push_back(fieldsOf(item));
    std::vector<qsizetype> order(size_t(items.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    Detail::sortRunByField(order.begin(), order.end(), fields, 0);
    QList<T> sorted;
    sorted.reserve(items.size());
    for (const qsizetype index : order)
        sorted.append(std::move(items[index]));
    items = std::move(sorted);
}

// An entry of a list of people by last name: the last name that orders it first, and its whole
// text, which writes that name in its first restAt characters ("Wood-Ward" of "Wood-Ward, Ben").
struct NamedEntry
{
    QString name;
    QString text;
    qsizetype restAt = 0;
};

// The entries' indexes in the order of sortByFields by the name and then the whole text. Where the
// people of a name all write it alike, only the rests of their texts are keyed (a list of many
// people has few distinct rests: ", Ben"), since a shared beginning orders nothing.
std::vector<qsizetype> orderByNameThenText(const std::vector<NamedEntry> &entries);

// Sorts items as sortByFields does by the name and then the whole text of the entry entryOf gives.
template <typename T, typename EntryOf>
void sortByNameThenText(QList<T> &items, EntryOf entryOf)
{
    std::vector<NamedEntry> entries;
    entries.reserve(size_t(items.size()));
    for (const T &item : std::as_const(items))
        entries.push_back(entryOf(item));
    QList<T> sorted;
    sorted.reserve(items.size());
    for (const qsizetype index : orderByNameThenText(entries))
        sorted.append(std::move(items[index]));
    items = std::move(sorted);
}

// The last name of a list's entry that starts with it ("Wood-Ward, Ben"): the text before its first
// comma, or the whole text when it has none.
QString entryLastName(const QString &entry);
// The entry of a list of people for its text, its last name first.
NamedEntry namedEntry(const QString &text);

// Sorts items read in some order as "ORDER BY text COLLATE USERNAMES" would: a null text first,
// then by the last name the text begins with and then the whole text; items found equal keep
// their order. Each text is keyed once.
template <typename T, typename TextOf>
void collateEntriesBy(QList<T> &items, TextOf textOf)
{
    QList<T> ordered;
    QList<T> named;
    ordered.reserve(items.size());
    for (T &item : items)
        (textOf(item).isNull() ? ordered : named).append(std::move(item));
    sortByNameThenText(named, [&textOf](const T &item) { return namedEntry(textOf(item)); });
    ordered.append(std::move(named));
    items = std::move(ordered);
}

// Below 0, 0 or above 0 as entry a of a list of people sorts before, with or after entry b: by last
// name, then by the whole entry, as sortByFields orders them.
int compareEntries(const QString &a, const QString &b);

inline void sort(QStringList &texts)
{
    sortBy(texts, [](const QString &text) { return text; });
}

// The letter a name is filed under in an index by letters: its first letter in capitals, without
// the accent that the user's language passes over in its order (German files "Äpfelbaum" under "A",
// Swedish under "Ä", after "Z"). Empty for an empty name.
QString sectionLetter(QStringView name);

// Registers the collation, and NameSection(text), the section letter, on a connection; SQLite's
// result code of the first that failed, SQLITE_OK when none did.
int registerCollation(sqlite3 *db);

} // namespace NameOrder

KELVORA_MODEL_API_END
