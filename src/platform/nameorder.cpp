#include "platform/nameorder.h"

#include "platform/sqliteerror.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <QVarLengthArray>

#include <algorithm>

#include <sqlite3.h>

namespace NameOrder {

namespace {

// The collator of the default locale, made again when a test or the user's settings change it.
struct NameCollator
{
    QLocale locale;
    QCollator collator;
    bool isC = false;
};

NameCollator makeNameCollator(const QLocale &locale)
{
    NameCollator made{locale, QCollator(locale), locale.language() == QLocale::C};
    made.collator.setCaseSensitivity(Qt::CaseInsensitive);
    made.collator.setNumericMode(false);
    made.collator.setIgnorePunctuation(false);
    return made;
}

const NameCollator &currentNameCollator()
{
    thread_local NameCollator current = makeNameCollator(QLocale());
    const QLocale locale;
    if (locale != current.locale)
        current = makeNameCollator(locale);
    return current;
}

// SQLite hands the texts as UTF-8; they are widened on the stack, no allocation for a name.
using WideName = QVarLengthArray<QChar, 128>;

QStringView widenName(const void *text, int length, WideName &buffer)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QByteArrayView bytes(static_cast<const char *>(text), length);
    buffer.resize(decoder.requiredSpace(bytes.size()));
    const QChar *end = decoder.appendToBuffer(buffer.data(), bytes);
    return QStringView(buffer.constData(), end - buffer.constData());
}

int compareNamesInSql(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    WideName bufferA;
    WideName bufferB;
    return compare(widenName(a, lengthA, bufferA), widenName(b, lengthB, bufferB));
}

int compareEntriesInSql(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return compareEntries(QString::fromUtf8(static_cast<const char *>(a), lengthA),
                          QString::fromUtf8(static_cast<const char *>(b), lengthB));
}

void sqlNameSection(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray letter = sectionLetter(QString::fromUtf8(text, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(context, letter.constData(), int(letter.size()), SQLITE_TRANSIENT);
}

// The text with its letter case folded: ASCII letters to their small forms at once, any other text
// through the general folding, which looks every character up.
QString caseFolded(const QString &text)
{
    const QChar *chars = text.constData();
    if (!std::all_of(chars, chars + text.size(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toCaseFolded();
    QString folded(text.size(), Qt::Uninitialized);
    std::transform(chars, chars + text.size(), folded.data(), [](QChar c) {
        return c.unicode() >= u'A' && c.unicode() <= u'Z' ? QChar(char16_t(c.unicode() + (u'a' - u'A'))) : c;
    });
    return folded;
}

QCollatorSortKey collatorSortKey(const NameCollator &current, const QString &text)
{
    // The C locale's keys are the characters themselves: folded here, so letter case aside.
    return current.collator.sortKey(current.isC ? caseFolded(text) : text);
}

} // namespace

int compare(QStringView a, QStringView b)
{
    const int c = currentNameCollator().collator.compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool less(const QString &a, const QString &b)
{
    const int c = compare(a, b);
    return c != 0 ? c < 0 : a < b;
}

namespace {

// In the user's language's collation U+FFFE weighs less than any letter and U+FFFF more, at the
// first level of comparison (the letters, accents and case aside).
constexpr char16_t belowEveryLetter = 0xFFFE;
constexpr char16_t aboveEveryLetter = 0xFFFF;

QString followedBy(QStringView text, char16_t c)
{
    QString followed;
    followed.reserve(text.size() + 1);
    followed.append(text).append(QChar(c));
    return followed;
}

// Whether a and b are the same letters (accents and case aside where the language passes over
// them): each one followed by the lowest letter sorts after the other.
bool sameLetters(const QCollator &collator, QStringView a, QStringView b)
{
    return collator.compare(followedBy(a, belowEveryLetter), b) > 0 && collator.compare(followedBy(b, belowEveryLetter), a) > 0;
}

// Whether the letters of part begin those of whole, or are all of them.
bool beginsLettersOf(const QCollator &collator, QStringView part, QStringView whole)
{
    return collator.compare(whole, followedBy(part, aboveEveryLetter)) < 0
           && collator.compare(whole, followedBy(part, belowEveryLetter)) > 0;
}

} // namespace

qsizetype prefixLength(QStringView text, QStringView typed)
{
    if (typed.isEmpty())
        return 0;
    const NameCollator &current = currentNameCollator();
    if (current.isC) // the order of the characters themselves, letter case aside
        return text.startsWith(typed, Qt::CaseInsensitive) ? typed.size() : -1;
    // The shortest run of whole characters (a letter with its marks) with typed's letters; longer
    // runs are tried only while the run's letters begin typed's.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text.constData(), text.size());
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        const QStringView run = text.left(end);
        if (sameLetters(current.collator, run, typed))
            return end;
        if (!beginsLettersOf(current.collator, run, typed))
            return -1;
    }
    return -1;
}

namespace {

// Whether two whole characters (a letter with its marks) are one letter, letter case aside by the
// locale's case rules; marks written apart or composed count alike.
bool sameLetterButForCase(const QLocale &locale, QStringView a, QStringView b)
{
    if (a == b)
        return true;
    const QString composedA = a.toString().normalized(QString::NormalizationForm_C);
    const QString composedB = b.toString().normalized(QString::NormalizationForm_C);
    return composedA == composedB || locale.toLower(composedA) == locale.toLower(composedB)
           || locale.toUpper(composedA) == locale.toUpper(composedB);
}

} // namespace

qsizetype typedPrefixLength(QStringView text, QStringView typed)
{
    if (typed.isEmpty())
        return 0;
    const QLocale locale;
    QTextBoundaryFinder inText(QTextBoundaryFinder::Grapheme, text.constData(), text.size());
    QTextBoundaryFinder inTyped(QTextBoundaryFinder::Grapheme, typed.constData(), typed.size());
    qsizetype textAt = 0;
    qsizetype typedAt = 0;
    while (typedAt < typed.size()) {
        const qsizetype textEnd = inText.toNextBoundary();
        const qsizetype typedEnd = inTyped.toNextBoundary();
        if (textEnd < 0 || typedEnd < 0)
            return -1;
        if (!sameLetterButForCase(locale, text.sliced(textAt, textEnd - textAt), typed.sliced(typedAt, typedEnd - typedAt)))
            return -1;
        textAt = textEnd;
        typedAt = typedEnd;
    }
    return textAt;
}

QCollatorSortKey sortKey(const QString &text)
{
    return collatorSortKey(currentNameCollator(), text);
}

void Ranking::reserve(qsizetype texts)
{
    m_ids.reserve(texts);
    m_texts.reserve(size_t(texts));
}

int Ranking::add(const QString &text)
{
    // One look-up: a text not seen before finds its slot at 0 and stores its id plus one.
    int &slot = m_ids[text];
    if (slot == 0) {
        m_texts.push_back(text);
        slot = int(m_texts.size());
    }
    return slot - 1;
}

namespace {

// The ranks of the keys: lower sorts before, equal keys share one.
std::vector<int> ranksOfKeys(const std::vector<QCollatorSortKey> &keys)
{
    std::vector<int> byKey(keys.size());
    for (size_t id = 0; id < byKey.size(); ++id)
        byKey[id] = int(id);
    std::sort(byKey.begin(), byKey.end(), [&keys](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    std::vector<int> ranks(keys.size(), 0);
    int rank = 0;
    for (size_t at = 0; at < byKey.size(); ++at) {
        if (at > 0 && keys[size_t(byKey[at - 1])].compare(keys[size_t(byKey[at])]) != 0)
            ++rank;
        ranks[size_t(byKey[at])] = rank;
    }
    return ranks;
}

// A Ranking of parts of texts that outlive it: a part is keyed without being copied.
class PartRanking
{
public:
    explicit PartRanking(qsizetype parts) { m_ids.reserve(parts); }
    int add(QStringView part)
    {
        int &slot = m_ids[part];
        if (slot == 0) {
            m_parts.push_back(part);
            slot = int(m_parts.size());
        }
        return slot - 1;
    }
    void rank()
    {
        const NameCollator &current = currentNameCollator();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(m_parts.size());
        for (const QStringView part : m_parts)
            keys.push_back(collatorSortKey(current, part.toString()));
        m_ranks = ranksOfKeys(keys);
    }
    int rankOf(int id) const { return m_ranks[size_t(id)]; }

private:
    QHash<QStringView, int> m_ids; // each part's id plus one
    std::vector<QStringView> m_parts;
    std::vector<int> m_ranks;
};

} // namespace

void Ranking::rank()
{
    // The collator is looked up once for all the texts: looking it up compares the default locale.
    const NameCollator &current = currentNameCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(m_texts.size());
    for (const QString &text : m_texts)
        keys.push_back(collatorSortKey(current, text));
    m_ranks = ranksOfKeys(keys);
}

std::vector<qsizetype> orderByNameThenText(const std::vector<NamedEntry> &entries)
{
    const size_t count = entries.size();
    PartRanking names{qsizetype(count)};
    std::vector<std::pair<int, qsizetype>> order; // a name's id, then its rank, and the entry
    order.reserve(count);
    for (size_t i = 0; i < count; ++i)
        order.emplace_back(names.add(entries[i].name), qsizetype(i));
    names.rank();
    for (auto &entry : order)
        entry.first = names.rankOf(entry.first);
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    // The runs of one name, [first, last) of order.
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t first = 0; first < count;) {
        size_t last = first + 1;
        while (last < count && order[last].first == order[first].first)
            ++last;
        if (last - first > 1)
            runs.emplace_back(first, last);
        first = last;
    }
    const auto written = [&entries](qsizetype index) {
        const NamedEntry &entry = entries[size_t(index)];
        return QStringView(entry.text).first(std::clamp<qsizetype>(entry.restAt, 0, entry.text.size()));
    };
    // Texts that begin alike compare as their rests do; a run whose people write the name in
    // different ways (letter case, blanks) keys the whole texts.
    PartRanking texts{qsizetype(count)};
    std::vector<int> textIds(count, 0);
    for (const auto &[first, last] : runs) {
        const QStringView shared = written(order[first].second);
        const bool alike = std::all_of(order.cbegin() + std::ptrdiff_t(first) + 1, order.cbegin() + std::ptrdiff_t(last),
                                       [&](const auto &entry) { return written(entry.second) == shared; });
        for (size_t at = first; at < last; ++at) {
            const NamedEntry &entry = entries[size_t(order[at].second)];
            textIds[at] = texts.add(alike ? QStringView(entry.text).sliced(shared.size()) : QStringView(entry.text));
        }
    }
    texts.rank();
    std::vector<std::pair<int, qsizetype>> run;
    for (const auto &[first, last] : runs) {
        run.clear();
        for (size_t at = first; at < last; ++at)
            run.emplace_back(texts.rankOf(textIds[at]), order[at].second);
        std::stable_sort(run.begin(), run.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (size_t at = first; at < last; ++at)
            order[at].second = run[at - first].second;
    }
    std::vector<qsizetype> indexes;
    indexes.reserve(count);
    for (const auto &entry : order)
        indexes.push_back(entry.second);
    return indexes;
}

QString entryLastName(const QString &entry)
{
    const qsizetype comma = entry.indexOf(QLatin1Char(','));
    return comma < 0 ? entry : entry.left(comma).trimmed();
}

NamedEntry namedEntry(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    return NamedEntry{entryLastName(text), text, comma < 0 ? text.size() : comma};
}

int compareEntries(const QString &a, const QString &b)
{
    if (const int byLastName = compare(entryLastName(a), entryLastName(b)))
        return byLastName;
    return compare(a, b);
}

QString sectionLetter(QStringView name)
{
    if (name.isEmpty())
        return {};
    const qsizetype length = name.size() > 1 && name.at(0).isHighSurrogate() ? 2 : 1;
    const QString first = name.left(length).toString().toUpper().left(length);
    const QString decomposed = first.normalized(QString::NormalizationForm_D);
    const QString base = decomposed.left(decomposed.at(0).isHighSurrogate() ? 2 : 1);
    if (base == first)
        return first;
    // Where the accent counts only after the letters, "Ä0" sorts before "A9"; where the letter is
    // one of its own, after.
    return compare(QString(first + u'0'), QString(base + u'9')) < 0 ? base : first;
}

int registerCollation(sqlite3 *db)
{
    return sqliteFirstFailure({
        sqlite3_create_collation_v2(db, collation, SQLITE_UTF8, nullptr, compareNamesInSql, nullptr),
        sqlite3_create_collation_v2(db, entriesCollation, SQLITE_UTF8, nullptr, compareEntriesInSql, nullptr),
        sqlite3_create_function_v2(db, "NameSection", 1, SQLITE_UTF8, nullptr, sqlNameSection, nullptr, nullptr, nullptr),
    });
}

} // namespace NameOrder
