#include "names/namebuilder.h"

#include "names/households.h"
#include "schema/schema.h"

#include <QStringList>

#include <charconv>

namespace NameBuilder {

namespace {

enum class AddressForm { TrimmedLines, PresentParts };

struct Rules
{
    bool lookUpNamesPartner;
    bool placeholderIsGuestLastName;
    bool childHeadedJoin;          // children joined onto a child head's first name, and no
                                   // children part on the same line for a child-headed household
    bool breakNeedsPartnerWithoutTitles;
    bool separatorStartsChildrenLine;
    AddressForm address;
    bool finalTrim;
    bool nameRequired; // members that give no name (or the separator alone) give no text
};

Rules rulesFor(Variant variant)
{
    switch (variant) {
    case Variant::HouseholdLabel:
        return {true, false, false, true, true, AddressForm::TrimmedLines, false, false};
    case Variant::MergeRow:
        return {false, true, true, false, false, AddressForm::PresentParts, true, true};
    case Variant::PartyName:
        break;
    }
    return {false, true, false, false, false, AddressForm::PresentParts, false, true};
}

struct Names
{
    QString title;
    QString first;
    QString last;
    QString suffix;
};

// A member without a casual name goes by its first name in casual names.
Names namesOf(const Member &m, bool formal)
{
    Names n;
    n.title = trimBlanks(m.title);
    const QString first = trimBlanks(m.firstName);
    if (!formal)
        n.first = trimBlanks(m.casualName);
    if (n.first.isEmpty())
        n.first = first;
    n.last = trimBlanks(m.lastName);
    n.suffix = trimBlanks(m.suffix);
    return n;
}

// The text without its leading and trailing blanks, in place: the same text trimBlanks gives.
void trimBlanksInPlace(QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    qsizetype begin = 0;
    while (begin < text.size() && text.at(begin) == QLatin1Char(' '))
        ++begin;
    if (begin > 0)
        text.remove(0, begin);
}

QStringView blanksTrimmed(QStringView text)
{
    while (!text.isEmpty() && text.front() == QLatin1Char(' '))
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

// Adding a part: the text built so far trimmed, a blank, the part; an empty part adds no blank.
// Made in the text itself, which a name of several parts is built in.
void addPart(QString &text, const QString &part)
{
    trimBlanksInPlace(text);
    if (blanksTrimmed(part).isEmpty())
        return;
    text += QLatin1Char(' ');
    text += part;
}

// Two name parts joined by the separator's join; an empty side leaves the separator out, so that no
// name ends or starts with it. The left part is the text, trimmed.
void joinNamePart(QString &text, QStringView right, const QString &join)
{
    trimBlanksInPlace(text);
    right = blanksTrimmed(right);
    if (right.isEmpty())
        return;
    if (!text.isEmpty())
        text += join;
    text += right;
}

void appendNumber(QString &text, qint32 number)
{
    char digits[12];
    const char *end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(QLatin1String(digits, end));
}

// An address part without its leading and trailing blanks, empty when the column has no value.
QStringView addressPartTrimmed(const std::optional<QString> &part)
{
    return part ? blanksTrimmed(*part) : QStringView();
}

QString trimmedAddress(const Address &a, bool withCountry)
{
    const QStringView street = addressPartTrimmed(a.street);
    const QStringView city = addressPartTrimmed(a.city);
    const QStringView state = addressPartTrimmed(a.state);
    const QStringView postal = addressPartTrimmed(a.postalCode);
    // "City, State  Postal" trimmed: a missing state or postal code leaves no blanks at the ends,
    // and a city alone no comma after it ("Montréal").
    QString cityLine;
    if (!city.isEmpty() || !state.isEmpty() || !postal.isEmpty()) {
        QString line;
        line.reserve(city.size() + state.size() + postal.size() + 4);
        if (!city.isEmpty())
            line.append(city).append(state.isEmpty() && postal.isEmpty() ? QLatin1String() : QLatin1String(", "));
        line.append(state).append(QLatin1String("  ")).append(postal);
        cityLine = trimBlanks(line);
    }
    if (withCountry && !addressPartTrimmed(a.country).isEmpty())
        cityLine = cityLine.isEmpty() ? *a.country : cityLine + lineBreak + *a.country;
    if (street.isEmpty())
        return cityLine;
    if (cityLine.isEmpty())
        return street.toString();
    QString text;
    text.reserve(street.size() + lineBreak.size() + cityLine.size());
    return text.append(street).append(lineBreak).append(cityLine);
}

} // namespace

namespace {

// The parts of the printed address: those that hold more than blanks, as stored.
struct PrintedParts
{
    QStringView street, city, state, postal;

    explicit PrintedParts(const Address &a)
        : street(present(a.street)), city(present(a.city)), state(present(a.state)), postal(present(a.postalCode))
    {
    }
    static QStringView present(const std::optional<QString> &part)
    {
        return part && !blanksTrimmed(*part).isEmpty() ? QStringView(*part) : QStringView();
    }
    bool isEmpty() const { return street.isEmpty() && city.isEmpty() && state.isEmpty() && postal.isEmpty(); }
    qsizetype size() const { return street.size() + lineBreak.size() + city.size() + state.size() + postal.size() + 5; }

    // The street, then the line of City, State and PostalCode: its first part present starts it,
    // on a line of its own below a street; the others follow their separators.
    void appendTo(QString &text) const
    {
        text.append(street);
        bool cityLineStarted = false;
        const auto cityLinePart = [&](QStringView part, QLatin1String separator) {
            if (part.isEmpty())
                return;
            if (cityLineStarted)
                text.append(separator);
            else if (!street.isEmpty())
                text.append(lineBreak);
            cityLineStarted = true;
            text.append(part);
        };
        cityLinePart(city, QLatin1String());
        cityLinePart(state, QLatin1String(",  "));
        cityLinePart(postal, QLatin1String("  "));
    }
};

} // namespace

QString printedAddress(const Address &a)
{
    // A part counts when it holds more than blanks; present parts are used as stored.
    const PrintedParts parts(a);
    QString text;
    text.reserve(parts.size());
    parts.appendTo(text);
    return text;
}

namespace {

bool isHebrewLetter(QChar c)
{
    return c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA;
}

} // namespace

bool separatorAttaches(const QString &separator)
{
    const QString text = trimBlanks(separator);
    return !text.isEmpty() && QStringView(u"והבכלמש").contains(text.back());
}

// The separator as typed, with the blank after it unless it attaches to the next word.
static QString separatorBefore(const QString &separator)
{
    return separatorAttaches(separator) ? separator : separator + QLatin1Char(' ');
}

QString separatorJoin(const QString &separator)
{
    return QLatin1Char(' ') + separatorBefore(separator);
}

std::optional<std::pair<qsizetype, qsizetype>> coupleJoin(const QString &text, bool hebrewPrefix, Qt::CaseSensitivity cs,
                                                          const QString &separator)
{
    // Every join starts with a blank: a text without one (most titles) has none.
    if (!text.contains(QLatin1Char(' ')))
        return std::nullopt;
    for (const QLatin1String join : {QLatin1String(" and "), QLatin1String(" & ")}) {
        if (const qsizetype at = text.indexOf(join, 0, cs); at >= 0)
            return std::make_pair(at, qsizetype(join.size()));
    }
    if (hebrewPrefix) {
        for (qsizetype at = text.indexOf(QStringLiteral(" \u05D5")); at >= 0; at = text.indexOf(QStringLiteral(" \u05D5"), at + 1)) {
            if (at + 2 < text.size() && isHebrewLetter(text.at(at + 2)))
                return std::make_pair(at, qsizetype(2));
        }
    }
    // A text without the separator's word has no join of it (most titles): nothing to make.
    if (const QString word = trimBlanks(separator); !word.isEmpty() && text.contains(word, cs)) {
        const QString join = separatorJoin(word);
        if (const qsizetype at = text.indexOf(join, 0, cs); at >= 0)
            return std::make_pair(at, join.size());
    }
    return std::nullopt;
}

std::optional<std::pair<QString, QString>> coupleTitle(const QString &title, const QString &separator)
{
    const auto join = coupleJoin(title, true, Qt::CaseInsensitive, separator);
    if (!join)
        return std::nullopt;
    const QString first = trimBlanks(title.left(join->first));
    const QString second = trimBlanks(title.mid(join->first + join->second));
    if (first.isEmpty() || second.isEmpty())
        return std::nullopt;
    return std::make_pair(first, second);
}

QString lookUpForColumn(const QString &lookUp, const QString &table)
{
    const int length = Schema::columnLength(table, QStringLiteral("LookUp"));
    if (length <= 0 || lookUp.size() <= length)
        return lookUp;
    // The schema counts characters, the text UTF-16 units: a cut there is never more characters.
    qsizetype end = length;
    if (lookUp.at(end - 1).isHighSurrogate())
        --end;
    return lookUp.left(end);
}

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

std::optional<Result> build(Variant variant, const NameConfiguration &config, std::span<const Member> members,
                            const Address &address)
{
    return Builder(variant, config).build(members, address);
}

Builder::Builder(Variant variant, const NameConfiguration &config)
    : m_variant(variant), m_config(config), m_separatorTrimmed(trimBlanks(config.separator)),
      m_separatorBefore(separatorBefore(config.separator)), m_separatorJoin(separatorJoin(config.separator)),
      m_guestLastName(m_separatorBefore + QStringLiteral("Guest"))
{
}

std::optional<Result> Builder::build(std::span<const Member> members, const Address &address) const
{
    const Rules rules = rulesFor(m_variant);
    const NameConfiguration &config = m_config;
    const QString &sep = config.separator;
    const QString &kids = config.childrenFormat;
    const bool formal = config.has(NameOption::FormalFirstNames);
    const bool titles = config.has(NameOption::Titles);
    const bool firstNames = config.has(NameOption::FirstNames);
    const bool lastNames = config.has(NameOption::LastNames);
    const bool suffixes = config.has(NameOption::Suffixes);
    // A party name is the label alone: its look-up name and member list are not built; only a
    // merge row keeps its member list.
    const bool labelOnly = m_variant == Variant::PartyName;
    const bool withGuestIds = m_variant == Variant::MergeRow;

    Result result;
    Names primary;
    Names partner;
    bool havePrimary = false;
    bool partnerFlag = false;
    bool guestFlag = false;
    bool childHeaded = false;
    QStringList childNames;
    int childCount = 0;
    QString childrenText;

    for (const Member &m : members) {
        if (m.type == Households::Child && !config.has(NameOption::IncludeChildren))
            continue;
        if (m.guestOf && config.has(NameOption::ExcludeGuestOf))
            continue;
        if (!havePrimary) {
            havePrimary = true;
            primary = namesOf(m, formal);
            if (!labelOnly) {
                // "Last Suffix, First": the last name and suffix joined by a blank where both are given.
                QString &lookUp = result.lookUp;
                lookUp.reserve(primary.last.size() + primary.suffix.size() + primary.first.size() + 3);
                lookUp += primary.last;
                if (!primary.suffix.isEmpty()) {
                    if (!lookUp.isEmpty())
                        lookUp += QLatin1Char(' ');
                    lookUp += primary.suffix;
                }
                lookUp += QLatin1String(", ");
                lookUp += primary.first;
            }
            if (withGuestIds) {
                result.guestIds.reserve(qsizetype(members.size()) * 8);
                appendNumber(result.guestIds, m.guestId);
            }
            childHeaded = m.type == Households::Child;
            continue;
        }
        if (withGuestIds) {
            result.guestIds += QLatin1Char(';');
            appendNumber(result.guestIds, m.guestId);
        }
        if (m.type == Households::SignificantOther) {
            partnerFlag = true;
            if (!m.guestOf) {
                partner = namesOf(m, formal);
                if (rules.lookUpNamesPartner && !partner.first.isEmpty())
                    result.lookUp.append(QLatin1String(" and ")).append(partner.first);
            } else {
                guestFlag = true;
                partner = Names();
                if (rules.placeholderIsGuestLastName)
                    partner.last = m_guestLastName;
            }
        } else if (m.type == Households::Child) {
            if (!config.has(NameOption::ChildrenByName)) {
                childCount = 1;
                childrenText = kids;
                break; // the other children are not read
            }
            ++childCount;
            childNames << (m.firstName.isEmpty() ? QStringLiteral("?") : m.firstName);
        }
        // any other row after the first is passed over
    }
    if (!havePrimary)
        return std::nullopt;
    if (partnerFlag && !guestFlag) {
        if (const auto split = coupleTitle(primary.title, sep)) {
            primary.title = split->first;
            if (partner.title.isEmpty())
                partner.title = split->second;
        }
    }

    // Children by name: "David", "David and Sarah", "David, Sarah and Ruth". A child at the head
    // ("Tom") takes the other children after its own name: "Tom, Dick and Harry".
    const QString lastJoin = childNames.isEmpty() ? QString() : m_separatorJoin;
    if (childHeaded && rules.childHeadedJoin) {
        for (qsizetype i = 0; i < childNames.size(); ++i)
            primary.first += (i + 1 == childNames.size() ? lastJoin : QStringLiteral(", ")) + childNames.at(i);
    } else if (!childNames.isEmpty()) {
        childrenText = childNames.first();
        for (qsizetype i = 1; i < childNames.size(); ++i)
            childrenText += (i + 1 == childNames.size() ? lastJoin : QStringLiteral(", ")) + childNames.at(i);
    }

    // The name line is built in one text, its room for the names, the joins and the address taken
    // at once.
    const PrintedParts printed(address);
    const qsizetype room = primary.title.size() + primary.first.size() + primary.last.size() + primary.suffix.size()
                           + partner.title.size() + partner.first.size() + partner.last.size() + partner.suffix.size()
                           + 2 * m_separatorJoin.size() + 16
                           + (config.has(NameOption::Address) ? printed.size() + (address.country ? address.country->size() : 0) : 0);
    // Title, first name, last name and suffix of one person, as the configuration asks.
    const auto personPart = [&](const Names &n) {
        QString part;
        part.reserve(room);
        part += titles ? n.title : n.first;
        if (titles && firstNames)
            addPart(part, n.first);
        if (lastNames)
            addPart(part, n.last);
        if (suffixes)
            addPart(part, n.suffix);
        return part;
    };
    const auto addLastAndSuffix = [&](QString &text) {
        if (lastNames)
            addPart(text, primary.last);
        if (suffixes)
            addPart(text, primary.suffix);
    };
    // The title and first name of a person, as the short couple form names each.
    const auto appendTitled = [&](QString &text, const Names &n) {
        text += n.title;
        if (firstNames)
            addPart(text, n.first);
    };

    const bool sameLastNames = primary.last == partner.last;
    // The short form names a couple: a head alone, or with a "Guest Of" placeholder, is named as one.
    const bool coupleOfOneName = partnerFlag && !guestFlag && sameLastNames;
    QString line;
    if (!titles && !firstNames) {
        line.clear();
    } else if (titles && config.has(NameOption::ShortCoupleForm) && coupleOfOneName) {
        line.reserve(room);
        if (!primary.title.isEmpty() && !partner.title.isEmpty()) {
            line += primary.title;
            line += m_separatorJoin;
            line += partner.title;
            if (firstNames)
                addPart(line, primary.first);
        } else {
            // The titles joined alone would lose an untitled partner: each title goes before its own person.
            appendTitled(line, primary);
            QString other;
            appendTitled(other, partner);
            joinNamePart(line, other, m_separatorJoin);
        }
        addLastAndSuffix(line);
    } else if (!titles && firstNames && sameLastNames) {
        line.reserve(room);
        line += primary.first;
        joinNamePart(line, partner.first, m_separatorJoin);
        addLastAndSuffix(line);
    } else {
        line = personPart(primary);
        if (!partnerFlag) {
            trimBlanksInPlace(line);
        } else if (guestFlag) {
            trimBlanksInPlace(line);
            line += m_separatorJoin;
            line += QLatin1String("Guest");
        } else {
            QString partnerPart = personPart(partner);
            trimBlanksInPlace(partnerPart);
            if (config.has(NameOption::BreakDifferentLastNames) && !sameLastNames) {
                if (titles || !rules.breakNeedsPartnerWithoutTitles || !partnerPart.isEmpty()) {
                    trimBlanksInPlace(line);
                    line += lineBreak;
                    line += partnerPart;
                }
            } else {
                joinNamePart(line, partnerPart, m_separatorJoin);
            }
        }
    }

    if ((config.has(NameOption::ChildrenByName) || config.has(NameOption::ChildrenAsFormat)) && childCount > 0) {
        // An empty children text adds nothing, so that no name ends with the separator.
        const QStringView children = blanksTrimmed(childrenText.isEmpty() ? kids : childrenText);
        if (!children.isEmpty() && config.has(NameOption::ChildrenOwnLine)) {
            trimBlanksInPlace(line);
            line += lineBreak;
            if (rules.separatorStartsChildrenLine || childrenText.isEmpty())
                line.append(m_separatorBefore).append(children);
            else
                line += childrenText;
        } else if (!children.isEmpty() && !(childHeaded && rules.childHeadedJoin)) {
            joinNamePart(line, childrenText, m_separatorJoin);
        }
    }

    if (config.has(NameOption::FamilyForm) && childCount > 0)
        line = QStringLiteral("The ") + primary.last + QStringLiteral(" Family");

    if (rules.nameRequired) {
        const QStringView name = blanksTrimmed(line);
        if (name.isEmpty() || name == m_separatorTrimmed)
            return std::nullopt;
    }

    if (rules.address == AddressForm::TrimmedLines) {
        if (config.has(NameOption::Address)) {
            const QString text = trimmedAddress(address, config.has(NameOption::Country));
            if (!text.isEmpty())
                line += lineBreak + text;
        }
    } else if (config.has(NameOption::Address)) {
        if (!printed.isEmpty()) {
            line += lineBreak;
            printed.appendTo(line);
        }
        if (config.has(NameOption::Country)) {
            const QStringView country = address.country ? blanksTrimmed(*address.country) : QStringView();
            if (!country.isEmpty())
                line.append(lineBreak).append(country);
        }
    }

    if (rules.finalTrim) {
        trimBlanksInPlace(line);
        trimBlanksInPlace(result.lookUp);
    }
    result.label = line;
    return result;
}

} // namespace NameBuilder
