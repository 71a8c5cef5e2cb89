/*
 * Checks the texts NameBuilder::build makes from a household's members, an address and a
 * configuration of option bits, separator and children's text. Rows name a household and an
 * address, which the helpers below turn into Member lists and Address values; no database is
 * involved. The variants test builds all three variants from the same input, because they share
 * most rules but differ in line starts, blanks and look-up names. The remaining tests cover input
 * that yields no text and the trimming that NameBuilder does on blanks.
 */
#include "labelbits.h"
#include "names/namebuilder.h"

#include <QHash>
#include <QTest>

using NameBuilder::Address;
using NameBuilder::Member;
using NameBuilder::Variant;

using namespace LabelBits;

namespace {

// Types follow the position in a household: 0 is the primary person, 1 the partner, 2 a child.
// Suffix and casual name default to empty, so a row spells them out only where they matter.
Member person(qint32 id, int type, const char *title, const char *first, const char *last, const char *suffix = "",
              const char *casual = "")
{
    Member m;
    m.guestId = id;
    m.type = type;
    // The literals hold Hebrew letters and umlauts, so the bytes are read as UTF-8.
    m.title = QString::fromUtf8(title);
    m.firstName = QString::fromUtf8(first);
    m.lastName = QString::fromUtf8(last);
    m.suffix = QString::fromUtf8(suffix);
    m.casualName = QString::fromUtf8(casual);
    return m;
}

Member placeholder(qint32 id, const char *first, const char *last)
{
    Member m = person(id, 1, "", first, last, "", "Guest");
    m.guestOf = true;
    return m;
}

// The households of the table, their members in the order the builders read them.
QList<Member> household(const QString &name)
{
    // Built once and looked up by name. The order of members matters, since the first one becomes
    // the head of the label, and the IDs stay with the person: Jane is 2 even where she is listed
    // first, so the ID lists reveal the order used.
    static const QHash<QString, QList<Member>> households{
        {QStringLiteral("Smiths"),
         {person(1, 0, "Mr.", "John", "Smith"), person(2, 1, "Mrs.", "Jane", "Smith"), person(3, 2, "", "David", "Smith"),
          person(4, 2, "", "Sarah", "Smith")}},
        {QStringLiteral("Jane primary invitee"), {person(2, 1, "Mrs.", "Jane", "Smith"), person(1, 0, "Mr.", "John", "Smith")}},
        {QStringLiteral("Lee and Kay"), {person(1, 0, "Ms.", "Ann", "Lee"), person(2, 1, "Mr.", "Bob", "Kay")}},
        {QStringLiteral("Lee and nameless Kay"), {person(1, 0, "Ms.", "Ann", "Lee"), person(2, 1, "Mr.", "", "Kay")}},
        {QStringLiteral("Guest Of"), {person(1, 0, "Mr.", "John", "Smith"), placeholder(2, "Guest Of Mr. John", "Smith")}},
        {QStringLiteral("child without name"), {person(1, 0, "", "John", "Smith"), person(2, 2, "", "", "Smith")}},
        {QStringLiteral("casual names"),
         {person(1, 0, "Mr.", "John", "Smith", "", "Johnny"), person(2, 1, "Mrs.", "Jane", "Smith")}},
        {QStringLiteral("single"), {person(1, 0, "Mr.", "John", "Smith")}},
        {QStringLiteral("suffix without last name"), {person(1, 0, "Mr.", "John", "", "Jr.")}},
        {QStringLiteral("no last name"), {person(1, 0, "Mr.", "John", "")}},
        {QStringLiteral("couple without titles"), {person(1, 0, "", "John", "Smith"), person(2, 1, "", "Jane", "Smith")}},
        {QStringLiteral("one title"), {person(1, 0, "Mr.", "John", "Smith"), person(2, 1, "", "Jane", "Smith")}},
        {QStringLiteral("partner's title alone"), {person(1, 0, "", "John", "Smith"), person(2, 1, "Mrs.", "Jane", "Smith")}},
        // as a contacts export and the import's partner mapping give a couple: the partner untitled
        {QStringLiteral("imported couple"), {person(1, 0, "Herr", "Peter", "Adler"), person(2, 1, "", "Petra", "Adler")}},
        {QStringLiteral("imported couple, umlauts"),
         {person(1, 0, "Frau", "Anna", "Äpfelbaum"), person(2, 1, "", "Jörg", "Äpfelbaum")}},
        {QStringLiteral("one title, partner without first name"),
         {person(1, 0, "Mr.", "John", "Smith"), person(2, 1, "", "", "Smith")}},
        {QStringLiteral("no last names, one title"), {person(1, 0, "Mr.", "John", ""), person(2, 1, "", "Jane", "")}},
        {QStringLiteral("no last name, Guest Of"), {person(1, 0, "Mr.", "John", ""), placeholder(2, "Guest Of Mr. John", "")}},
        {QStringLiteral("children only"),
         {person(7, 2, "", "Tom", "Smith"), person(8, 2, "", "Dick", "Smith"), person(9, 2, "", "Harry", "Smith")}},
        {QStringLiteral("suffix"), {person(1, 0, "Mr.", "John", "Smith", "Jr."), person(2, 1, "Mrs.", "Jane", "Smith")}},
        {QStringLiteral("Hebrew"), {person(1, 0, "", "יוסף", "כהן"), person(2, 1, "", "שרה", "כהן")}},
        {QStringLiteral("blanks around names"),
         {person(1, 0, " Dr. ", "  Ruth ", " Levi  ", "", "   "), person(2, 1, "", " Avi", "Levi ")}},
        {QStringLiteral("quotes"), {person(1, 0, "", "Robert \"Bob\"", "O'Neil")}},
        {QStringLiteral("couple title, partner titled"),
         {person(1, 0, "Mr. and Mrs.", "David", "Goldberg"), person(2, 1, "Mrs.", "Sarah", "Goldberg")}},
        {QStringLiteral("couple title, partner untitled"),
         {person(1, 0, "Mr. & Mrs.", "David", "Goldberg"), person(2, 1, "", "Sarah", "Goldberg")}},
        {QStringLiteral("couple title, single"), {person(1, 0, "Mr. and Mrs.", "David", "Goldberg")}},
        // as an import's title split leaves it: the partner has the title and the last name only
        {QStringLiteral("title split, partner without first name"),
         {person(1, 0, "Mr.", "Ori", "Ben-David"), person(2, 1, "Mrs.", "", "Ben-David")}},
    };
    // An unknown name gives an empty list, which the test catches before it builds anything.
    return households.value(name);
}

// The values stand in the order street, city, state, postal code, country.
Address address(const QString &name)
{
    // Wraps a text, even an empty one, as a present value. That keeps "" apart from std::nullopt,
    // so both kinds of missing address part can be tested.
    const auto text = [](const char *s) { return std::optional<QString>(QString::fromUtf8(s)); };
    if (name == QLatin1String("full"))
        return {text("12 Main St"), text("Springfield"), text("NJ"), text("07081"), text("USA")};
    if (name == QLatin1String("no street"))
        return {text(""), text("Springfield"), text("NJ"), text("07081"), text("USA")};
    if (name == QLatin1String("country only"))
        return {std::nullopt, std::nullopt, std::nullopt, std::nullopt, text("Canada")};
    if (name == QLatin1String("no state"))
        return {text("12 Main St"), text("Springfield"), std::nullopt, text("07081"), text("USA")};
    if (name == QLatin1String("city alone"))
        return {text("Rue Sherbrooke"), text("Montréal"), text(""), std::nullopt, std::nullopt};
    if (name == QLatin1String("empty texts"))
        return {text(""), text(""), text(""), text(""), std::nullopt};
    if (name == QLatin1String("two street lines"))
        return {text("Apt 4\r\n12 Main St "), text(" Springfield"), text("NJ"), text("07081"), text(" USA ")};
    // Rows with an empty place name end up here and have no address part at all.
    return {};
}

} // namespace

// Lets QtTest carry members as column data in namelessMembers. The macro has to stand at global
// scope, after the unnamed namespace is closed and before the type is first used as a column.
Q_DECLARE_METATYPE(NameBuilder::Member)

class NameBuilderTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives one household and configuration and what each variant makes of it:
    // the household's own label and look-up name, the per-household merge row (label, look-up name,
    // GuestID list) and the party name.
    void variants_data()
    {
        // The columns are filled by position, so the values streamed in a row must follow exactly
        // this order: five inputs, then the expected texts.
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("kids");
        QTest::addColumn<QString>("householdLabel");
        QTest::addColumn<QString>("householdLookUp");
        QTest::addColumn<QString>("mergeLabel");
        QTest::addColumn<QString>("mergeLookUp");
        QTest::addColumn<QString>("mergeIds");
        QTest::addColumn<QString>("partyName");

        const QString and_ = QStringLiteral("and");
        const QString fam = QStringLiteral("Family");
        const QString mrMrs = QStringLiteral("Mr. and Mrs. John Smith");

        // The two look-up names differ by design of the variants: the household's names both
        // partners, "Smith, John and Jane", the merge row's names the head only, "Smith, John".
        // The IDs list everyone whose name went into the label.
        QTest::newRow("couple with children by name")
            << "Smiths" << "" << (formal | titles | first | shortForm | last | withChildren | byName) << and_ << fam
            << mrMrs + " and David and Sarah" << "Smith, John and Jane"
            << mrMrs + " and David and Sarah" << "Smith, John" << "1;2;3;4"
            << mrMrs + " and David and Sarah";
        // On a line of their own the children keep the leading "and" in the household label, while
        // the merge row and the party name drop it.
        QTest::newRow("children on their own line")
            << "Smiths" << "" << (formal | titles | first | shortForm | last | withChildren | byName | ownLine) << and_ << fam
            << mrMrs + CRLF + "and David and Sarah" << "Smith, John and Jane"
            << mrMrs + CRLF + "David and Sarah" << "Smith, John" << "1;2;3;4"
            << mrMrs + CRLF + "David and Sarah";
        // With the format bit the configured text replaces the children's names. Only the first
        // child's ID is then listed, so the Smiths give "1;2;3" and not "1;2;3;4".
        QTest::newRow("children format on its own line")
            << "Smiths" << "" << (formal | titles | first | shortForm | last | withChildren | format | ownLine) << and_ << fam
            << mrMrs + CRLF + "and Family" << "Smith, John and Jane"
            << mrMrs + CRLF + "Family" << "Smith, John" << "1;2;3"
            << mrMrs + CRLF + "Family";
        // An empty children's text must not leave a line break or a dangling "and" behind the
        // couple. The first child's ID is listed all the same.
        QTest::newRow("empty children format on its own line")
            << "Smiths" << "" << (formal | titles | first | shortForm | last | withChildren | format | ownLine) << and_ << ""
            << mrMrs << "Smith, John and Jane"
            << mrMrs << "Smith, John" << "1;2;3"
            << mrMrs;
        QTest::newRow("children format on the same line")
            << "Smiths" << "" << (formal | titles | first | shortForm | last | withChildren | format) << and_ << fam
            << mrMrs + " and Family" << "Smith, John and Jane"
            << mrMrs + " and Family" << "Smith, John" << "1;2;3"
            << mrMrs + " and Family";
        // Without withChildren the children vanish from the label and from the ID list, and the
        // configured "Family" is not used.
        QTest::newRow("children not included")
            << "Smiths" << "" << (family | formal | titles | first | shortForm | last) << and_ << fam
            << mrMrs << "Smith, John and Jane" << mrMrs << "Smith, John" << "1;2" << mrMrs;
        // The separator goes between the titles in the label, but the look-up name is joined with
        // a fixed "and": "Smith, John and Jane".
        QTest::newRow("other separator")
            << "Smiths" << "" << (formal | titles | first | shortForm | last) << "&" << fam
            << "Mr. & Mrs. John Smith" << "Smith, John and Jane" << "Mr. & Mrs. John Smith" << "Smith, John" << "1;2"
            << "Mr. & Mrs. John Smith";
        // When the partner stands first, she alone is named, even with the short form set and a
        // titled husband after her. His ID still follows hers in the list, "2;1".
        QTest::newRow("significant other as primary invitee")
            << "Jane primary invitee" << "" << (family | formal | titles | first | shortForm | last) << and_ << fam
            << "Mrs. Jane Smith" << "Smith, Jane" << "Mrs. Jane Smith" << "Smith, Jane" << "2;1" << "Mrs. Jane Smith";
        // The line break takes the place of the separator: no "and" at the end of the first line
        // or the start of the second. The look-up name still lists the partner under the head's
        // last name.
        QTest::newRow("different last names on two lines, casual")
            << "Lee and Kay" << "" << (titles | first | last | breakLines) << and_ << fam
            << "Ms. Ann Lee" + CRLF + "Mr. Bob Kay" << "Lee, Ann and Bob"
            << "Ms. Ann Lee" + CRLF + "Mr. Bob Kay" << "Lee, Ann" << "1;2"
            << "Ms. Ann Lee" + CRLF + "Mr. Bob Kay";
        // The same household with the formal bit added gives the same texts, as nobody in it has a
        // casual name.
        QTest::newRow("different last names on two lines, formal")
            << "Lee and Kay" << "" << (formal | titles | first | last | breakLines) << and_ << fam
            << "Ms. Ann Lee" + CRLF + "Mr. Bob Kay" << "Lee, Ann and Bob"
            << "Ms. Ann Lee" + CRLF + "Mr. Bob Kay" << "Lee, Ann" << "1;2"
            << "Ms. Ann Lee" + CRLF + "Mr. Bob Kay";
        QTest::newRow("different last names on one line")
            << "Lee and Kay" << "" << (formal | titles | first | last) << and_ << fam
            << "Ms. Ann Lee and Mr. Bob Kay" << "Lee, Ann and Bob" << "Ms. Ann Lee and Mr. Bob Kay" << "Lee, Ann" << "1;2"
            << "Ms. Ann Lee and Mr. Bob Kay";
        // Without the last bit, Mr. Kay contributes nothing. The household label then drops the
        // break, whereas the merge row and the party name keep "Ann" with a line end after it.
        QTest::newRow("line break before an empty partner part")
            << "Lee and nameless Kay" << "" << (formal | first | breakLines) << and_ << fam
            << "Ann" << "Lee, Ann" << "Ann" + CRLF << "Lee, Ann" << "1;2" << "Ann" + CRLF;
        // The companion shows up as plain "Guest", without the last name stored for it, and even
        // though the formal bit is set. It is missing from the look-up name but keeps its ID in
        // the list.
        QTest::newRow("guest of")
            << "Guest Of" << "" << (formal | titles | first | last) << and_ << fam
            << "Mr. John Smith and Guest" << "Smith, John" << "Mr. John Smith and Guest" << "Smith, John" << "1;2"
            << "Mr. John Smith and Guest";
        // A companion is no partner for the short form, so this must not become a joint title or a
        // shared last name.
        QTest::newRow("guest of with the short form")
            << "Guest Of" << "" << (formal | titles | first | shortForm | last) << and_ << fam
            << "Mr. John Smith and Guest" << "Smith, John" << "Mr. John Smith and Guest" << "Smith, John" << "1;2"
            << "Mr. John Smith and Guest";
        // With noGuests the placeholder's ID goes as well, not just its text.
        QTest::newRow("guests of invitees left out")
            << "Guest Of" << "" << (formal | titles | first | last | noGuests) << and_ << fam
            << "Mr. John Smith" << "Smith, John" << "Mr. John Smith" << "Smith, John" << "1" << "Mr. John Smith";
        // A child without a first name appears as "?" so that the person is not silently lost from
        // the label.
        QTest::newRow("child without a first name, casual")
            << "child without name" << "" << (first | last | withChildren | byName) << and_ << fam
            << "John Smith and ?" << "Smith, John" << "John Smith and ?" << "Smith, John" << "1;2" << "John Smith and ?";
        // Without the formal bit a casual name replaces the first name: John becomes "Johnny", in
        // the look-up name too. Jane has none and falls back to her first name.
        QTest::newRow("blank casual name")
            << "casual names" << "" << (family | first | last) << and_ << fam
            << "Johnny and Jane Smith" << "Smith, Johnny and Jane" << "Johnny and Jane Smith" << "Smith, Johnny" << "1;2"
            << "Johnny and Jane Smith";
        QTest::newRow("single person, blank casual name")
            << "single" << "" << (first | last) << and_ << fam
            << "John Smith" << "Smith, John" << "John Smith" << "Smith, John" << "1" << "John Smith";
        // The variants space the city line differently: one blank after the comma in the household
        // label, two in the merge row and the party name. The postal code follows two blanks in
        // all of them.
        QTest::newRow("address and country")
            << "single" << "full" << (formal | titles | first | last | addr | country) << and_ << fam
            << "Mr. John Smith" + CRLF + "12 Main St" + CRLF + "Springfield, NJ  07081" + CRLF + "USA" << "Smith, John"
            << "Mr. John Smith" + CRLF + "12 Main St" + CRLF + "Springfield,  NJ  07081" + CRLF + "USA" << "Smith, John"
            << "1" << "Mr. John Smith" + CRLF + "12 Main St" + CRLF + "Springfield,  NJ  07081" + CRLF + "USA";
        // Which parts are trimmed depends on the variant. The household label trims each street
        // line and the city but keeps the blanks around " USA "; the others keep "12 Main St " and
        // " Springfield" as stored and trim the country. The break inside the street text stays a
        // line break.
        QTest::newRow("address lines trimmed")
            << "single" << "two street lines" << (formal | titles | first | last | addr | country) << and_ << fam
            << "Mr. John Smith" + CRLF + "Apt 4" + CRLF + "12 Main St" + CRLF + "Springfield, NJ  07081" + CRLF + " USA "
            << "Smith, John"
            << "Mr. John Smith" + CRLF + "Apt 4" + CRLF + "12 Main St " + CRLF + " Springfield,  NJ  07081" + CRLF + "USA"
            << "Smith, John" << "1"
            << "Mr. John Smith" + CRLF + "Apt 4" + CRLF + "12 Main St " + CRLF + " Springfield,  NJ  07081" + CRLF + "USA";
        // An empty street must not leave an empty line between the name and the city.
        QTest::newRow("address without street")
            << "single" << "no street" << (formal | titles | first | last | addr) << and_ << fam
            << "Mr. John Smith" + CRLF + "Springfield, NJ  07081" << "Smith, John"
            << "Mr. John Smith" + CRLF + "Springfield,  NJ  07081" << "Smith, John" << "1"
            << "Mr. John Smith" + CRLF + "Springfield,  NJ  07081";
        // Missing street, city, state and postal code add no lines and no comma, so the country
        // follows the name directly.
        QTest::newRow("country alone")
            << "single" << "country only" << (formal | titles | first | last | addr | country) << and_ << fam
            << "Mr. John Smith" + CRLF + "Canada" << "Smith, John"
            << "Mr. John Smith" + CRLF + "Canada" << "Smith, John" << "1"
            << "Mr. John Smith" + CRLF + "Canada";
        // The country bit works only together with the address bit; alone it adds nothing, even
        // with a full address.
        QTest::newRow("country without address")
            << "single" << "full" << (formal | titles | first | last | country) << and_ << fam
            << "Mr. John Smith" << "Smith, John" << "Mr. John Smith" << "Smith, John" << "1" << "Mr. John Smith";
        // The household label joins ", " + state + "  " + postal code, so an empty state leaves a
        // comma and three blanks. The merge row and the party name leave out the comma together
        // with the state, giving "Springfield  07081".
        QTest::newRow("state without value")
            << "single" << "no state" << (formal | titles | first | last | addr) << and_ << fam
            << "Mr. John Smith" + CRLF + "12 Main St" + CRLF + "Springfield,   07081" << "Smith, John"
            << "Mr. John Smith" + CRLF + "12 Main St" + CRLF + "Springfield  07081" << "Smith, John" << "1"
            << "Mr. John Smith" + CRLF + "12 Main St" + CRLF + "Springfield  07081";
        QTest::newRow("state without value, with country")
            << "single" << "no state" << (formal | titles | first | last | addr | country) << and_ << fam
            << "Mr. John Smith" + CRLF + "12 Main St" + CRLF + "Springfield,   07081" + CRLF + "USA" << "Smith, John"
            << "Mr. John Smith" + CRLF + "12 Main St" + CRLF + "Springfield  07081" + CRLF + "USA" << "Smith, John" << "1"
            << "Mr. John Smith" + CRLF + "12 Main St" + CRLF + "Springfield  07081" + CRLF + "USA";
        // With neither state nor postal code the city stands alone in every variant: no comma and
        // no trailing blanks. The state is an empty text here and the postal code is absent, and
        // both count as missing.
        QTest::newRow("city without state and postal code")
            << "single" << "city alone" << (formal | titles | first | last | addr | country) << and_ << fam
            << "Mr. John Smith" + CRLF + "Rue Sherbrooke" + CRLF + QStringLiteral("Montréal") << "Smith, John"
            << "Mr. John Smith" + CRLF + "Rue Sherbrooke" + CRLF + QStringLiteral("Montréal") << "Smith, John" << "1"
            << "Mr. John Smith" + CRLF + "Rue Sherbrooke" + CRLF + QStringLiteral("Montréal");
        // Texts that are present but empty behave like absent ones; not even a line break is
        // added.
        QTest::newRow("address columns all empty")
            << "single" << "empty texts" << (formal | titles | first | last | addr) << and_ << fam
            << "Mr. John Smith" << "Smith, John" << "Mr. John Smith" << "Smith, John" << "1" << "Mr. John Smith";
        // The short form joins two titles; a couple with one title or none names both people, and a
        // head without a partner is named alone.
        QTest::newRow("no last name and no partner")
            << "no last name" << "" << (formal | titles | first | shortForm | last) << and_ << fam
            << "Mr. John" << ", John" << "Mr. John" << ", John" << "1" << "Mr. John";
        QTest::newRow("no last name, Guest Of, short form")
            << "no last name, Guest Of" << "" << (formal | titles | first | shortForm | last) << and_ << fam
            << "Mr. John and Guest" << ", John" << "Mr. John and Guest" << ", John" << "1;2" << "Mr. John and Guest";
        QTest::newRow("no last names, one title, short form")
            << "no last names, one title" << "" << (formal | titles | first | shortForm | last) << and_ << fam
            << "Mr. John and Jane" << ", John and Jane" << "Mr. John and Jane" << ", John" << "1;2" << "Mr. John and Jane";
        // With no titles to join, the short form falls back to both first names followed by the
        // last name they share.
        QTest::newRow("couple without titles, short form")
            << "couple without titles" << "" << (formal | titles | first | shortForm | last) << and_ << fam
            << "John and Jane Smith" << "Smith, John and Jane" << "John and Jane Smith" << "Smith, John" << "1;2"
            << "John and Jane Smith";
        // The address bit is set but the row has no address, which must leave the label unchanged.
        QTest::newRow("couple without titles, short form, other separator")
            << "couple without titles" << "" << (formal | titles | first | shortForm | last | addr) << "&" << fam
            << "John & Jane Smith" << "Smith, John and Jane" << "John & Jane Smith" << "Smith, John" << "1;2"
            << "John & Jane Smith";
        // The single title stays in front of its owner's first name and is not stretched to cover
        // both people.
        QTest::newRow("one title, short form")
            << "one title" << "" << (formal | titles | first | shortForm | last) << and_ << fam
            << "Mr. John and Jane Smith" << "Smith, John and Jane" << "Mr. John and Jane Smith" << "Smith, John" << "1;2"
            << "Mr. John and Jane Smith";
        QTest::newRow("partner's title alone, short form")
            << "partner's title alone" << "" << (formal | titles | first | shortForm | last) << and_ << fam
            << "John and Mrs. Jane Smith" << "Smith, John and Jane" << "John and Mrs. Jane Smith" << "Smith, John" << "1;2"
            << "John and Mrs. Jane Smith";
        QTest::newRow("imported couple, short form")
            << "imported couple" << "" << (formal | titles | first | shortForm | last | suffixes) << and_ << fam
            << "Herr Peter and Petra Adler" << "Adler, Peter and Petra" << "Herr Peter and Petra Adler" << "Adler, Peter"
            << "1;2" << "Herr Peter and Petra Adler";
        // Two rules meet here: the children's text is left out because the household has no child,
        // and the configured "und" appears in the label only, while the look-up name keeps "and".
        QTest::newRow("imported couple, umlauts, short form, children")
            << "imported couple, umlauts" << "" << (formal | titles | first | shortForm | last | withChildren | format) << "und"
            << fam << "Frau Anna und Jörg Äpfelbaum" << "Äpfelbaum, Anna and Jörg" << "Frau Anna und Jörg Äpfelbaum"
            << "Äpfelbaum, Anna" << "1;2" << "Frau Anna und Jörg Äpfelbaum";
        // A partner with neither title nor first name adds nothing to the label and leaves no
        // "and" behind, yet the ID is still listed.
        QTest::newRow("one title, partner without first name, short form")
            << "one title, partner without first name" << "" << (formal | titles | first | shortForm | last) << and_ << fam
            << "Mr. John Smith" << "Smith, John" << "Mr. John Smith" << "Smith, John" << "1;2" << "Mr. John Smith";
        // Without the first bit only the title and the last name remain. The look-up name ignores
        // that bit and still shows the first names.
        QTest::newRow("one title, short form, no first names")
            << "one title" << "" << (formal | titles | shortForm | last) << and_ << fam
            << "Mr. Smith" << "Smith, John and Jane" << "Mr. Smith" << "Smith, John" << "1;2" << "Mr. Smith";
        // The suffix is attached to the last name before use, so without a last name it takes its
        // place in the look-up name: "Jr., John".
        QTest::newRow("suffix without last name")
            << "suffix without last name" << "" << (formal | titles | first | last | suffixes) << and_ << fam
            << "Mr. John Jr." << "Jr., John" << "Mr. John Jr." << "Jr., John" << "1" << "Mr. John Jr.";
        // Without the titles bit a couple with one last name shares it, even though the short form
        // is not set.
        QTest::newRow("first names of one last name, no titles")
            << "couple without titles" << "" << (formal | first | last) << and_ << fam
            << "John and Jane Smith" << "Smith, John and Jane" << "John and Jane Smith" << "Smith, John" << "1;2"
            << "John and Jane Smith";
        // In the joint form the head's suffix goes to the very end, after the last name.
        QTest::newRow("suffix")
            << "suffix" << "" << (formal | titles | first | shortForm | last | suffixes) << and_ << fam
            << "Mr. and Mrs. John Smith Jr." << "Smith Jr., John and Jane" << "Mr. and Mrs. John Smith Jr."
            << "Smith Jr., John" << "1;2" << "Mr. and Mrs. John Smith Jr.";
        // Both titles are present, so the joint form is used although the partner has no first
        // name. The look-up name leaves her out.
        QTest::newRow("an empty suffix adds no blank")
            << "title split, partner without first name" << "" << (formal | titles | first | shortForm | last | suffixes) << and_
            << fam << "Mr. and Mrs. Ori Ben-David" << "Ben-David, Ori" << "Mr. and Mrs. Ori Ben-David" << "Ben-David, Ori" << "1;2"
            << "Mr. and Mrs. Ori Ben-David";
        // When the first member is a child, the variants part ways. The household label and the
        // party name treat Tom as the head and append the others; the merge row lists all first
        // names with commas before the shared last name.
        QTest::newRow("children at the head")
            << "children only" << "" << (first | last | withChildren | byName) << and_ << fam
            << "Tom Smith and Dick and Harry" << "Smith, Tom" << "Tom, Dick and Harry Smith" << "Smith, Tom" << "7;8;9"
            << "Tom Smith and Dick and Harry";
        // The three variants give three different labels here, which makes this the row to watch
        // when the handling of the children's line is changed.
        QTest::newRow("children at the head, own line")
            << "children only" << "" << (first | last | withChildren | byName | ownLine) << and_ << fam
            << "Tom Smith" + CRLF + "and Dick and Harry" << "Smith, Tom" << "Tom, Dick and Harry Smith" + CRLF + "and Family"
            << "Smith, Tom" << "7;8;9" << "Tom Smith" + CRLF + "Dick and Harry";
        // The family form replaces titles and first names, and the children are not named even
        // though they are included. As with the children's text, only the first child's ID is
        // listed.
        QTest::newRow("the family form")
            << "Smiths" << "full" << (titles | first | last | withChildren | familyForm | addr) << and_ << fam
            << "The Smith Family" + CRLF + "12 Main St" + CRLF + "Springfield, NJ  07081" << "Smith, John and Jane"
            << "The Smith Family" + CRLF + "12 Main St" + CRLF + "Springfield,  NJ  07081" << "Smith, John" << "1;2;3"
            << "The Smith Family" + CRLF + "12 Main St" + CRLF + "Springfield,  NJ  07081";
        // Without withChildren the familyForm bit has no effect and the ordinary label is built.
        QTest::newRow("the family form needs children")
            << "Smiths" << "" << (formal | titles | first | last | familyForm) << and_ << fam
            << "Mr. John Smith and Mrs. Jane Smith" << "Smith, John and Jane" << "Mr. John Smith and Mrs. Jane Smith"
            << "Smith, John" << "1;2" << "Mr. John Smith and Mrs. Jane Smith";
        // The last bit alone does not name the parents, so the label holds only the children and
        // does not start with a separator. The parents' IDs stay in the list.
        QTest::newRow("neither titles nor first names")
            << "Smiths" << "" << (last | withChildren | byName) << and_ << fam
            << "David and Sarah" << "Smith, John and Jane" << "David and Sarah" << "Smith, John" << "1;2;3;4"
            << "David and Sarah";
        // This separator is a prefix letter in Hebrew, so it is joined to the following name
        // without a blank. The look-up name still uses the English "and".
        QTest::newRow("Hebrew names")
            << "Hebrew" << "" << (formal | first | last) << "ו" << fam
            << "יוסף ושרה כהן" << "כהן, יוסף and שרה" << "יוסף ושרה כהן" << "כהן, יוסף" << "1;2" << "יוסף ושרה כהן";
        // Blanks around titles and names are removed before joining, and a casual name made of
        // blanks counts as empty, so "Ruth" is used. With the titles bit and no short form, each
        // person gets a last name.
        QTest::newRow("blanks around names")
            << "blanks around names" << "" << (titles | first | last) << and_ << fam
            << "Dr. Ruth Levi and Avi Levi" << "Levi, Ruth and Avi" << "Dr. Ruth Levi and Avi Levi" << "Levi, Ruth" << "1;2"
            << "Dr. Ruth Levi and Avi Levi";
        QTest::newRow("quotes in names")
            << "quotes" << "" << (formal | first | last) << and_ << fam
            << "Robert \"Bob\" O'Neil" << "O'Neil, Robert \"Bob\"" << "Robert \"Bob\" O'Neil" << "O'Neil, Robert \"Bob\""
            << "1" << "Robert \"Bob\" O'Neil";
        // A head titled for the couple: the single titles name the couple, never the couple title twice.
        QTest::newRow("couple title, partner titled, short form")
            << "couple title, partner titled" << "" << (formal | titles | first | shortForm | last) << and_ << fam
            << "Mr. and Mrs. David Goldberg" << "Goldberg, David and Sarah" << "Mr. and Mrs. David Goldberg" << "Goldberg, David"
            << "1;2" << "Mr. and Mrs. David Goldberg";
        // When both people are named, "Mr. and Mrs." is reduced to the head's own "Mr.", as the
        // partner brings a title herself.
        QTest::newRow("couple title, partner titled, each named")
            << "couple title, partner titled" << "" << (formal | titles | first | last) << and_ << fam
            << "Mr. David Goldberg and Mrs. Sarah Goldberg" << "Goldberg, David and Sarah"
            << "Mr. David Goldberg and Mrs. Sarah Goldberg" << "Goldberg, David" << "1;2"
            << "Mr. David Goldberg and Mrs. Sarah Goldberg";
        // The couple title serves for both people when the partner has none. It may be written
        // with "&" as well as with "and".
        QTest::newRow("couple title, partner untitled")
            << "couple title, partner untitled" << "" << (formal | titles | first | shortForm | last) << "&" << fam
            << "Mr. & Mrs. David Goldberg" << "Goldberg, David and Sarah" << "Mr. & Mrs. David Goldberg" << "Goldberg, David"
            << "1;2" << "Mr. & Mrs. David Goldberg";
        // With no partner present there is nobody to split the title for, so it is left as
        // entered.
        QTest::newRow("couple title of a single head stays")
            << "couple title, single" << "" << (formal | titles | first | last) << and_ << fam
            << "Mr. and Mrs. David Goldberg" << "Goldberg, David" << "Mr. and Mrs. David Goldberg" << "Goldberg, David" << "1"
            << "Mr. and Mrs. David Goldberg";
        // Per-person mode is a bit the builder does not look at.
        QTest::newRow("per person bit ignored")
            << "single" << "" << (perPerson | formal | titles | first | last) << and_ << fam
            << "Mr. John Smith" << "Smith, John" << "Mr. John Smith" << "Smith, John" << "1" << "Mr. John Smith";
    }
    void variants()
    {
        QFETCH(QString, members);
        QFETCH(QString, place);
        QFETCH(int, options);
        QFETCH(QString, sep);
        QFETCH(QString, kids);
        QFETCH(QString, householdLabel);
        QFETCH(QString, householdLookUp);
        QFETCH(QString, mergeLabel);
        QFETCH(QString, mergeLookUp);
        QFETCH(QString, mergeIds);
        QFETCH(QString, partyName);

        const QList<Member> rows = household(members);
        // Guards against a misspelled household name in a row, which would otherwise look like a
        // builder fault.
        QVERIFY(!rows.isEmpty());
        const NameConfiguration config{options, sep, kids};
        const Address where = address(place);

        // All variants get identical input, so a difference between the expected texts comes from
        // the variant alone.
        const auto h = NameBuilder::build(Variant::HouseholdLabel, config, rows, where);
        const auto m = NameBuilder::build(Variant::MergeRow, config, rows, where);
        const auto p = NameBuilder::build(Variant::PartyName, config, rows, where);
        // The results are optional and are dereferenced below, so a missing one has to end the
        // test here.
        QVERIFY(h && m && p);
        QCOMPARE(h->label, householdLabel);
        QCOMPARE(h->lookUp, householdLookUp);
        QCOMPARE(m->label, mergeLabel);
        QCOMPARE(m->lookUp, mergeLookUp);
        // The ID list is compared for the merge row only, just as the look-up name is left
        // unchecked for the party name.
        QCOMPARE(m->guestIds, mergeIds);
        QCOMPARE(p->label, partyName);
    }

    void nothingToBuild()
    {
        // withChildren is not set and noGuests is, so children and placeholders are both excluded
        // by this configuration.
        const NameConfiguration config{formal | titles | first | last | noGuests, QStringLiteral("and"), QStringLiteral("Family")};
        for (Variant v : {Variant::HouseholdLabel, Variant::MergeRow, Variant::PartyName}) {
            // No members at all must give no result, not one with an empty label.
            QVERIFY(!NameBuilder::build(v, config, {}, {}));
            // Only rows the configuration leaves out: a child without children, a placeholder.
            const QList<Member> leftOut{person(3, 2, "", "David", "Smith"), placeholder(2, "Guest Of John", "Smith")};
            QVERIFY(!NameBuilder::build(v, config, leftOut, {}));
        }
    }

    // Members that give no name (the user's own family before anyone is named in it) give no merge
    // row and no party name; the household's own label is built as before.
    void namelessMembers_data()
    {
        // The members are given directly instead of by household name, because these nameless
        // people are not in the shared table.
        QTest::addColumn<QList<Member>>("members");
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("mergeLabel"); // "<none>": nothing is written

        // The short form, suffixes and both address bits are included, so the rows show that none
        // of them produces text for a person without a name.
        const int envelope = family | formal | titles | first | shortForm | last | suffixes | addr | country;
        const QList<Member> unnamed{person(1, 0, "", "", "")};
        // The address is complete here. It must not be enough for a merge row on its own.
        QTest::newRow("unnamed head, envelope default") << unnamed << "full" << envelope << "and" << "<none>";
        QTest::newRow("unnamed head, other separator") << unnamed << "" << envelope << "&" << "<none>";
        QTest::newRow("unnamed head, no short form")
            << unnamed << "full" << (family | formal | titles | first | last) << "and" << "<none>";
        // The separator between two nameless people must not count as a name.
        QTest::newRow("unnamed couple")
            << QList<Member>{person(1, 0, "", "", ""), person(2, 1, "", "", "")} << "" << envelope << "and" << "<none>";
        // A first name of blanks is as good as none, and the line break between the partners does
        // not count either.
        QTest::newRow("unnamed couple, different configuration")
            << QList<Member>{person(1, 0, "", "", ""), person(2, 1, "", "  ", "")} << "" << (family | first | last | breakLines)
            << "and" << "<none>";
        // One part of a name is enough; the missing first name leaves no blank before "Lee".
        QTest::newRow("a last name is a name")
            << QList<Member>{person(1, 0, "", "", "Lee")} << "" << envelope << "and" << "Lee";
        // A nameless partner must neither suppress the head nor leave an "and" after it.
        QTest::newRow("a partner without a name")
            << QList<Member>{person(1, 0, "", "Ann", ""), person(2, 1, "", "", "")} << "" << (family | formal | first | last) << "and"
            << "Ann";
        // The check covers the whole household, not just its head. The partner is then named
        // alone, without a leading separator.
        QTest::newRow("unnamed head with a named partner")
            << QList<Member>{person(1, 0, "", "", ""), person(2, 1, "", "Rand", "Lee")} << "" << envelope << "and"
            << "Rand Lee";
    }
    void namelessMembers()
    {
        QFETCH(QList<Member>, members);
        QFETCH(QString, place);
        QFETCH(int, options);
        QFETCH(QString, sep);
        QFETCH(QString, mergeLabel);
        const NameConfiguration config{options, sep, QStringLiteral("Family")};
        const auto m = NameBuilder::build(Variant::MergeRow, config, members, address(place));
        const auto p = NameBuilder::build(Variant::PartyName, config, members, address(place));
        QCOMPARE(m ? m->label : QStringLiteral("<none>"), mergeLabel);
        // The party name is compared after trimming, so blanks at its ends are tolerated here; the
        // merge label has to match exactly.
        QCOMPARE(p ? NameBuilder::trimBlanks(p->label) : QStringLiteral("<none>"), mergeLabel);
        // Only the presence of the household label is checked, since it must exist even where the
        // other two variants give nothing.
        QVERIFY(NameBuilder::build(Variant::HouseholdLabel, config, members, address(place)));
    }

    void trimmingBlanksOnly()
    {
        QCOMPARE(NameBuilder::trimBlanks(QStringLiteral("  a b  ")), QStringLiteral("a b"));
        // Only the blank at the very end goes. The tab and the line end stay, because trimming
        // stops at the first character that is not a plain space.
        QCOMPARE(NameBuilder::trimBlanks(QStringLiteral("\ta\r\n ")), QStringLiteral("\ta\r\n"));
        // Text made of blanks only shrinks to nothing; QString treats a null and an empty string
        // as equal, so either would pass.
        QCOMPARE(NameBuilder::trimBlanks(QStringLiteral("   ")), QString());
        // No-break and ideographic spaces are kept. QString::trimmed() would remove them and the
        // tab above, so it cannot replace trimBlanks.
        QCOMPARE(NameBuilder::trimBlanks(QString::fromUtf8("\u00a0x\u3000")), QString::fromUtf8("\u00a0x\u3000"));
    }
};

// Hands the test to a runner that cannot see the class. The object has no parent, so deleting it
// is up to the caller.
QObject *createNameBuilderTest()
{
    return new NameBuilderTest;
}

#include "tst_namebuilder.moc"
