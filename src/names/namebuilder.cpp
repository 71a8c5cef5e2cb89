#include "names/namebuilder.h"

#include "names/households.h"

#include <QStringList>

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

// Adding a part: the text built so far trimmed, a blank, the part; an empty part adds no blank.
QString add(const QString &text, const QString &part)
{
    if (trimBlanks(part).isEmpty())
        return trimBlanks(text);
    QString joined = trimBlanks(text);
    joined.reserve(joined.size() + 1 + part.size());
    joined += QLatin1Char(' ');
    joined += part;
    return joined;
}

// Two name parts joined by the separator; an empty side leaves the separator out, so that no name
// ends or starts with it.
QString joinNameParts(const QString &left, const QString &right, const QString &sep)
{
    const QString l = trimBlanks(left);
    const QString r = trimBlanks(right);
    if (r.isEmpty())
        return l;
    if (l.isEmpty())
        return r;
    return l + separatorJoin(sep) + r;
}

// An address part without its leading and trailing blanks, empty when the column has no value.
QStringView addressPartTrimmed(const std::optional<QString> &part)
{
    if (!part)
        return {};
    QStringView text(*part);
    while (!text.isEmpty() && text.front() == QLatin1Char(' '))
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

QString trimmedAddress(const Address &a, bool withCountry)
{
    const QStringView street = addressPartTrimmed(a.street);
    const QStringView city = addressPartTrimmed(a.city);
    const QStringView state = addressPartTrimmed(a.state);
    const QStringView postal = addressPartTrimmed(a.postalCode);
    // "City, State  Postal" trimmed: a missing state or postal code leaves no blanks at the ends.
    QString cityLine;
    if (!city.isEmpty() || !state.isEmpty() || !postal.isEmpty()) {
        QString line;
        line.reserve(city.size() + state.size() + postal.size() + 4);
        if (!city.isEmpty())
            line.append(city).append(QLatin1String(", "));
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

QString printedAddress(const Address &a)
{
    // A part counts when it holds more than blanks; present parts are used as stored. The text is
    // put together in place: the merge rows print thousands of addresses.
    const auto present = [](const std::optional<QString> &part) {
        return part && !trimBlanks(*part).isEmpty() ? QStringView(*part) : QStringView();
    };
    const QStringView street = present(a.street);
    const QStringView city = present(a.city);
    const QStringView state = present(a.state);
    const QStringView postal = present(a.postalCode);
    QString text;
    text.reserve(street.size() + lineBreak.size() + city.size() + state.size() + postal.size() + 4);
    text.append(street);
    // The line of City, State and PostalCode: its first part present starts it, on a line of its
    // own below a street; the others follow their separators.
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
    const Rules rules = rulesFor(variant);
    const QString &sep = config.separator;
    const QString &kids = config.childrenFormat;
    const bool formal = config.has(NameOption::FormalFirstNames);
    const bool titles = config.has(NameOption::Titles);
    const bool firstNames = config.has(NameOption::FirstNames);
    const bool lastNames = config.has(NameOption::LastNames);
    const bool suffixes = config.has(NameOption::Suffixes);
    // A party name is the label alone: its look-up name and member list are not built; only a
    // merge row keeps its member list.
    const bool labelOnly = variant == Variant::PartyName;
    const bool withGuestIds = variant == Variant::MergeRow;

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
            if (!labelOnly)
                result.lookUp = trimBlanks(primary.last + QLatin1Char(' ') + primary.suffix) + QStringLiteral(", ") + primary.first;
            if (withGuestIds)
                result.guestIds = QString::number(m.guestId);
            childHeaded = m.type == Households::Child;
            continue;
        }
        if (withGuestIds)
            result.guestIds.append(QLatin1Char(';')).append(QString::number(m.guestId));
        if (m.type == Households::SignificantOther) {
            partnerFlag = true;
            if (!m.guestOf) {
                partner = namesOf(m, formal);
                if (rules.lookUpNamesPartner && !partner.first.isEmpty())
                    result.lookUp += QStringLiteral(" and ") + partner.first;
            } else {
                guestFlag = true;
                partner = Names();
                if (rules.placeholderIsGuestLastName)
                    partner.last = separatorBefore(sep) + QStringLiteral("Guest");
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
    const QString lastJoin = childNames.isEmpty() ? QString() : separatorJoin(sep);
    if (childHeaded && rules.childHeadedJoin) {
        for (qsizetype i = 0; i < childNames.size(); ++i)
            primary.first += (i + 1 == childNames.size() ? lastJoin : QStringLiteral(", ")) + childNames.at(i);
    } else if (!childNames.isEmpty()) {
        childrenText = childNames.first();
        for (qsizetype i = 1; i < childNames.size(); ++i)
            childrenText += (i + 1 == childNames.size() ? lastJoin : QStringLiteral(", ")) + childNames.at(i);
    }

    auto personPart = [&](const Names &n) {
        QString part;
        if (titles) {
            part = n.title;
            if (firstNames)
                part = add(part, n.first);
        } else {
            part = n.first;
        }
        if (lastNames)
            part = add(part, n.last);
        if (suffixes)
            part = add(part, n.suffix);
        return part;
    };
    auto addLastAndSuffix = [&](QString line) {
        if (lastNames)
            line = add(line, primary.last);
        if (suffixes)
            line = add(line, primary.suffix);
        return line;
    };

    const bool sameLastNames = primary.last == partner.last;
    // The short form names a couple: a head alone, or with a "Guest Of" placeholder, is named as one.
    const bool coupleOfOneName = partnerFlag && !guestFlag && sameLastNames;
    QString line;
    if (!titles && !firstNames) {
        line.clear();
    } else if (titles && config.has(NameOption::ShortCoupleForm) && coupleOfOneName) {
        if (!primary.title.isEmpty() && !partner.title.isEmpty()) {
            line = primary.title + separatorJoin(sep) + partner.title;
            if (firstNames)
                line = add(line, primary.first);
        } else {
            // The titles joined alone would lose an untitled partner: each title goes before its own person.
            const auto titled = [firstNames](const Names &n) { return firstNames ? add(n.title, n.first) : n.title; };
            line = joinNameParts(titled(primary), titled(partner), sep);
        }
        line = addLastAndSuffix(line);
    } else if (!titles && firstNames && sameLastNames) {
        line = addLastAndSuffix(joinNameParts(primary.first, partner.first, sep));
    } else {
        const QString head = personPart(primary);
        if (!partnerFlag) {
            line = trimBlanks(head);
        } else if (guestFlag) {
            line = trimBlanks(head) + separatorJoin(sep) + QStringLiteral("Guest");
        } else {
            const QString partnerPart = trimBlanks(personPart(partner));
            if (config.has(NameOption::BreakDifferentLastNames) && !sameLastNames) {
                if (!titles && rules.breakNeedsPartnerWithoutTitles && partnerPart.isEmpty())
                    line = head;
                else
                    line = trimBlanks(head) + lineBreak + partnerPart;
            } else {
                line = joinNameParts(head, partnerPart, sep);
            }
        }
    }

    if ((config.has(NameOption::ChildrenByName) || config.has(NameOption::ChildrenAsFormat)) && childCount > 0) {
        // An empty children text adds nothing, so that no name ends with the separator.
        const QString children = trimBlanks(childrenText.isEmpty() ? kids : childrenText);
        if (!children.isEmpty() && config.has(NameOption::ChildrenOwnLine)) {
            if (rules.separatorStartsChildrenLine || childrenText.isEmpty())
                line = trimBlanks(line) + lineBreak + separatorBefore(sep) + children;
            else
                line = trimBlanks(line) + lineBreak + childrenText;
        } else if (!children.isEmpty() && !(childHeaded && rules.childHeadedJoin)) {
            line = joinNameParts(line, childrenText, sep);
        }
    }

    if (config.has(NameOption::FamilyForm) && childCount > 0)
        line = QStringLiteral("The ") + primary.last + QStringLiteral(" Family");

    if (rules.nameRequired && (trimBlanks(line).isEmpty() || trimBlanks(line) == trimBlanks(sep)))
        return std::nullopt;

    if (rules.address == AddressForm::TrimmedLines) {
        if (config.has(NameOption::Address)) {
            const QString text = trimmedAddress(address, config.has(NameOption::Country));
            if (!text.isEmpty())
                line += lineBreak + text;
        }
    } else if (config.has(NameOption::Address)) {
        const QString text = printedAddress(address);
        if (!text.isEmpty())
            line.append(lineBreak).append(text);
        if (config.has(NameOption::Country)) {
            const QString country = trimBlanks(address.country.value_or(QString()));
            if (!country.isEmpty())
                line.append(lineBreak).append(country);
        }
    }

    if (rules.finalTrim) {
        line = trimBlanks(line);
        result.lookUp = trimBlanks(result.lookUp);
    }
    result.label = line;
    return result;
}

} // namespace NameBuilder
