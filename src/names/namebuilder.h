#pragma once

#include "names/nameconfig.h"
#include "platform/modelapi.h"

#include <QString>

#include <optional>
#include <span>
#include <utility>

KELVORA_MODEL_API_BEGIN

// The one name algorithm behind every mailing text. It is pure: the callers read the members and
// the address and store the result. Three variants apply it with small differences:
//
// - HouseholdLabel: a household's own Label and LookUp (the database's configuration);
// - MergeRow: one merge row per household of an envelope, label or stationery set-up, and a
//   party's names written for all its households at once;
// - PartyName: a household's formal or casual name in each party it belongs to.
//
// How they differ (everything else is shared):
//
// | rule                                            | HouseholdLabel | MergeRow     | PartyName |
// |-------------------------------------------------|----------------|--------------|-----------|
// | look-up name names the partner                  | yes            | no           | (none)    |
// | "Guest Of" placeholder's last name              | empty          | Sep + " Guest" (never the same last name) |
// | children joined onto a child head's first name  | no             | yes          | no        |
// | line break of 512 without titles                | only before a non-empty partner | always |
// | children on their own line (4096)               | Sep starts the line | names alone, Sep only before the format text |
// | address                                         | trimmed lines  | printedAddress; trimmed country |
// | final trim of label and look-up name            | no             | yes          | no        |
// | members that give no name give no text          | no             | yes          | yes       |
//
// The short couple form joins the titles of two titled partners of one last name ("Mr. and Mrs.
// John Smith"); where either title is empty each person keeps its own title before its first name
// ("Herr Peter and Petra Adler", "Mark and Rand Lee"), and a head without a partner is named alone
// ("Mr. John"). A member without a casual name goes by its first name in casual names, and the
// separator never joins an empty part: no name or look-up name ends with it.
// Every variant gives households with children "The <last name> Family" under FamilyForm.
namespace NameBuilder {

enum class Variant { HouseholdLabel, MergeRow, PartyName };

// One member row, in the order the builder reads them: the primary person first.
struct Member
{
    qint32 guestId = 0;
    int type = 0; // a Households::PersonType: primary person, significant other or placeholder, child
    QString title;
    QString firstName;
    QString casualName;
    QString lastName;
    QString suffix;
    bool guestOf = false;
};

// The household's address columns; nullopt where the column has no value.
struct Address
{
    std::optional<QString> street;
    std::optional<QString> city;
    std::optional<QString> state;
    std::optional<QString> postalCode;
    std::optional<QString> country;
};

struct Result
{
    QString label;
    QString lookUp;   // empty for PartyName
    QString guestIds; // the members read, ";"-joined, primary first; built for MergeRow alone
};

// Builds the texts from the members (the rows that the configuration leaves out, children without
// IncludeChildren and placeholders under ExcludeGuestOf, are skipped here). nullopt when no member
// is left, or, for merge rows and party names, when the name lines are empty or the separator
// alone: nothing is to be written then.
std::optional<Result> build(Variant variant, const NameConfiguration &config, std::span<const Member> members,
                            const Address &address);

// build() for one variant and configuration, household after household: what the configuration
// alone gives (the separator's joins) is made once, so a rebuild of thousands of households makes
// only their own texts.
class Builder
{
public:
    Builder(Variant variant, const NameConfiguration &config);
    std::optional<Result> build(std::span<const Member> members, const Address &address) const;

private:
    Variant m_variant;
    NameConfiguration m_config;
    QString m_separatorTrimmed;
    QString m_separatorBefore; // the separator as it starts a line or a word: "and ", "ו"
    QString m_separatorJoin;   // the separator between two parts: " and "
    QString m_guestLastName;   // a "Guest Of" placeholder's last name: "and Guest"
};

// The address as the merge rows and party names print it: the street, then a line of City, State
// and PostalCode ("Troy,  NY  10001"). A part that is missing or blank is left out with the
// separator before it ("Berlin  10115"); a line with nothing in it is left out. Present parts are
// used as stored.
QString printedAddress(const Address &address);

// Whether a separator joins onto the word after it: one that ends in a Hebrew prefix letter ("ו").
bool separatorAttaches(const QString &separator);
// What goes between two parts joined by the separator: a blank, the separator as typed, and a blank
// unless the separator attaches to the next word (" and ", " ו").
QString separatorJoin(const QString &separator);

// Where a text written for two people joins them: the start and length of the first " and ", else
// of the first " & ", else (with hebrewPrefix) of a blank and a "ו" joined to a Hebrew word ("מר
// וגברת"), else of the separator given as it joins parts.
std::optional<std::pair<qsizetype, qsizetype>> coupleJoin(const QString &text, bool hebrewPrefix, Qt::CaseSensitivity cs,
                                                          const QString &separator = QString());

// A title written for a couple ("Mr. and Mrs.", "Mr. & Mrs.", "מר וגברת", or joined by the
// configured separator): its two single titles, split where coupleJoin finds the join; nullopt for
// any other title. A head titled for the couple is named by the first, and a partner without a
// title of its own by the second, so the couple's title is never doubled ("Mr. and Mrs. David
// Goldberg").
std::optional<std::pair<QString, QString>> coupleTitle(const QString &title, const QString &separator = QString());

// The look-up name as the table's LookUp column holds it: cut to the column's length, never inside
// a character. The look-up name is a sort key built from the names, which the label and the
// people's rows keep whole; a name too long for it must not keep the household from being stored.
QString lookUpForColumn(const QString &lookUp, const QString &table);

// Leading and trailing blanks removed (tabs and line breaks stay).
QString trimBlanks(const QString &text);

inline const QString lineBreak = QStringLiteral("\r\n");

} // namespace NameBuilder

KELVORA_MODEL_API_END
