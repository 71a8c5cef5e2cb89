// The benchmark data set. Everything is planned in memory from one fixed-seed generator and then
// written through the data layer (Connection::execute with bound values, one statement text per
// table), in one transaction. Only std containers drive the order of generation, so two runs
// write the same rows in the same order and give byte-identical files.
#include "benchdata.h"

#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/money.h"
#include "schema/schema.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <stdexcept>
#include <vector>

namespace BenchData {

namespace {

// The standard fixes the output of mt19937 for a given seed, so the seed fixes the data. Each draw
// takes the next number of one stream: an added, removed or moved draw changes everything drawn
// after it, and so does a changed pool size.
constexpr std::mt19937::result_type seed = 20250622u;
// Roles and honours come last, drawn from a generator of their own: every row written before them
// stays as it was without them.
constexpr std::mt19937::result_type roleSeed = 20251109u;

// Fixed ids of the shipped rows.
constexpr int familyAndFriendsPartyId = 2;
constexpr int budgetBusinessId = 1;
constexpr int actualBusinessId = 2;
// The numbers are written as EventTypeID and used to look up the default expense categories and
// check lists of an event, so they have to agree with the shipped event types.
enum Kind { BarMitzvah = 1, BatMitzvah = 2, BnaiMitzvah = 3, Wedding = 9, BabyNaming = 10, Engagement = 11,
            Graduation = 12, OtherEvent = 13 };

const QString crlf = QStringLiteral("\r\n");

// The texts in this file hold Hebrew and accented letters as UTF-8, so they go through fromUtf8;
// reading them as Latin-1 would garble them.
QString u8(const char *text) { return QString::fromUtf8(text); }

// A text column: a null QString is written as NULL, anything else as it stands.
QVariant textValue(const QString &value) { return value.isNull() ? QVariant() : QVariant(value); }
// While the data is planned, an invalid date or time stands for "no value". It becomes a null
// QVariant here, which is bound as NULL.
QVariant dateValue(const QDate &value) { return value.isValid() ? QVariant(value) : QVariant(); }
QVariant timeValue(const QTime &value) { return value.isValid() ? QVariant(value) : QVariant(); }
QVariant moneyValue(const Money &value) { return QVariant::fromValue(value); }

// ---------------------------------------------------------------------------------------------
// Random numbers: plain arithmetic on the engine's output, so the sequence does not depend on the
// standard library's distributions.

class Rng
{
public:
    explicit Rng(std::mt19937::result_type s) : m_engine(s) {}

    quint32 next() { return static_cast<quint32>(m_engine()); }
    // Gives 0 to n - 1. For n of 1 or less the answer is 0 and no number is drawn, so a choice
    // among one leaves the sequence where it was.
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<quint32>(n)); }
    // Both ends are included: range(1, 3) adds below(3), which is 0, 1 or 2, to 1. With high equal
    // to or under low the result is low, without a draw.
    int range(int low, int high) { return low + below(high - low + 1); }
    // Divides a 32-bit number by 2 to the power of 32, so the result is at least 0 and below 1.
    // That makes chance(1.0) certain and chance(0) impossible, though both still take a draw.
    double unit() { return next() / 4294967296.0; }
    bool chance(double p) { return unit() < p; }
    double between(double low, double high) { return low + (high - low) * unit(); }

    template <std::size_t N>
    QString pick(const char *const (&pool)[N]) { return u8(pool[below(static_cast<int>(N))]); }
    // The pool must not be empty: below(0) gives 0, and there would be no element 0 to return.
    template <typename T>
    const T &pickFrom(const std::vector<T> &pool) { return pool[static_cast<std::size_t>(below(static_cast<int>(pool.size())))]; }
    // Draws a number below the sum of the weights and walks along them. With {70, 25, 5} a draw of
    // 80 passes the 70, leaves 10, and 10 is below 25, so the index is 1. The return after the
    // loop serves a list whose weights are all zero.
    int weighted(const std::vector<int> &weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = below(total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (r < weights[i])
                return static_cast<int>(i);
            r -= weights[i];
        }
        return static_cast<int>(weights.size()) - 1;
    }
    // A Fisher-Yates shuffle from the back, which takes one draw fewer than there are items.
    // std::shuffle would leave the use of the engine to the library, and the rows could then
    // differ between compilers.
    template <typename T>
    void shuffle(std::vector<T> &items)
    {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<std::size_t>(below(static_cast<int>(i)))]);
    }
    // A text made from a pattern: each '#' becomes a random digit.
    QString digits(const char *pattern)
    {
        // Takes one draw for each '#', from left to right, so "(973) ###-####" takes seven. All
        // other characters stay as they are.
        QString result = u8(pattern);
        for (QChar &ch : result)
            if (ch == QLatin1Char('#'))
                ch = QLatin1Char(static_cast<char>('0' + below(10)));
        return result;
    }

private:
    std::mt19937 m_engine;
};

// ---------------------------------------------------------------------------------------------
// Pools.

const char *const maleOlder[] = {
    "David", "Michael", "Robert", "Richard", "Steven", "Howard", "Jeffrey", "Mark", "Alan", "Gary",
    "Kenneth", "Lawrence", "Stuart", "Barry", "Martin", "Harvey", "Irving", "Morris", "Sheldon", "Bernard",
    "Arthur", "Leonard", "Marvin", "Norman", "Seymour", "Herbert", "Stanley", "Murray", "Paul", "Peter",
    "James", "John", "William", "Thomas", "Charles", "Joseph", "Daniel", "Jonathan", "Andrew", "Eric",
    "Scott", "Bruce", "Neil", "Glenn", "Jerome", "Saul", "Aaron", "Moshe", "Yosef", "Avi",
    "Brian", "Kevin", "Patrick", "Sean", "Anthony", "Frank", "George", "Edward", "Ira", "Mitchell"};
const char *const femaleOlder[] = {
    "Sharon", "Susan", "Deborah", "Barbara", "Linda", "Judith", "Ellen", "Nancy", "Carol", "Karen",
    "Janet", "Elaine", "Rhonda", "Marcia", "Joan", "Phyllis", "Rhoda", "Sylvia", "Shirley", "Doris",
    "Esther", "Miriam", "Naomi", "Ruth", "Frances", "Gloria", "Harriet", "Beverly", "Roberta", "Lois",
    "Jennifer", "Lisa", "Michelle", "Laura", "Amy", "Stacy", "Robin", "Wendy", "Beth", "Jill",
    "Mary", "Patricia", "Elizabeth", "Margaret", "Catherine", "Anne", "Diane", "Julie", "Rebecca", "Rachel",
    "Shoshana", "Tova", "Ilana", "Dina", "Meredith", "Andrea", "Pamela", "Denise", "Maureen", "Eileen"};
// firstName takes the two younger pools for birth years from 1985 on and the two older ones for
// earlier years.
const char *const maleYounger[] = {
    "Ethan", "Noah", "Jacob", "Benjamin", "Samuel", "Joshua", "Daniel", "Matthew", "Zachary", "Adam",
    "Max", "Eli", "Jonah", "Asher", "Gabriel", "Nathan", "Ari", "Micah", "Caleb", "Isaac",
    "Liam", "Lucas", "Owen", "Dylan", "Ryan", "Tyler", "Aiden", "Logan", "Mason", "Jack",
    "Oliver", "Henry", "Leo", "Theo", "Levi", "Judah", "Ezra", "Avraham", "Yehuda", "Shmuel",
    "Alexander", "Brandon", "Justin", "Kyle", "Evan", "Sam", "Connor", "Nicholas", "Jake", "Jeremy"};
const char *const femaleYounger[] = {
    "Maya", "Leah", "Hannah", "Sophie", "Emma", "Ava", "Abigail", "Talia", "Noa", "Shira",
    "Lily", "Chloe", "Olivia", "Mia", "Zoe", "Ella", "Sarah", "Rachel", "Rebecca", "Jessica",
    "Samantha", "Lauren", "Alexa", "Jordan", "Eliana", "Yael", "Tamar", "Aviva", "Naomi", "Ruby",
    "Madison", "Emily", "Isabella", "Grace", "Charlotte", "Harper", "Brooke", "Sydney", "Julia", "Danielle",
    "Stephanie", "Nicole", "Amanda", "Rivka", "Chaya", "Esther", "Eden", "Adina", "Gabriella", "Molly"};
// Some names hold apostrophes, hyphens, spaces or dots. They are stored as they stand, while
// asciiSlug reduces them for addresses: "O'Brien" becomes "obrien".
const char *const lastNames[] = {
    "Cohen", "Levy", "Levine", "Goldberg", "Goldstein", "Friedman", "Shapiro", "Katz", "Klein", "Kaplan",
    "Rosen", "Rosenberg", "Rosenthal", "Schwartz", "Weiss", "Stein", "Greenberg", "Silverman", "Feldman", "Bernstein",
    "Horowitz", "Adler", "Abrams", "Berger", "Blum", "Diamond", "Eisenberg", "Epstein", "Fine", "Fischer",
    "Gold", "Gordon", "Green", "Gross", "Hirsch", "Jacobs", "Kessler", "Koch", "Kramer", "Lerner",
    "Lieberman", "Marcus", "Mandel", "Meyer", "Miller", "Nussbaum", "Perlman", "Pollack", "Reich", "Rubin",
    "Sachs", "Salzman", "Segal", "Siegel", "Singer", "Sokol", "Spector", "Sternberg", "Strauss", "Wasserman",
    "Wexler", "Wolf", "Zimmerman", "Zucker", "Ackerman", "Baum", "Brodsky", "Cantor", "Dreyfus", "Edelman",
    "Farber", "Gelman", "Halpern", "Isaacs", "Jaffe", "Kagan", "Lefkowitz", "Mintz", "Novak", "Orlov",
    "Pinsky", "Rabinowitz", "Resnick", "Ginsburg", "Fishman", "Shulman", "Tannenbaum", "Vogel", "Weinberg", "Yaffe",
    "Ben-David", "Bar-Lev", "Cohen-Schwartz", "Levi-Strauss", "Mizrahi", "Peretz", "Dahan", "Azoulay", "Benayoun", "Sasson",
    "Smith", "Johnson", "Williams", "Brown", "Jones", "Davis", "Wilson", "Anderson", "Taylor", "Thomas",
    "Moore", "Martin", "Thompson", "White", "Harris", "Clark", "Lewis", "Walker", "Hall", "Young",
    "O'Brien", "O'Connor", "O'Neil", "O'Malley", "D'Amato", "D'Angelo", "McAllister", "McCarthy", "MacDonald", "Fitzgerald",
    "Garcia", "Rodriguez", "Martinez", "Lopez", "de la Cruz", "Van Buren", "DiMaggio", "LaRue", "St. Clair", "Nguyen",
    "Kim", "Chen", "Patel", "Sullivan", "Murphy", "Kelly", "Russo", "Romano", "Costa", "Schneider"};
// Used twice: for the first names of men in Hebrew households, and by hebrewNameFor for the
// father's name of men and women alike.
const char *const hebrewMale[] = {
    "אברהם", "יצחק", "יעקב", "משה", "אהרן", "דוד", "שלמה", "יוסף", "בנימין", "שמואל",
    "אליהו", "חיים", "מרדכי", "נחום", "צבי", "אריה", "מנחם", "יהודה", "ראובן", "שמעון"};
const char *const hebrewFemale[] = {
    "שרה", "רבקה", "רחל", "לאה", "מרים", "חנה", "אסתר", "רות", "דבורה", "יהודית",
    "בתיה", "שושנה", "נעמי", "צפורה", "גאולה", "חיה", "מלכה", "טובה", "נועה", "תמר"};
const char *const hebrewLast[] = {
    "כהן", "לוי", "מזרחי", "פרץ", "ביטון", "אברהם", "פרידמן", "שפירא", "גולדברג", "רוזנברג",
    "אזולאי", "דהן", "בן דוד", "קליין", "וייס"};
// A repeated entry works as a weight: "Jr." comes up in three of nine picks.
const char *const suffixes[] = {"Jr.", "Jr.", "Jr.", "Sr.", "II", "III", "MD", "Esq.", "PhD"};

struct Nickname { const char *name; const char *casual; };
// casualFor compares the whole first name with the left column. A name that is missing here has
// itself as its casual form.
const Nickname nicknames[] = {
    {"Michael", "Mike"}, {"Robert", "Bob"}, {"Richard", "Rick"}, {"Steven", "Steve"}, {"Jeffrey", "Jeff"},
    {"Kenneth", "Ken"}, {"Lawrence", "Larry"}, {"Leonard", "Lenny"}, {"Herbert", "Herb"}, {"Stanley", "Stan"},
    {"William", "Bill"}, {"Thomas", "Tom"}, {"Charles", "Chuck"}, {"Joseph", "Joe"}, {"Daniel", "Danny"},
    {"Jonathan", "Jon"}, {"Andrew", "Andy"}, {"Benjamin", "Ben"}, {"Samuel", "Sam"}, {"Joshua", "Josh"},
    {"Jacob", "Jake"}, {"Zachary", "Zach"}, {"Matthew", "Matt"}, {"Alexander", "Alex"}, {"Nathan", "Nate"},
    {"Nicholas", "Nick"}, {"Mitchell", "Mitch"}, {"Edward", "Ed"}, {"Bernard", "Bernie"}, {"Seymour", "Sy"},
    {"Deborah", "Debbie"}, {"Susan", "Sue"}, {"Barbara", "Barb"}, {"Judith", "Judy"}, {"Elizabeth", "Liz"},
    {"Margaret", "Peggy"}, {"Catherine", "Cathy"}, {"Rebecca", "Becky"}, {"Jennifer", "Jen"}, {"Abigail", "Abby"},
    {"Samantha", "Sam"}, {"Jessica", "Jess"}, {"Stephanie", "Steph"}, {"Gabriella", "Gabby"}, {"Miriam", "Mimi"},
    {"Shoshana", "Shoshi"}, {"Frances", "Fran"}, {"Roberta", "Bobbie"}, {"Patricia", "Pat"}, {"Pamela", "Pam"}};

const char *const streets[] = {
    "Maple Avenue", "Oak Street", "Hawthorne Lane", "Mount Pleasant Avenue", "Old Short Hills Road",
    "Northfield Road", "Walnut Street", "Cedar Lane", "Highland Avenue", "Elm Street", "Park Place",
    "Washington Street", "Fairview Avenue", "Ridge Road", "Sunset Drive", "Chestnut Hill Road",
    "King's Highway", "St. Mark's Place", "Livingston Avenue", "Beaufort Avenue", "Hillside Terrace",
    "Meadowbrook Road", "Glenwood Drive", "Prospect Street", "Orchard Road", "Birchwood Court",
    "Willow Way", "Forest Avenue", "Laurel Drive", "Lakeview Terrace", "Country Club Road", "Dogwood Lane"};
const char *const secondLines[] = {"Apt 4B", "Apt 12", "Unit 7", "Suite 300", "Apt 2F", "PO Box 1186",
                                   "c/o Miller", "Floor 3", "Apt 1503", "Unit 22C"};

enum Region { Local, UnitedStates, Canada, Israel, UnitedKingdom };
// A null state means that the place has none, and setPlace keeps it null instead of making it an
// empty text. The phone is a pattern for Rng::digits.
struct Place { const char *city; const char *state; const char *postal; const char *phone; };
const Place localPlaces[] = {
    {"Livingston", "NJ", "07039", "(973) ###-####"}, {"West Orange", "NJ", "07052", "(973) ###-####"},
    {"Short Hills", "NJ", "07078", "(973) ###-####"}, {"Millburn", "NJ", "07041", "(973) ###-####"},
    {"Maplewood", "NJ", "07040", "(973) ###-####"}, {"South Orange", "NJ", "07079", "(973) ###-####"},
    {"Montclair", "NJ", "07042", "(973) ###-####"}, {"Verona", "NJ", "07044", "(973) ###-####"},
    {"Caldwell", "NJ", "07006", "(973) ###-####"}, {"Roseland", "NJ", "07068", "(973) ###-####"},
    {"Morristown", "NJ", "07960", "(973) ###-####"}, {"Florham Park", "NJ", "07932", "(973) ###-####"},
    {"Teaneck", "NJ", "07666", "(201) ###-####"}, {"Englewood", "NJ", "07631", "(201) ###-####"},
    {"Fair Lawn", "NJ", "07410", "(201) ###-####"}, {"Paramus", "NJ", "07652", "(201) ###-####"},
    {"Springfield", "NJ", "07081", "(973) ###-####"}, {"Summit", "NJ", "07901", "(908) ###-####"},
    {"Westfield", "NJ", "07090", "(908) ###-####"}, {"Essex Fells", "NJ", "07021", "(973) ###-####"}};
// The order matters at the front: writeBusinesses takes its businesses from outside the local
// towns from the first four entries.
const Place usPlaces[] = {
    {"New York", "NY", "10023", "(212) ###-####"}, {"Brooklyn", "NY", "11230", "(718) ###-####"},
    {"Great Neck", "NY", "11021", "(516) ###-####"}, {"Scarsdale", "NY", "10583", "(914) ###-####"},
    {"Newton", "MA", "02459", "(617) ###-####"}, {"Brookline", "MA", "02446", "(617) ###-####"},
    {"Skokie", "IL", "60076", "(847) ###-####"}, {"Highland Park", "IL", "60035", "(847) ###-####"},
    {"Boca Raton", "FL", "33433", "(561) ###-####"}, {"Aventura", "FL", "33180", "(305) ###-####"},
    {"Pikesville", "MD", "21208", "(410) ###-####"}, {"Silver Spring", "MD", "20902", "(301) ###-####"},
    {"Philadelphia", "PA", "19103", "(215) ###-####"}, {"Bala Cynwyd", "PA", "19004", "(610) ###-####"},
    {"Cleveland Heights", "OH", "44118", "(216) ###-####"}, {"Beachwood", "OH", "44122", "(216) ###-####"},
    {"West Bloomfield", "MI", "48322", "(248) ###-####"}, {"Atlanta", "GA", "30327", "(404) ###-####"},
    {"Los Angeles", "CA", "90035", "(310) ###-####"}, {"Encino", "CA", "91316", "(818) ###-####"},
    {"San Francisco", "CA", "94122", "(415) ###-####"}, {"Scottsdale", "AZ", "85255", "(480) ###-####"},
    {"Denver", "CO", "80209", "(303) ###-####"}, {"Dallas", "TX", "75230", "(214) ###-####"},
    {"Houston", "TX", "77096", "(713) ###-####"}, {"Seattle", "WA", "98112", "(206) ###-####"},
    {"St. Louis", "MO", "63130", "(314) ###-####"}, {"Minneapolis", "MN", "55416", "(952) ###-####"}};
const Place canadaPlaces[] = {
    {"Toronto", "ON", "M5R 2E5", "(416) ###-####"}, {"Thornhill", "ON", "L4J 7Y9", "(905) ###-####"},
    {"Montréal", "QC", "H3W 1A1", "(514) ###-####"}, {"Côte Saint-Luc", "QC", "H4W 2Y9", "(514) ###-####"},
    {"Vancouver", "BC", "V6M 2A1", "(604) ###-####"}, {"Winnipeg", "MB", "R3P 0J4", "(204) ###-####"}};
// No place here has a state. The merge address demands all four parts, so these households get
// only the country on their envelopes and labels.
const Place israelPlaces[] = {
    {"Jerusalem", nullptr, "9354101", "+972 2-###-####"}, {"Tel Aviv-Yafo", nullptr, "6423901", "+972 3-###-####"},
    {"Ra'anana", nullptr, "4365101", "+972 9-###-####"}, {"Modi'in", nullptr, "7170601", "+972 8-###-####"},
    {"Haifa", nullptr, "3498838", "+972 4-###-####"}, {"Beit Shemesh", nullptr, "9906101", "+972 2-###-####"},
    {"Efrat", nullptr, "9043500", "+972 2-###-####"}};
const Place ukPlaces[] = {
    {"London", nullptr, "NW11 7HB", "+44 20 ####-####"}, {"Edgware", "Middlesex", "HA8 7EH", "+44 20 ####-####"},
    {"Manchester", nullptr, "M7 4QY", "+44 161 ### ####"}, {"Leeds", "West Yorkshire", "LS17 6AA", "+44 113 ### ####"},
    {"Borehamwood", "Hertfordshire", "WD6 1AA", "+44 20 ####-####"}, {"Glasgow", nullptr, "G46 6NF", "+44 141 ### ####"}};
const char *const israelStreets[] = {"Rehov Herzl", "Ussishkin Street", "Derech Hevron", "Rehov Ben Yehuda",
                                     "Emek Refaim Street", "Rehov HaPalmach", "Ahuza Street", "Rehov Jabotinsky"};
const char *const ukStreets[] = {"Golders Green Road", "Finchley Road", "Station Road", "Bury Old Road",
                                 "Shenley Road", "Wentworth Avenue", "Ashbourne Avenue", "Hendon Way"};
const char *const canadaStreets[] = {"Bathurst Street", "Avenue Road", "Westminster Avenue", "Chemin Bates",
                                     "Oak Street", "Wellington Crescent", "Clark Avenue", "Spadina Road"};

const char *const householdNotes[] = {
    "Keeps kosher", "Vegetarian household", "Moved last spring; new address confirmed",
    "Send invitations to both addresses", "Prefers e-mail", "Grandchildren live in Israel",
    "Winters in Florida (November to April)", "Wheelchair access needed", "Allergic to nuts",
    "Mother's cousins from the Klein side"};
// The repeated entry makes the first domain come up in three of eleven picks.
const char *const mailDomains[] = {"gmail.com", "gmail.com", "gmail.com", "yahoo.com", "hotmail.com", "aol.com",
                                   "comcast.net", "verizon.net", "outlook.com", "icloud.com", "optonline.net"};
const char *const workDomains[] = {"lawfirm.com", "hospital.org", "bank.com", "university.edu", "consulting.com",
                                   "realty.com", "pharma.com", "school.org", "accounting.com", "tech.io"};

// ---------------------------------------------------------------------------------------------
// Households and people.

struct Person
{
    int type = 0; // 0 head, 1 significant other, 2 child
    // Marks the "Guest Of ..." placeholder that stands in for an unnamed companion. It is written
    // to the guest table, but it is neither counted as a real person nor invited to an event.
    bool guestOf = false;
    QString title, first, last, suffix, casual;
    QString gender; // "M", "F", or null
    QDate birthday;
    QString hebrewName, workPhone, mobile, email, workEmail;
    // Stays 0 until writeHouseholds stores the database's id here; events, mailings and roles
    // refer to the person by it.
    qint64 id = 0;
};

struct Household
{
    bool myFamily = false;
    QString category;
    QString address, city, state, postal, country; // null: no value
    Region region = Local;
    bool outOfTown = false;
    QString phone, notes;
    QDate anniversary;
    std::vector<Person> people; // head first, then the significant other (or placeholder), then children
    qint64 id = 0;
    // The planned age of the head, kept apart because a quarter of the adults get no birthday to
    // work it out from. planHouseholds chooses by it the households that can take another child.
    int ageOfHead = 0;

    const Person &head() const { return people.front(); }
    // Returns null for a household without a second adult. The result can be the placeholder, so a
    // caller that wants a real person checks guestOf as well.
    const Person *partner() const
    {
        return people.size() > 1 && people[1].type == 1 ? &people[1] : nullptr;
    }
    // Leaves out the placeholder. planHouseholds adjusts the sum of these counts to the number of
    // people the scale asks for.
    int realCount() const
    {
        int n = 0;
        for (const Person &p : people)
            n += p.guestOf ? 0 : 1;
        return n;
    }
    int childCount() const
    {
        int n = 0;
        for (const Person &p : people)
            n += p.type == 2 ? 1 : 0;
        return n;
    }
};

// Counts the completed years: born on 3 April 1968, a person is 57 - 1 = 56 on 2 April 2025 and 57
// a day later.
int ageOn(const QDate &birth, const QDate &on)
{
    int age = on.year() - birth.year();
    if (on.month() < birth.month() || (on.month() == birth.month() && on.day() < birth.day()))
        --age;
    return age;
}

// The first occurrence of a yearly date on or after the reference date; 29 February becomes
// 1 March in other years.
QDate nextOccurrence(const QDate &original, const QDate &from)
{
    // Builds the yearly date in a given year and falls back to 1 March where that day does not
    // exist. Seen from 1 July 2025, 19 August falls in 2025, while 3 April has passed and moves to
    // 2026.
    auto inYear = [&](int year) {
        const QDate d(year, original.month(), original.day());
        return d.isValid() ? d : QDate(year, 3, 1);
    };
    const QDate thisYear = inYear(from.year());
    return thisYear >= from ? thisYear : inYear(from.year() + 1);
}

// Joins the parts with single blanks and leaves out empty ones, so an absent title or suffix
// leaves no double blank behind.
QString joinWords(std::initializer_list<QString> parts)
{
    QStringList words;
    for (const QString &p : parts) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            words << t;
    }
    return words.join(QLatin1Char(' '));
}

// A person without a casual name goes by the first name.
QString casualFirst(const Person &p) { return p.casual.trimmed().isEmpty() ? p.first.trimmed() : p.casual.trimmed(); }

// Approximations of the name builders' output for the shipped name configurations (titles,
// first and last names, suffix, one line for a couple of one last name), so that label and list
// benchmarks read texts of the real shape. The program's builders rewrite them when they run.
QString formalNames(const Person &head, const Person *partner)
{
    const QString headPart = joinWords({head.title, head.first, head.last, head.suffix});
    if (!partner)
        return headPart;
    // The placeholder's stored name "Guest Of ..." must not appear on a label, so a companion who
    // is not known is written as "and Guest".
    if (partner->guestOf)
        return headPart + QStringLiteral(" and Guest");
    // A couple with one last name shares one line. With titles only the head's first name is
    // given, as in "Mr. and Mrs. David Goldstein"; without any title both first names are, as in
    // "David and Sharon Goldstein". Couples with two last names are written out one after the
    // other.
    if (partner->last.trimmed() == head.last.trimmed()) {
        if (!head.title.trimmed().isEmpty() || !partner->title.trimmed().isEmpty())
            return joinWords({head.title, QStringLiteral("and"), partner->title, head.first, head.last, head.suffix});
        return joinWords({head.first, QStringLiteral("and"), partner->first, head.last, head.suffix});
    }
    return headPart + QStringLiteral(" and ") + joinWords({partner->title, partner->first, partner->last, partner->suffix});
}

QString casualNames(const Person &head, const Person *partner)
{
    // Titles and suffixes are left out here. A single head and a head with the placeholder share
    // this branch and differ in the ending " and Guest".
    if (!partner || partner->guestOf)
        return joinWords({casualFirst(head), head.last}) + (partner ? QStringLiteral(" and Guest") : QString());
    if (partner->last.trimmed() == head.last.trimmed())
        return joinWords({casualFirst(head), QStringLiteral("and"), casualFirst(*partner), head.last});
    return joinWords({casualFirst(head), head.last}) + QStringLiteral(" and ") + joinWords({casualFirst(*partner), partner->last});
}

// Puts the last name first so that lists sort by it, as in "Goldstein, David and Sharon". The
// suffix goes with the last name: "Cohen Jr., Robert". Children and the placeholder do not appear.
QString lookUpName(const Person &head, const Person *partner)
{
    QString name = joinWords({head.last, head.suffix}) + QStringLiteral(", ") + head.first.trimmed();
    if (partner && !partner->guestOf)
        name += QStringLiteral(" and ") + partner->first.trimmed();
    return name;
}

// Street, then "City, ST  Postal", then the country.
QString addressBlock(const Household &h)
{
    QStringList lines;
    if (!h.address.trimmed().isEmpty())
        lines << h.address.trimmed();
    QString cityLine;
    if (!h.city.trimmed().isEmpty())
        cityLine = h.city.trimmed() + QStringLiteral(", ");
    // With city, state and postal code all missing only the two blanks are left, trimming removes
    // them, and the line is dropped instead of standing empty.
    cityLine = (cityLine + h.state.trimmed() + QStringLiteral("  ") + h.postal.trimmed()).trimmed();
    if (!cityLine.isEmpty())
        lines << cityLine;
    if (!h.country.trimmed().isEmpty())
        lines << h.country.trimmed();
    return lines.join(crlf);
}

// The merge rows' address: nothing at all when any of the four parts has no value.
QString mergeAddress(const Household &h)
{
    // The test is for null and not for empty text. "Livingston,  NJ  07039" has all its parts, but
    // a London address has a null state, so only "United Kingdom" remains of it. The country is
    // added on its own, with a line break only when something stands before it.
    QString result;
    if (!h.address.isNull() && !h.city.isNull() && !h.state.isNull() && !h.postal.isNull())
        result = h.address + crlf + h.city + QStringLiteral(",  ") + h.state + QStringLiteral("  ") + h.postal;
    if (!h.country.trimmed().isEmpty())
        result += (result.isEmpty() ? QString() : crlf) + h.country.trimmed();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Events.

struct EventDef
{
    const char *name;
    // A value of Kind, which is also the EventTypeID of the event's row.
    int kind;
    QDate date;
    QTime start, end;
    // The number of people invited, not of households. planEvents fills the event to this number
    // and may cut the last household short to hit it.
    int invitees;
    std::vector<int> honorees; // people of the user's household (children)
    int venue;                 // index into venues; -1: the family's home
    bool big;                  // menu choices, seating, hotel rooms
    bool gifts;
    int copy = 0;              // 0 the calendar's own event; from 1 a copy of a larger data set
};

// The event's name: a copy carries its number, "Ethan's Bar Mitzvah (2)".
QString eventName(const EventDef &def)
{
    // The calendar's own event has copy 0 and no number. The first copy has copy 1 and gets "(2)",
    // so the names stay different in a larger data set.
    return def.copy == 0 ? u8(def.name) : u8(def.name) + QStringLiteral(" (%1)").arg(def.copy + 1);
}

struct Venue { const char *name; const char *street; const char *city; const char *state; const char *postal; };
// EventDef::venue is a position in this table, so a new venue belongs at the end. The first one
// also supplies the delivery street for quotes of events held at home.
const Venue venues[] = {
    {"Crystal Terrace", "305 West Northfield Road", "Livingston", "NJ", "07039"},
    {"Congregation Beth Shalom", "220 Mount Pleasant Avenue", "Livingston", "NJ", "07039"},
    {"The Grand Willow", "111 Prospect Avenue", "West Orange", "NJ", "07052"},
    {"Rosewood Manor", "600 Eagle Rock Avenue", "Roseland", "NJ", "07068"},
    {"Oakwood Country Club", "40 Fairmount Avenue", "Chatham", "NJ", "07928"}};

// Positions in the user's household: 0 David, 1 Sharon, 2 Rachel, 3 Sarah, 4 Joshua, 5 Ethan,
// 6 Maya, 7 Jacob, 8 Noah, 9 Leah.
std::vector<EventDef> eventDefinitions()
{
    // The 20 events invite 15,000 people together. planEvents throws unless both totals agree with
    // eventCount and invitationCount, so changing one number here needs a balancing change. The
    // names count too: "Kiddush", "Brunch", "Friday" and "Anniversary" in them influence who is
    // invited.
    auto d = [](int y, int m, int day) { return QDate(y, m, day); };
    auto t = [](int h, int m) { return QTime(h, m); };
    return {
        {"Josh's High School Graduation Party", Graduation, d(2025, 6, 22), t(13, 0), t(17, 0), 700, {4}, 4, false, true},
        {"Rachel and Daniel's Engagement Party", Engagement, d(2025, 7, 13), t(18, 0), t(22, 0), 700, {2}, 3, true, true},
        {"Ethan's Friday Night Dinner", OtherEvent, d(2025, 9, 19), t(19, 0), t(22, 0), 180, {}, -1, false, false},
        {"Ethan's Bar Mitzvah", BarMitzvah, d(2025, 9, 20), t(19, 0), t(23, 30), 1500, {5}, 0, true, true},
        {"Ethan's Sunday Brunch", OtherEvent, d(2025, 9, 21), t(10, 30), t(13, 0), 450, {}, -1, false, false},
        {"Hanukkah Party 2025", OtherEvent, d(2025, 12, 20), t(18, 30), t(22, 0), 500, {}, -1, false, false},
        {"Maya's Bat Mitzvah", BatMitzvah, d(2026, 3, 14), t(19, 0), t(23, 30), 1450, {6}, 2, true, true},
        {"Maya's Kiddush Luncheon", OtherEvent, d(2026, 3, 14), t(12, 30), t(14, 30), 600, {}, 1, false, false},
        {"Passover Seder 2026", OtherEvent, d(2026, 4, 1), t(19, 30), t(23, 0), 60, {}, -1, false, false},
        {"Sarah's College Graduation", Graduation, d(2026, 5, 17), t(12, 0), t(16, 0), 500, {3}, 4, false, true},
        {"Rachel and Daniel's Rehearsal Dinner", OtherEvent, d(2026, 9, 5), t(20, 30), t(23, 0), 120, {}, 3, false, false},
        {"Rachel and Daniel's Wedding", Wedding, d(2026, 9, 6), t(17, 30), t(23, 30), 2100, {2}, 0, true, true},
        {"Baby Naming for Ava", BabyNaming, d(2027, 4, 11), t(11, 0), t(14, 0), 500, {}, 1, false, true},
        {"Mom and Dad's 30th Anniversary Party", OtherEvent, d(2027, 6, 13), t(18, 0), t(22, 0), 540, {}, 3, true, false},
        {"Grandma Ruth's 90th Birthday", OtherEvent, d(2027, 8, 22), t(13, 0), t(16, 0), 150, {}, -1, false, true},
        {"Jacob's Bar Mitzvah", BarMitzvah, d(2027, 11, 13), t(19, 0), t(23, 30), 1450, {7}, 2, true, true},
        {"Jacob's Sunday Brunch", OtherEvent, d(2027, 11, 14), t(10, 30), t(13, 0), 450, {}, -1, false, false},
        {"Noah and Leah's Friday Night Dinner", OtherEvent, d(2028, 3, 24), t(19, 0), t(22, 0), 200, {}, -1, false, false},
        {"Noah and Leah's B'nai Mitzvah", BnaiMitzvah, d(2028, 3, 25), t(19, 0), t(23, 30), 1650, {8, 9}, 0, true, true},
        {"Goldstein Family Reunion 2028", OtherEvent, d(2028, 7, 9), t(12, 0), t(18, 0), 1200, {}, 4, false, false}};
}

const char *const themes[] = {"Broadway Lights", "Under the Sea", "New York City Nights", "Soccer All-Stars",
                              "Hollywood Glam", "Around the World", "Garden Romance", "Vintage Jazz Club"};
const char *const colorSets[] = {"Navy and Gold", "Blush and Silver", "Emerald and Ivory", "Purple and Silver",
                                 "Teal and Coral", "Black and White", "Royal Blue and Silver"};
const char *const adultMenu[] = {"Chicken Marsala", "Braised Short Ribs", "Grilled Salmon", "Vegetable Wellington",
                                 "Herb-Crusted Chicken", "Prime Rib", "Sea Bass with Lemon", "Wild Mushroom Risotto"};
const char *const rsvpNotes[] = {"Regrets - out of the country", "Will arrive after the service", "Vegetarian meal, please",
                                 "Allergic to nuts", "Needs a high chair", "Coming from Florida", "Kosher meal (double wrapped)",
                                 "Leaving early for a flight"};
const char *const giftItems[] = {"Kiddush cup", "Tallit", "Picture frame", "Silver candlesticks", "Challah board",
                                 "Book: Jewish Wisdom", "Gift card", "Israel bonds", "Watch", "Headphones",
                                 "Seder plate", "Tzedakah box", "Mezuzah", "Luggage set", "Crystal vase"};
const char *const giftNotes[] = {"Check mailed separately", "Gift card inside the card", "Delivered to the house",
                                 "From the whole family", "Donation made in their honour"};
const char *const airports[] = {"Newark Liberty International Airport (EWR)", "LaGuardia Airport (LGA)",
                                "John F. Kennedy International Airport (JFK)"};
const char *const hotels[] = {"Westminster Hotel, Livingston", "Hilton Short Hills", "Courtyard West Orange",
                              "Residence Inn Roseland", "Hampton Inn Parsippany"};
const char *const roomTypes[] = {"King", "Two Queens", "Suite", "Double", "King with sofa bed"};
const char *const accNotes[] = {"Room block rate", "Late check-out requested", "Crib in the room",
                                "Adjoining rooms", "Paid by the family"};

// ---------------------------------------------------------------------------------------------
// Businesses.

struct BusinessCategory
{
    const char *name;
    // The number of businesses for a scale of 1; writeBusinesses multiplies it by the scale.
    int count;
    std::vector<const char *> templates; // {L} last name, {F} first name, {A} adjective, {C} town, {N} noun, {S} synagogue
    std::vector<const char *> jobTitles;
    std::vector<const char *> extras;    // expense items a budget of this trade grows
};

std::vector<BusinessCategory> businessCategories()
{
    // The position of an entry is the trade's number. tradeOf, relatedTrade in writeBusinesses and
    // the lists in m_vendorsByTrade rely on it, and 15, the last entry, is the fallback. An entry
    // inserted in the middle would shift the meaning of all of them.
    return {
        {"Reception Sites", 26, {"The {A} Manor", "{A} Terrace", "{C} Country Club", "The {L} Estate", "{A} Ballroom", "{A} Gardens", "The Loft at {C}"},
         {"Banquet Manager", "Sales Director", "Owner"},
         {"Ceremony room", "Overtime hour", "Valet parking", "Cleanup fee", "Dance floor", "Bridal suite", "Event insurance", "Room setup"}},
        {"Caterers", 34, {"{L}'s Kosher Catering", "{A} Table Caterers", "{F}'s Kitchen", "{C} Glatt Kosher Caterers", "Simcha {N} Catering", "{L} & Sons Caterers"},
         {"Owner", "Event Coordinator", "Chef", "Sales Manager"},
         {"Dessert table", "Late-night snacks", "Chef's table", "Wine service", "Kids' buffet", "Sushi station", "Carving station",
          "Waitstaff", "Bartenders", "Linens", "Mashgiach fee", "Coffee and tea service"}},
        {"Music and Entertainment", 28, {"DJ {F}", "{A} Sound Entertainment", "The {A} Band", "{L} Music Productions", "Simcha {N} Entertainment", "{A} Beats DJs"},
         {"Owner", "Booking Agent", "Band Leader"},
         {"Extra hour", "MC services", "Ceremony music", "Photo booth", "Giveaways", "Video screens", "Karaoke", "Cocktail hour musician"}},
        {"Photographers", 28, {"{F} {L} Photography", "{A} Light Studios", "{L} Photo", "Studio {F}", "{A} Lens Photography"},
         {"Photographer", "Studio Manager", "Owner"},
         {"Second shooter", "Engagement session", "Extra hour", "Digital files", "Prints package", "Canvas print", "Parent album"}},
        {"Videographers", 16, {"{F} {L} Films", "{A} Motion Video", "{L} Cinema", "Reel {A} Productions"},
         {"Videographer", "Editor", "Owner"},
         {"Highlight film", "Drone footage", "Extra camera", "Raw footage", "Same-day edit", "Extra hour"}},
        {"Florists", 22, {"{F}'s Flowers", "{A} Petals", "{C} Florist", "The {A} Stem", "{L} Floral Design"},
         {"Floral Designer", "Owner"},
         {"Chuppah flowers", "Bouquets", "Table runners", "Petals", "Delivery and setup", "Vase rental", "Candles"}},
        {"Stationers", 16, {"{A} Paper Co.", "{F}'s Invitations", "Ink & {N} Stationery", "{L} Calligraphy"},
         {"Designer", "Owner", "Calligrapher"},
         {"Calligraphy", "Programs", "Menus", "Table numbers", "Envelope liners", "Design fee", "Proofs"}},
        {"Decorators and Rentals", 18, {"{A} Event Design", "{L} Party Rentals", "{C} Tent & Table", "{A} Balloon Art", "Lights by {F}"},
         {"Designer", "Rental Manager", "Owner"},
         {"Chair covers", "Centerpiece rental", "Uplighting", "Backdrop", "Lounge furniture", "Tent rental", "Tables and chairs", "Signage"}},
        {"Clothing", 14, {"{L}'s Menswear", "{A} Bridal", "{F}'s Boutique", "{C} Tuxedo", "{L} Formal Wear"},
         {"Stylist", "Tailor", "Owner"},
         {"Alterations", "Shoes", "Accessories", "Dry cleaning", "Tie and pocket square"}},
        {"Favors and Gifts", 14, {"{A} Favors", "Kippot by {F}", "{L} Gifts", "The {A} Favor Shop", "Simcha {N} Gifts"},
         {"Owner", "Sales"},
         {"Personalized socks", "Candy bar", "Gift bags", "Sunglasses", "Custom hats", "Packaging"}},
        {"Clergy and Tutors", 10, {"Rabbi {F} {L}", "Cantor {F} {L}", "{F} {L}, Bar and Bat Mitzvah Tutor", "Temple {S}", "Congregation {S}"},
         {"Rabbi", "Cantor", "Tutor", "Executive Director"},
         {"Cantor fee", "Rabbi's honorarium", "Extra lessons", "Torah reading practice", "Donation to the synagogue", "Building fund"}},
        {"Hair and Make-up", 14, {"{F}'s Salon", "{A} Beauty Studio", "Glam by {F}", "{L} Hair Design"},
         {"Stylist", "Make-up Artist", "Owner"},
         {"Trial run", "Travel fee", "Lashes", "Touch-up kit", "Extra stylist"}},
        {"Hotels and Transportation", 16, {"{C} {A} Hotel", "The {A} Inn at {C}", "{L} Limousine", "{A} Coach Lines", "{C} Suites"},
         {"Group Sales", "Dispatcher", "Owner"},
         {"Shuttle bus", "Limousine", "Airport pickup", "Room block deposit", "Parking"}},
        {"Bakeries", 14, {"{L}'s Bakery", "{A} Cakes", "{F}'s Sweet Shop", "{C} Kosher Bakery", "Bagels & {N}"},
         {"Baker", "Owner"},
         {"Cake tasting", "Cupcakes", "Cookie platter", "Cake stand rental", "Challah"}},
        {"Jewelers", 8, {"{L} Jewelers", "{A} Diamonds", "{F} {L} Fine Jewelry"},
         {"Jeweler", "Owner"},
         {"Engraving", "Ring sizing", "Insurance appraisal", "Ring box"}},
        {"Other Services", 22, {"{A} Event Planning", "{L} Security Services", "{C} Party Supply", "{F}'s Babysitting", "{A} Printing & Copy", "{L} Event Insurance"},
         {"Owner", "Manager", "Coordinator"},
         {"Tips for staff", "Babysitter", "Security guard", "Emergency kit", "Miscellaneous supplies", "Donation in honor"}}};
}

// Which trade serves an expense category of a given name (by the words it holds).
int tradeOf(const QString &expenseType)
{
    // The first rule whose word occurs in the name decides, whatever the case of the letters.
    // "Food and Cake" is given to the caterers (1), since "Food" stands before "Cake" (13). A name
    // that fits no rule goes to trade 15.
    struct Rule { const char *word; int trade; };
    static const Rule rules[] = {
        {"Caterer", 1}, {"Food", 1}, {"Cake", 13}, {"Site", 0}, {"Venue", 0}, {"Location", 0}, {"DJ", 2}, {"Band", 2},
        {"Music", 2}, {"Entertainment", 2}, {"Videographer", 4}, {"Photographer", 3}, {"Florist", 5}, {"Flowers", 5},
        {"Invitation", 6}, {"Stationery", 6}, {"Announcement", 6}, {"Decoration", 7}, {"Rentals", 7}, {"Clothing", 8},
        {"Attire", 8}, {"Favors", 9}, {"Kippot", 9}, {"Tutor", 10}, {"Synagogue", 10}, {"Officiant", 10}, {"Hair", 11},
        {"Hotel", 12}, {"Transportation", 12}, {"Rings", 14}};
    for (const Rule &r : rules)
        if (expenseType.contains(QLatin1String(r.word), Qt::CaseInsensitive))
            return r.trade;
    return 15;
}

const char *const adjectives[] = {"Golden", "Silver", "Royal", "Grand", "Crystal", "Elegant", "Majestic", "Classic",
                                  "Bright", "Starlight", "Willow", "Rosewood", "Harmony", "Blue Sky", "Evergreen",
                                  "Magnolia", "Oakwood", "Sapphire", "Ivory", "Emerald"};
const char *const nouns[] = {"Moments", "Celebrations", "Traditions", "Joy", "Events", "Memories"};
const char *const synagogues[] = {"Beth Shalom", "B'nai Israel", "Adath Israel", "Beth El", "Shaarey Tefilo",
                                  "Ohev Shalom", "Sons of Israel", "Agudath Achim", "Beth Torah", "Rodeph Sholom"};
// The 18 names from which quotes get lines of their own. planBudgets asks for at most half of them
// per quote, because writeBudgets has to pass over the names that the quote already holds.
const char *const padItems[] = {"Consultation", "Weekend surcharge", "Fuel surcharge", "Administrative fee",
                                "Equipment fee", "Holiday surcharge", "Custom design", "Premium upgrade",
                                "Additional staff", "Travel fee", "Setup fee", "Service charge", "Rush fee",
                                "Overtime", "Delivery fee", "Breakdown fee", "Permit fee", "Sample kit"};
// Added to the extras of each trade. planBudgets leaves out those that the category already has,
// so a name does not appear twice in one pool.
const char *const generalExtras[] = {"Delivery fee", "Setup fee", "Service charge", "Travel fee", "Cleanup fee", "Deposit insurance"};
const char *const cancellationPolicies[] = {
    "Deposit is non-refundable. Cancellation within 90 days of the event: 50% of the balance is due.",
    "Full refund up to 180 days before the event, less a $250 processing fee.",
    "Deposits apply to a new date within 12 months; no refunds.",
    "Cancellation must be in writing. Payments made are kept as liquidated damages."};
const char *const quoteNotes[] = {"Price held until the end of the month", "Includes kosher supervision",
                                  "Tasting scheduled", "Quote revised after the site visit", "Recommended by the Kleins",
                                  "Sunday pricing applies"};

const char *const personalTasks[] = {"Renew passports", "Order holiday cards", "Update the address book",
                                     "Book the summer camp visit", "Call Grandma Ruth's doctor", "Plan the trip to Israel",
                                     "Return the rented tables", "Send the donation receipts to the accountant",
                                     "Schedule the family photo", "Pick up the dry cleaning", "Buy the Hanukkah candles",
                                     "Clean out the garage"};

// Roles and honours of each kind of event, with how many guests of one event hold each and the
// chance that an event gives it at all.
enum class Holder { Adult, Young, Child };
struct RoleDef
{
    const char *name;
    // The number of guests the role is meant for. Fewer hold it when no suitable guest without a
    // role is found.
    int holders;
    Holder who;
    bool family; // mostly given to relatives
    // Rows without a fifth value keep 1.0. writeRoles multiplies this by 0.5 for events more than
    // a year ahead, so even such a role can be left open there.
    double chance = 1.0;
};
// A list of roles shared by several kinds of event. Each kind gets its own rows: the twelve roles
// of the three mitzvah kinds become 36 rows in EventTypeRoles.
struct KindRoles
{
    std::vector<int> kinds;
    std::vector<RoleDef> roles;
};
std::vector<KindRoles> rolesByKind()
{
    return {
        {{BarMitzvah, BatMitzvah, BnaiMitzvah},
         {{"Opening the Ark", 2, Holder::Adult, true},
          {"Passing Down the Torah", 4, Holder::Adult, true},
          {"Hagbah (Lifting the Torah)", 1, Holder::Adult, false},
          {"Gelilah (Dressing the Torah)", 1, Holder::Young, false},
          {"Tallit Presentation", 2, Holder::Adult, true},
          {"Prayer for Our Country", 1, Holder::Adult, false},
          {"Prayer for the State of Israel", 1, Holder::Adult, false},
          {"Hamotzi", 1, Holder::Young, true},
          {"Kiddush", 1, Holder::Adult, true},
          {"Toast", 2, Holder::Adult, true},
          {"Usher", 4, Holder::Young, false},
          {"Guest Book", 2, Holder::Child, true}}},
        {{Wedding},
         {{"Maid of Honor", 1, Holder::Young, true},
          {"Best Man", 1, Holder::Young, false},
          {"Bridesmaid", 6, Holder::Young, false},
          {"Groomsman", 6, Holder::Young, false},
          {"Flower Girl", 1, Holder::Child, true},
          {"Ring Bearer", 1, Holder::Child, true},
          {"Chuppah Pole Holder", 4, Holder::Adult, true},
          {"Ketubah Witness", 2, Holder::Adult, false},
          {"Sheva Brachot", 7, Holder::Adult, true},
          {"Reading", 2, Holder::Adult, false},
          {"Usher", 4, Holder::Young, false},
          {"Toast", 2, Holder::Adult, true},
          {"Hamotzi", 1, Holder::Adult, true}}},
        {{BabyNaming},
         {{"Godmother (Kvatterin)", 1, Holder::Adult, true},
          {"Godfather (Kvatter)", 1, Holder::Adult, true},
          {"Blessing", 2, Holder::Adult, true},
          {"Reading", 2, Holder::Adult, false},
          {"Hamotzi", 1, Holder::Adult, true}}},
        {{Engagement},
         {{"Toast", 3, Holder::Adult, true},
          {"Welcome", 1, Holder::Adult, true},
          {"Hamotzi", 1, Holder::Adult, true}}},
        {{Graduation},
         {{"Toast", 3, Holder::Adult, true},
          {"Slide Show", 1, Holder::Young, false},
          {"Hamotzi", 1, Holder::Adult, true}}},
        {{OtherEvent},
         {{"Hamotzi", 1, Holder::Adult, true, 0.8},
          {"Kiddush", 1, Holder::Adult, true, 0.5},
          {"Shabbat Candles", 1, Holder::Adult, true, 0.3},
          {"Toast", 2, Holder::Adult, true, 0.6},
          {"Greeter", 2, Holder::Young, false, 0.4},
          {"Four Questions", 1, Holder::Child, true, 0.1}}}};
}

// ---------------------------------------------------------------------------------------------

// One INSERT text per table, written once and run for every row with the row's values bound.
class Insert
{
public:
    // Builds a text such as "INSERT INTO Menu (PartyID, MenuItem, DefaultSelection) VALUES (?, ?,
    // ?)". The names go in as they stand, so a column named like an SQL keyword has to come with
    // its brackets, as [Primary] does.
    Insert(Connection &connection, const char *table, std::initializer_list<const char *> columns) : m_connection(connection)
    {
        QStringList names, marks;
        for (const char *column : columns) {
            names << QLatin1String(column);
            marks << QStringLiteral("?");
        }
        m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(QLatin1String(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    // The values must be in the order of the constructor's columns and as many as these. The new
    // row's id is returned, which is how parent rows hand their key to the rows below them.
    qint64 operator()(const QVariantList &values)
    {
        m_connection.execute(m_sql, values);
        return m_connection.lastInsertId();
    }

private:
    // Only a reference is held, so an Insert must not outlive the connection.
    Connection &m_connection;
    QString m_sql;
};

struct Invitation
{
    // The household's position in m_households, not its database id.
    int household = 0;
    std::vector<int> members; // positions in the household, head first
    // Runs parallel to members: attending[k] belongs to members[k].
    std::vector<bool> attending;
    bool answered = false;
    // Set when writeEvents has inserted the PartyDetails row. Hotel rooms, envelope texts and
    // label texts refer to the invitation by it.
    qint64 partyGroupId = 0;
};

struct EventState
{
    EventDef def;
    qint64 id = 0;
    // Stays empty for events without menu choices, and the code that assigns meals tests for that.
    std::vector<qint64> menuIds; // [0] "Undecided", last the kids' meal
    std::vector<Invitation> invitations;
};

struct DefItem { QString item, description, paidBy; int qty; bool tax, tip; };

struct Worksheet
{
    int type = 0; // 0 budget, 1 actual costs, 2 quote
    qint64 business = 0;
    bool selected = false;
    double taxRate = 0, tipRate = 0;
    std::vector<DefItem> items;
    // prices and purchased run parallel to items, so whoever adds an item adds to all three.
    std::vector<Money> prices;
    std::vector<bool> purchased;
};

struct Category
{
    // The event's position in m_events, which also finds its sum in the budgets list of
    // writeBudgets.
    int event = 0;
    QString name;
    bool vendorRequired = false;
    double percent = 0;
    int trade = 15;
    std::vector<DefItem> defaults;
    std::vector<QString> extraPool;
    // Tells how many entries from the front of extraPool are used. Lowering it drops extras
    // without touching the shuffled pool.
    int extras = 0;
    std::vector<qint64> vendors;
    // Tells how many lines of its own each vendor's quote gets beyond the items shared by all
    // worksheets of the category.
    std::vector<int> padding; // per vendor
    // One budget worksheet, plus either a quote for each vendor or the single worksheet of actual
    // costs. With 3 vendors, 6 default items and 4 extras that makes 4 worksheets of 10 items, so
    // 40 rows before any padding.
    int worksheets() const { return 1 + (vendorRequired ? static_cast<int>(vendors.size()) : 1); }
    int items() const { return static_cast<int>(defaults.size()) + extras; }
};

// Draws the data in memory and writes it table by table. The planning methods fill m_households
// and m_events, the writing methods store the new ids in the same objects, and later methods read
// them from there. Both sides draw from m_rng, so the order of the calls is part of the result.
class Generator
{
public:
    Generator(Connection &connection, int scale) : m_c(connection), m_rng(seed), m_scale(scale) {}

    // The order follows the keys. Events need the ids of people, budgets need events and the
    // vendors by trade, and mailings need the partyGroupId that writeEvents sets. Roles update
    // rows of Invitees, so these must exist by then. Swapping two steps would also change the
    // numbers each of them draws.
    void run()
    {
        readCatalogue();
        planHouseholds();
        writeHouseholds();
        writeBusinesses();
        planEvents();
        writeEvents();
        writeFamilyAndFriends();
        writeBudgets();
        writeTasks();
        writeMailing();
        writeRoles();
    }

private:
    // --- catalogue ----------------------------------------------------------------------------

    void readCatalogue()
    {
        // Sorted by id, because the position of a category decides which draw selects it; an order
        // left to the database would not be dependable.
        const Recordset cats = m_c.query(QStringLiteral(
            "SELECT Value FROM Picklists WHERE ListType = ? ORDER BY PicklistID"), {QStringLiteral("Category")});
        for (const QVariantList &row : cats.rows()) {
            const QString value = row.at(0).toString();
            m_categories.push_back(value);
            static const struct { const char *name; int weight; } weights[] = {
                {"Family", 10}, {"Friends", 14}, {"Mom's Side", 10}, {"Dad's Side", 10}, {"Neighbors", 6},
                {"Co-workers", 6}, {"Business", 3}, {"Synagogue", 8}, {"School", 6}, {"Camp", 4},
                {"Children's Friends", 12}, {"Parents' Friends", 8}};
            // A category that is not in the table of weights still takes part, with a weight of 5.
            int w = 5;
            for (const auto &entry : weights)
                if (value == QLatin1String(entry.name))
                    w = entry.weight;
            m_categoryWeights.push_back(w);
        }
        // makeHousehold and category both take an element of m_categories, so an empty list has to
        // stop the run here.
        if (m_categories.empty())
            throw DbError(DbError::Kind::General, QStringLiteral("the database has no household categories"));
    }

    // Returns the wanted category if the database has it and the first one otherwise, so the two
    // fixed households get a category that exists.
    QString category(const char *preferred)
    {
        for (const QString &c : m_categories)
            if (c == QLatin1String(preferred))
                return c;
        return m_categories.front();
    }

    // The three categories that count as relatives, both for the chance of an invitation and for
    // the roles given mostly to family.
    bool isFamilyCategory(const QString &c) const
    {
        return c == QLatin1String("Family") || c == QLatin1String("Mom's Side") || c == QLatin1String("Dad's Side");
    }

    // --- people -------------------------------------------------------------------------------

    QString firstName(bool male, int birthYear, bool hebrew)
    {
        // The Hebrew pools are not divided by age, so the birth year plays no part for them.
        if (hebrew)
            return male ? m_rng.pick(hebrewMale) : m_rng.pick(hebrewFemale);
        if (birthYear >= 1985)
            return male ? m_rng.pick(maleYounger) : m_rng.pick(femaleYounger);
        return male ? m_rng.pick(maleOlder) : m_rng.pick(femaleOlder);
    }

    // From 78 on, a person is known by a grandparent's name in 15 of 100 cases. Otherwise a name
    // in the nickname table is shortened in 45 of 100, and what remains keeps the first name.
    QString casualFor(const QString &first, int age, bool male)
    {
        if (age >= 78 && m_rng.chance(0.15)) {
            static const char *const grandMale[] = {"Zayde", "Papa", "Grandpa", "Poppy"};
            static const char *const grandFemale[] = {"Bubbie", "Nana", "Grandma", "Savta"};
            return male ? m_rng.pick(grandMale) : m_rng.pick(grandFemale);
        }
        for (const Nickname &n : nicknames)
            if (first == QLatin1String(n.name) && m_rng.chance(0.45))
                return u8(n.casual);
        return first;
    }

    // Builds the traditional form of own name, "son of" or "daughter of", and the father's name;
    // the father's name therefore comes from the men's pool in both cases.
    QString hebrewNameFor(bool male)
    {
        const QString own = male ? m_rng.pick(hebrewMale) : m_rng.pick(hebrewFemale);
        return own + (male ? u8(" בן ") : u8(" בת ")) + m_rng.pick(hebrewMale);
    }

    // Keeps the letters a to z alone. A name in Hebrew letters leaves nothing, and makePerson
    // relies on that to give such people no e-mail address.
    static QString asciiSlug(const QString &s)
    {
        QString out;
        for (QChar ch : s.toLower())
            if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
                out += ch;
        return out;
    }

    // Going back the full years and then 1 to 364 days more gives a person who has exactly this
    // age on the reference date, with the last birthday behind them and the next one still to
    // come.
    QDate birthdayFor(int age)
    {
        return BenchData::referenceDate.addYears(-age).addDays(-m_rng.range(1, 364));
    }

    Person makePerson(int type, bool male, int age, const QString &last, bool hebrew, Region region)
    {
        Person p;
        p.type = type;
        // Three in a hundred people have no gender on file. The null text becomes NULL when the
        // person is written.
        p.gender = m_rng.chance(0.03) ? QString() : (male ? QStringLiteral("M") : QStringLiteral("F"));
        // The birth year is worked out from the age, not from the birthday, because the birthday
        // may be missing and is drawn later.
        const int birthYear = BenchData::referenceDate.year() - age;
        p.first = firstName(male, birthYear, hebrew);
        p.last = last;
        p.casual = hebrew ? p.first : casualFor(p.first, age, male);
        const bool adult = type != 2;
        if (m_rng.chance(adult ? 0.75 : 0.9))
            p.birthday = birthdayFor(age);
        if (m_rng.chance(adult ? 0.45 : 0.5))
            p.hebrewName = hebrewNameFor(male);
        // Children under 16 get neither phone numbers nor e-mail addresses.
        if (adult || age >= 16) {
            if (m_rng.chance(0.65))
                p.mobile = m_rng.digits(region == Local || region == UnitedStates || region == Canada ? "(###) ###-####"
                                        : region == Israel ? "+972 5#-###-####" : "+44 7### ######");
            if (adult && m_rng.chance(0.25))
                p.workPhone = m_rng.digits("(212) ###-####");
            const QString slug = asciiSlug(p.first) + QLatin1Char('.') + asciiSlug(p.last);
            // With both names in Hebrew letters the slug is just the dot, one character long, and
            // the test keeps an address such as ".42@..." from being made. It comes before the
            // draw, so these people do not use up a number for it.
            if (slug.size() > 3 && m_rng.chance(0.6)) {
                p.email = slug + QString::number(m_rng.below(100)) + QLatin1Char('@');
                p.email += region == Israel ? QStringLiteral("walla.co.il")
                           : region == UnitedKingdom ? QStringLiteral("btinternet.com")
                           : region == Canada ? QStringLiteral("rogers.com") : m_rng.pick(mailDomains);
            }
            if (adult && slug.size() > 3 && m_rng.chance(0.2))
                p.workEmail = slug + QLatin1Char('@') + m_rng.pick(workDomains);
        }
        return p;
    }

    QString titleFor(bool male, bool marriedSameName)
    {
        // One draw decides by rising limits, so each share is the distance to the limit before.
        // For men that is 88 percent "Mr.", 8 percent "Dr.", 2 percent "Rabbi" and 2 percent
        // without a title. The other two lists differ mainly in their shares of "Mrs." and "Ms.".
        const double r = m_rng.unit();
        if (male)
            return r < 0.88 ? QStringLiteral("Mr.") : r < 0.96 ? QStringLiteral("Dr.") : r < 0.98 ? QStringLiteral("Rabbi") : QStringLiteral("");
        if (marriedSameName)
            return r < 0.80 ? QStringLiteral("Mrs.") : r < 0.87 ? QStringLiteral("Dr.") : r < 0.97 ? QStringLiteral("Ms.")
                   : r < 0.98 ? QStringLiteral("Rabbi") : QStringLiteral("");
        return r < 0.70 ? QStringLiteral("Ms.") : r < 0.80 ? QStringLiteral("Dr.") : r < 0.98 ? QStringLiteral("Mrs.") : QStringLiteral("");
    }

    void setPlace(Household &h)
    {
        // The limits mean 70 percent local, 22 percent elsewhere in the United States, 3 percent
        // each in Canada and Israel, and 2 percent in the United Kingdom. Every region but Local
        // counts as out of town.
        const double r = m_rng.unit();
        h.region = r < 0.70 ? Local : r < 0.92 ? UnitedStates : r < 0.95 ? Canada : r < 0.98 ? Israel : UnitedKingdom;
        h.outOfTown = h.region != Local;
        const Place *place = nullptr;
        QString street;
        switch (h.region) {
        case Local:
            place = &localPlaces[m_rng.below(std::size(localPlaces))];
            // The number is drawn in a statement of its own, before the street name. C++ may
            // evaluate the operands of one + in either order, so a single expression could swap
            // the two draws between compilers.
            street = QString::number(m_rng.range(1, 399));
            street += QLatin1Char(' ') + m_rng.pick(streets);
            break;
        case UnitedStates:
            place = &usPlaces[m_rng.below(std::size(usPlaces))];
            street = QString::number(m_rng.range(1, 9999));
            street += QLatin1Char(' ') + m_rng.pick(streets);
            h.country = m_rng.chance(0.3) ? QStringLiteral("USA") : QString();
            break;
        case Canada:
            place = &canadaPlaces[m_rng.below(std::size(canadaPlaces))];
            street = QString::number(m_rng.range(1, 4999));
            street += QLatin1Char(' ') + m_rng.pick(canadaStreets);
            h.country = QStringLiteral("Canada");
            break;
        case Israel:
            place = &israelPlaces[m_rng.below(std::size(israelPlaces))];
            street = m_rng.pick(israelStreets);
            street += QLatin1Char(' ') + QString::number(m_rng.range(1, 120));
            h.country = QStringLiteral("Israel");
            break;
        case UnitedKingdom:
            place = &ukPlaces[m_rng.below(std::size(ukPlaces))];
            street = QString::number(m_rng.range(1, 250));
            street += QLatin1Char(' ') + m_rng.pick(ukStreets);
            h.country = QStringLiteral("United Kingdom");
            break;
        }
        if (m_rng.chance(0.15))
            street += crlf + m_rng.pick(secondLines);
        // Two households in a hundred have no address. The street has been drawn by then all the
        // same, and the region stays, so such a household can still be out of town and have a
        // phone number from its place.
        if (m_rng.chance(0.02)) {
            // No address on file: every address column stays empty.
            h.country = QString();
        } else {
            h.address = street;
            h.city = u8(place->city);
            h.state = place->state ? u8(place->state) : QString();
            h.postal = u8(place->postal);
        }
        if (m_rng.chance(0.85))
            h.phone = m_rng.digits(place->phone);
    }

    void addChild(Household &h, int parentAge)
    {
        // A child is at least 22 years younger than the parent and at most 32 years old: a parent
        // of 50 has children up to 28. For a parent under 22 nothing is added, so callers cannot
        // count on a new child.
        const int oldest = std::min(parentAge - 22, 32);
        if (oldest < 0)
            return;
        const int age = m_rng.range(0, oldest);
        const bool male = m_rng.chance(0.5);
        // The household's language is not stored, so it is read from the first letter of the
        // head's first name.
        const bool hebrew = h.head().first.isEmpty() ? false : h.head().first.at(0).script() == QChar::Script_Hebrew;
        QString last = h.head().last;
        // A few children carry the partner's last name, provided that the partner is a real person
        // and not the placeholder.
        if (!hebrew && m_rng.chance(0.04))
            last = h.people.size() > 1 && h.people[1].type == 1 && !h.people[1].guestOf ? h.people[1].last : last;
        Person child = makePerson(2, male, age, last, hebrew, h.region);
        // An empty text, not a null one: the title column is bound without textValue, and "no
        // title" is to be stored as an empty string.
        child.title = QStringLiteral("");
        h.people.push_back(child);
    }

    Household makeHousehold()
    {
        Household h;
        h.category = m_categories[static_cast<std::size_t>(m_rng.weighted(m_categoryWeights))];
        // The place comes first, because the region decides whether the family can have Hebrew
        // names and which phone and mail patterns its members get.
        setPlace(h);
        const bool hebrew = h.region == Israel && m_rng.chance(0.35);

        // The weights add up to 100 and share their index with the two arrays of limits. A draw of
        // 40 passes 12 and 22, leaves 6, and stops at the third band, ages 45 to 54.
        static const std::vector<int> ageBandWeights = {12, 22, 24, 18, 13, 11};
        static const int bandLow[] = {25, 35, 45, 55, 65, 75};
        static const int bandHigh[] = {34, 44, 54, 64, 74, 94};
        const int band = m_rng.weighted(ageBandWeights);
        const int headAge = m_rng.range(bandLow[band], bandHigh[band]);
        h.ageOfHead = headAge;

        // One number decides the kind of household: below 0.86 a couple, from there to 0.94 a head
        // with an unnamed companion, and the remaining 6 percent a head alone.
        const double shape = m_rng.unit();
        const bool couple = shape < 0.86;
        const bool placeholder = !couple && shape < 0.94;
        const bool sameSex = couple && m_rng.chance(0.03);
        const bool headMale = couple ? (sameSex ? m_rng.chance(0.5) : m_rng.chance(0.88)) : m_rng.chance(0.45);
        const QString last = hebrew ? m_rng.pick(hebrewLast) : m_rng.pick(lastNames);

        Person head = makePerson(0, headMale, headAge, last, hebrew, h.region);
        h.people.push_back(head);
        // The children's ages are limited by the mother's age. It is the head's age unless the
        // partner is a woman, in which case hers replaces it below.
        int motherAge = headAge;
        if (couple) {
            const bool partnerMale = sameSex ? headMale : !headMale;
            const int partnerAge = std::max(22, headAge + m_rng.range(-6, 4));
            const bool sameName = hebrew || m_rng.chance(0.85);
            const QString partnerLast = sameName ? last : m_rng.pick(lastNames);
            Person partner = makePerson(1, partnerMale, partnerAge, partnerLast, hebrew, h.region);
            partner.title = hebrew ? QStringLiteral("") : titleFor(partnerMale, sameName);
            h.people.push_back(partner);
            // The head's title can be set only now, because it depends on whether the couple
            // shares a last name.
            h.people[0].title = hebrew ? QStringLiteral("") : titleFor(headMale, sameName);
            if (!partnerMale)
                motherAge = partnerAge;
            if (m_rng.chance(0.65)) {
                // Married at 22 to 36, never in the future.
                const int younger = std::min(headAge, partnerAge);
                // Takes the age of the younger one at the wedding. With a younger partner of 30 it
                // is drawn from 22 to 30; an age of 25 then means 5 years of marriage. The inner
                // std::max keeps the upper limit from falling below 22.
                const int atAge = m_rng.range(22, std::max(22, std::min(younger, 36)));
                const int years = std::max(0, younger - atAge);
                // The braces fix the order of the two draws, month before day, which parentheses
                // would leave open. Days stop at 28 so that the date exists in every month.
                h.anniversary = QDate{BenchData::referenceDate.year() - years, m_rng.range(1, 12), m_rng.range(1, 28)};
                // For a wedding in the reference year, or any date that still lies ahead, one year
                // back is enough to put it in the past.
                if (h.anniversary > BenchData::referenceDate)
                    h.anniversary = h.anniversary.addYears(-1);
            }
        } else {
            h.people[0].title = hebrew ? QStringLiteral("") : titleFor(headMale, false);
        }
        if (!hebrew && headMale && m_rng.chance(0.05))
            h.people[0].suffix = m_rng.pick(suffixes);
        // The placeholder's name is built from the head's title, names and suffix, so it has to
        // wait until all of them are set.
        if (placeholder)
            h.people.push_back(guestOfPlaceholder(h.people[0]));

        static const std::vector<int> young = {70, 25, 5};
        static const std::vector<int> thirties = {20, 30, 35, 12, 3};
        static const std::vector<int> middle = {15, 20, 35, 20, 8, 2};
        static const std::vector<int> older = {65, 20, 15};
        static const std::vector<int> elderly = {95, 5};
        // The index into the chosen weights is the number of children. A head of 35 uses thirties,
        // where two children have a weight of 35 out of 100.
        const std::vector<int> &kids = headAge < 30 ? young : headAge < 40 ? thirties : headAge < 55 ? middle : headAge < 65 ? older : elderly;
        const int children = m_rng.weighted(kids);
        for (int i = 0; i < children; ++i)
            addChild(h, motherAge);

        if (m_rng.chance(0.05))
            h.notes = m_rng.pick(householdNotes);
        return h;
    }

    static Person guestOfPlaceholder(const Person &head)
    {
        Person p;
        p.type = 1;
        p.guestOf = true;
        p.title = QStringLiteral("");
        // For a head called Mr. Robert Cohen Jr. the placeholder is "Guest Of Mr. Robert" with the
        // last name "Cohen Jr.". Trimming takes care of a missing title or suffix.
        p.first = (QStringLiteral("Guest Of ") + head.title.trimmed() + QLatin1Char(' ') + head.first.trimmed()).trimmed();
        p.last = (head.last.trimmed() + QLatin1Char(' ') + head.suffix.trimmed()).trimmed();
        p.suffix = QStringLiteral("");
        p.casual = QStringLiteral("Guest");
        return p;
    }

    Household myFamily()
    {
        Household h;
        h.myFamily = true;
        h.category = category("Family");
        h.region = Local;
        h.address = QStringLiteral("18 Hawthorne Lane");
        h.city = QStringLiteral("Livingston");
        h.state = QStringLiteral("NJ");
        h.postal = QStringLiteral("07039");
        h.phone = QStringLiteral("(973) 555-0142");
        h.anniversary = QDate(1997, 6, 15);
        h.ageOfHead = ageOn(QDate(1968, 4, 3), BenchData::referenceDate);
        auto person = [](int type, const char *title, const char *first, const char *casual, const char *gender,
                         QDate birthday, const char *hebrewName) {
            Person p;
            p.type = type;
            p.title = u8(title);
            p.first = u8(first);
            p.last = QStringLiteral("Goldstein");
            p.suffix = QStringLiteral("");
            p.casual = u8(casual);
            p.gender = u8(gender);
            p.birthday = birthday;
            p.hebrewName = u8(hebrewName);
            return p;
        };
        // The order of these ten people is fixed: eventDefinitions names the guests of honour by
        // their position here. A new member can only go to the end.
        h.people = {person(0, "Mr.", "David", "David", "M", QDate(1968, 4, 3), "דוד בן אברהם"),
                    person(1, "Mrs.", "Sharon", "Sharon", "F", QDate(1970, 8, 19), "שרה בת משה"),
                    person(2, "", "Rachel", "Rachel", "F", QDate(1999, 3, 14), "רחל בת דוד"),
                    person(2, "", "Sarah", "Sarah", "F", QDate(2004, 5, 2), "שרה בת דוד"),
                    person(2, "", "Joshua", "Josh", "M", QDate(2007, 6, 11), "יהושע בן דוד"),
                    person(2, "", "Ethan", "Ethan", "M", QDate(2012, 9, 2), "איתן בן דוד"),
                    person(2, "", "Maya", "Maya", "F", QDate(2014, 1, 10), "מאיה בת דוד"),
                    person(2, "", "Jacob", "Jake", "M", QDate(2014, 11, 8), "יעקב בן דוד"),
                    person(2, "", "Noah", "Noah", "M", QDate(2015, 3, 22), "נח בן דוד"),
                    person(2, "", "Leah", "Leah", "F", QDate(2015, 3, 22), "לאה בת דוד")};
        h.people[0].email = QStringLiteral("david.goldstein@gmail.com");
        h.people[0].mobile = QStringLiteral("(973) 555-0187");
        h.people[1].email = QStringLiteral("sharon.goldstein@gmail.com");
        h.people[1].mobile = QStringLiteral("(973) 555-0163");
        return h;
    }

    // The second fixed household. Like the first it is left out when planHouseholds trims or adds
    // children, and planEvents puts both at the front of every event.
    Household grandmaRuth()
    {
        Household h;
        h.category = category("Dad's Side");
        h.region = Local;
        h.address = QStringLiteral("7 Pleasant Valley Way") + crlf + QStringLiteral("Apt 2C");
        h.city = QStringLiteral("West Orange");
        h.state = QStringLiteral("NJ");
        h.postal = QStringLiteral("07052");
        h.phone = QStringLiteral("(973) 555-0119");
        h.ageOfHead = ageOn(QDate(1937, 8, 24), BenchData::referenceDate);
        Person p;
        p.title = QStringLiteral("Mrs.");
        p.first = QStringLiteral("Ruth");
        p.last = QStringLiteral("Goldstein");
        p.suffix = QStringLiteral("");
        p.casual = QStringLiteral("Bubbie");
        p.gender = QStringLiteral("F");
        p.birthday = QDate(1937, 8, 24);
        p.hebrewName = u8("רות בת יעקב");
        h.people.push_back(p);
        return h;
    }

    void planHouseholds()
    {
        const int households = householdCount * m_scale;
        const int people = personCount * m_scale;
        m_households.reserve(static_cast<std::size_t>(households));
        // These two have to stay at positions 0 and 1, which the loops below and planEvents treat
        // apart from the others.
        m_households.push_back(myFamily());
        m_households.push_back(grandmaRuth());
        while (static_cast<int>(m_households.size()) < households)
            m_households.push_back(makeHousehold());

        // Exactly the scale's real people: trim or add children.
        int total = 0;
        for (const Household &h : m_households)
            total += h.realCount();
        // Picks households at random, never the two fixed ones, and removes the last person if
        // that is a child. Other picks change nothing and are simply repeated, so heads and
        // partners are not lost.
        while (total > people) {
            Household &h = m_households[static_cast<std::size_t>(m_rng.range(2, households - 1))];
            if (h.people.back().type == 2) {
                h.people.pop_back();
                --total;
            }
        }
        // Adds children only where the head is from 30 to 59, which leaves room for the 22 years
        // addChild demands. The total grows by what was really added, so the loop ends at exactly
        // the wanted number.
        while (total < people) {
            Household &h = m_households[static_cast<std::size_t>(m_rng.range(2, households - 1))];
            if (h.ageOfHead >= 30 && h.ageOfHead < 60) {
                const std::size_t before = h.people.size();
                addChild(h, h.ageOfHead);
                total += static_cast<int>(h.people.size() - before);
            }
        }

        // A few names carry quotes: the elders known by a nickname.
        int quoted = 0;
        // Up to four women of 80 or more for each unit of the scale get a name such as Sylvia
        // "Bubbie". A null gender does not equal "F", so people without one are passed over, and
        // Hebrew names stay unmixed.
        for (std::size_t i = 2; i < m_households.size() && quoted < 4 * m_scale; ++i) {
            Person &head = m_households[i].people[0];
            if (m_households[i].ageOfHead >= 80 && head.gender == QLatin1String("F") && head.first.at(0).script() != QChar::Script_Hebrew) {
                head.first += QStringLiteral(" \"Bubbie\"");
                head.casual = QStringLiteral("\"Bubbie\"");
                ++quoted;
            }
        }
        // The placeholders copy the head's names, which may just have been given a nickname, so
        // they are built again from the final ones.
        for (Household &h : m_households)
            for (Person &p : h.people)
                if (p.guestOf)
                    p = guestOfPlaceholder(h.people[0]);
    }

    void writeHouseholds()
    {
        Insert group(m_c, "GroupIDs", {"MyFamily", "Category", "Address", "City", "State", "PostalCode", "Country", "OutOfTown",
                                       "HPhone", "Notes", "Anniversary", "Label", "LookUp"});
        Insert guest(m_c, "GuestNames", {"GroupID", "Type", "GuestOf", "GTitle", "GFName", "GLName", "GSuffix", "GCName", "Gender",
                                         "Birthday", "Age", "HebrewName", "WPhone", "PMPhone", "PersonalEMail", "BusinessEMail"});
        Insert birthday(m_c, "Birthdays", {"GuestID", "Birthday"});
        Insert anniversary(m_c, "Anniversaries", {"GroupID", "Anniversary"});
        for (Household &h : m_households) {
            // The stored label is the couple's formal name above the address. A household without
            // an address would end in a line break, which the trimming in the insert removes.
            const QString label = formalNames(h.head(), h.partner()) + crlf + addressBlock(h);
            h.id = group({h.myFamily, h.category, textValue(h.address), textValue(h.city), textValue(h.state), textValue(h.postal), textValue(h.country),
                          h.outOfTown, textValue(h.phone), textValue(h.notes), dateValue(h.anniversary), label.trimmed(),
                          lookUpName(h.head(), h.partner())});
            // People are written head first, in the order of the plan, and their ids are kept for
            // everything that refers to them later.
            for (Person &p : h.people) {
                // The age is stored only together with a birthday; otherwise both columns are
                // NULL, although the planned age was known.
                const QVariant age = p.birthday.isValid() ? QVariant(ageOn(p.birthday, BenchData::referenceDate)) : QVariant();
                p.id = guest({h.id, p.type, p.guestOf, p.title, p.first, p.last, p.suffix, p.casual, textValue(p.gender),
                              dateValue(p.birthday), age, textValue(p.hebrewName), textValue(p.workPhone), textValue(p.mobile), textValue(p.email),
                              textValue(p.workEmail)});
                // The Birthdays table gets the next occurrence, not the date of birth, and only
                // for people who have a date. Anniversaries are treated the same way below.
                if (p.birthday.isValid())
                    birthday({p.id, nextOccurrence(p.birthday, BenchData::referenceDate)});
            }
            if (h.anniversary.isValid())
                anniversary({h.id, nextOccurrence(h.anniversary, BenchData::referenceDate)});
        }
    }

    // --- businesses ---------------------------------------------------------------------------

    QString businessName(const BusinessCategory &trade)
    {
        // Tries names until one is new. Each trial draws a word for every mark, whether the
        // template contains it or not.
        for (int attempt = 0;; ++attempt) {
            QString name = u8(trade.templates[static_cast<std::size_t>(m_rng.below(static_cast<int>(trade.templates.size())))]);
            name.replace(QLatin1String("{L}"), m_rng.pick(lastNames));
            name.replace(QLatin1String("{F}"), m_rng.chance(0.5) ? m_rng.pick(maleOlder) : m_rng.pick(femaleOlder));
            name.replace(QLatin1String("{A}"), m_rng.pick(adjectives));
            name.replace(QLatin1String("{C}"), u8(localPlaces[m_rng.below(std::size(localPlaces))].city));
            name.replace(QLatin1String("{N}"), m_rng.pick(nouns));
            name.replace(QLatin1String("{S}"), m_rng.pick(synagogues));
            // Once the first 21 trials have met only names in use, a town is added to widen the
            // choice, so that the loop also finds names at larger scales.
            if (attempt > 20)
                name += QStringLiteral(" of ") + u8(usPlaces[m_rng.below(std::size(usPlaces))].city);
            const QString key = name.toLower();
            // Names are compared in small letters, so two businesses do not differ by case alone.
            // "budget" and "actual" are refused, since those words stand for the fixed businesses
            // behind the budget and actual-costs worksheets.
            if (!m_businessNames.contains(key) && key != QLatin1String("budget") && key != QLatin1String("actual")) {
                m_businessNames.insert(key);
                return name;
            }
        }
    }

    void writeBusinesses()
    {
        m_trades = businessCategories();
        Insert business(m_c, "Businesses", {"BusinessName", "IsVisible", "BusinessPhone", "Fax", "Address", "City", "State",
                                            "PostalCode", "Country", "WWW", "Notes"});
        Insert contact(m_c, "BusinessContacts", {"BusinessID", "ContactName", "JobTitle", "EMail", "Phone", "Mobile", "Fax"});
        Insert categoryRow(m_c, "BusinessCategories", {"BusinessCategoryName"});
        Insert link(m_c, "CategoriesToBusinesses", {"BusinessID", "BusinessCategoryID"});

        // Holds the database ids by trade number, in step with m_trades.
        std::vector<qint64> categoryIds;
        for (const BusinessCategory &trade : m_trades)
            categoryIds.push_back(categoryRow({u8(trade.name)}));
        m_vendorsByTrade.assign(m_trades.size(), {});

        // Gives for each trade a second one that a fifth of its businesses also serve: caterers
        // (1) may bake (13), and bakeries may cater. Where the entry is the trade's own number
        // there is no second one.
        static const int relatedTrade[] = {7, 13, 7, 4, 3, 7, 6, 5, 8, 9, 10, 11, 12, 1, 14, 15};
        for (std::size_t t = 0; t < m_trades.size(); ++t) {
            const BusinessCategory &trade = m_trades[t];
            for (int i = 0; i < trade.count * m_scale; ++i) {
                const QString name = businessName(trade);
                // Most businesses are local; the others come from the first four places of
                // usPlaces.
                const Place &place = m_rng.chance(0.85) ? localPlaces[m_rng.below(std::size(localPlaces))]
                                                        : usPlaces[m_rng.below(4)];
                const QString slug = asciiSlug(name);
                const QString phone = m_rng.digits(place.phone);
                // The values stand in a braced list, which C++ evaluates from left to right, so
                // the draws inside it keep their order.
                const qint64 id = business({name, true, phone, m_rng.chance(0.3) ? m_rng.digits(place.phone) : QVariant(),
                                            QString::number(m_rng.range(1, 999)) + QLatin1Char(' ') + m_rng.pick(streets),
                                            u8(place.city), u8(place.state), u8(place.postal), QVariant(),
                                            QStringLiteral("www.") + slug.left(40) + QStringLiteral(".com"),
                                            m_rng.chance(0.1) ? QVariant(m_rng.pick(quoteNotes)) : QVariant()});
                link({id, categoryIds[t]});
                m_vendorsByTrade[t].push_back(id);
                const int second = relatedTrade[t];
                if (static_cast<std::size_t>(second) != t && m_rng.chance(0.2)) {
                    link({id, categoryIds[static_cast<std::size_t>(second)]});
                    // The business joins the vendor list of its second trade too, so it can be
                    // asked for quotes in both.
                    m_vendorsByTrade[static_cast<std::size_t>(second)].push_back(id);
                }
                // A name drawn twice for one business is skipped, whatever its case. A business
                // may thus have fewer contacts than drawn, but at least one, as the first cannot
                // be a duplicate.
                QSet<QString> contactNames;
                const int contacts = m_rng.range(1, 3);
                for (int k = 0; k < contacts; ++k) {
                    const bool male = m_rng.chance(0.5);
                    // The fixed birth year 1980 selects the older pools of first names.
                    const QString first = firstName(male, 1980, false);
                    const QString contactName = first + QLatin1Char(' ') + m_rng.pick(lastNames);
                    if (contactNames.contains(contactName.toLower()))
                        continue;
                    contactNames.insert(contactName.toLower());
                    contact({id, contactName, u8(trade.jobTitles[static_cast<std::size_t>(m_rng.below(static_cast<int>(trade.jobTitles.size())))]),
                             asciiSlug(first) + QLatin1Char('@') + slug.left(40) + QStringLiteral(".com"), phone,
                             m_rng.chance(0.6) ? QVariant(m_rng.digits("(###) ###-####")) : QVariant(), QVariant()});
                }
            }
        }
    }

    // --- events and invitations ---------------------------------------------------------------

    double relevance(const EventDef &e, const Household &h) const
    {
        // Rates how well a household suits an event. planEvents adds a random number from 0 up to
        // 1, so a difference of 0.3 shifts the odds, while one of 1 or more decides.
        const QString &c = h.category;
        const bool family = isFamilyCategory(c);
        const bool mitzvah = e.kind == BarMitzvah || e.kind == BatMitzvah || e.kind == BnaiMitzvah;
        double score = 0;
        // Below 300 guests the family gets 1.2. Even with the lowest random number it then comes
        // before a local household of neighbours, which has no bonus and stays under 1.
        if (family)
            score += e.invitees < 300 ? 1.2 : 0.6;
        if (c == QLatin1String("Children's Friends") || c == QLatin1String("School") || c == QLatin1String("Camp"))
            score += (mitzvah || e.kind == Graduation) ? 0.5 : -0.4;
        if (c == QLatin1String("Parents' Friends") || c == QLatin1String("Friends"))
            score += (e.kind == Wedding || mitzvah || e.kind == Engagement) ? 0.3 : 0.1;
        if (c == QLatin1String("Synagogue"))
            score += (mitzvah || e.kind == BabyNaming || QLatin1String(e.name).contains(QLatin1String("Kiddush"))) ? 0.4 : 0;
        // Colleagues are rather left out, except at events with more than 1000 invited people.
        if (c == QLatin1String("Business") || c == QLatin1String("Co-workers"))
            score += e.invitees > 1000 ? 0.1 : -0.3;
        // Guests who travel are preferred for the meals around the main event, which are
        // recognised by their names.
        if (h.outOfTown && (QLatin1String(e.name).contains(QLatin1String("Brunch")) || QLatin1String(e.name).contains(QLatin1String("Friday"))))
            score += 0.8;
        return score;
    }

    // Share of households that have answered, by how far the event lies from the reference date.
    static double answeredShare(const QDate &eventDate)
    {
        // Positive for events still to come. An event 90 days ahead has answers from 40 percent of
        // its households, one of the past from 97 percent. writeEvents also uses the 0.75 of the
        // next 60 days as its sign that seating has begun.
        const qint64 days = BenchData::referenceDate.daysTo(eventDate);
        if (days < 0)
            return 0.97;
        if (days <= 60)
            return 0.75;
        if (days <= 120)
            return 0.4;
        if (days <= 240)
            return 0.15;
        return 0.03;
    }

    void planEvents()
    {
        // A larger data set holds the calendar as many times as its scale.
        const std::vector<EventDef> calendar = eventDefinitions();
        std::vector<EventDef> defs;
        for (int copy = 0; copy < m_scale; ++copy) {
            for (EventDef def : calendar) {
                def.copy = copy;
                defs.push_back(def);
            }
        }
        // Copies of one event have the same date and start time. The stable sort leaves them in
        // the order of their numbers, where std::sort could order them differently from one
        // library to another.
        std::stable_sort(defs.begin(), defs.end(), [](const EventDef &a, const EventDef &b) {
            return a.date != b.date ? a.date < b.date : a.start < b.start;
        });
        int total = 0;
        for (const EventDef &def : defs)
            total += def.invitees;
        // Checked before any event is written. The exception makes generate roll back the
        // households and businesses stored so far.
        if (static_cast<int>(defs.size()) != eventCount * m_scale || total != invitationCount * m_scale)
            throw std::logic_error("the event table does not add up");

        for (const EventDef &def : defs) {
            EventState e;
            e.def = def;
            std::vector<std::pair<double, int>> order;
            for (std::size_t i = 0; i < m_households.size(); ++i) {
                // The number is drawn for the two fixed households as well, although their score
                // is then replaced by 100.
                double score = m_rng.unit() + relevance(def, m_households[i]);
                if (i < 2)
                    score = 100; // the family itself and Grandma Ruth come to everything
                // The score is negated so that an ascending sort brings the best households first.
                // Equal scores fall back on the lower position, which puts the user's family
                // before Grandma Ruth and leaves no tie open.
                order.emplace_back(-score, static_cast<int>(i));
            }
            std::sort(order.begin(), order.end());
            int remaining = def.invitees;
            const double answered = answeredShare(def.date);
            const bool adultsOnlyEvent = def.kind == Wedding || def.kind == Engagement || QLatin1String(def.name).contains(QLatin1String("Anniversary"));
            for (const auto &entry : order) {
                if (remaining == 0)
                    break;
                const int index = entry.second;
                const Household &h = m_households[static_cast<std::size_t>(index)];
                Invitation inv;
                inv.household = index;
                // At weddings, engagements and anniversaries about a third of the households with
                // children are invited without them. The user's own family, at position 0, comes
                // complete.
                const bool adultsOnly = index > 0 && adultsOnlyEvent && h.childCount() > 0 && m_rng.chance(0.35);
                // The head is the first person and not a placeholder, and at least one place is
                // left here, so members holds the head first and is not empty. partyDetailsRow and
                // writeMailing read members.front() on the strength of that.
                for (std::size_t p = 0; p < h.people.size(); ++p) {
                    const Person &person = h.people[p];
                    if (person.guestOf || (adultsOnly && person.type == 2))
                        continue;
                    if (remaining == 0)
                        break;
                    inv.members.push_back(static_cast<int>(p));
                    --remaining;
                }
                inv.answered = index == 0 || m_rng.chance(answered);
                // A household that has not answered counts as not coming. Of those that have, 85
                // percent come, and each of their members does so with a chance of 93 percent; the
                // user's family comes as a whole.
                const bool householdComes = index == 0 || (inv.answered && m_rng.chance(0.85));
                for (std::size_t k = 0; k < inv.members.size(); ++k)
                    inv.attending.push_back(householdComes && (index == 0 || m_rng.chance(0.93)));
                e.invitations.push_back(std::move(inv));
            }
            m_events.push_back(std::move(e));
        }
    }

    void writeEvents()
    {
        Insert party(m_c, "Parties", {"EventTypeID", "PartyName", "Date", "Time", "EndTime", "GivenBy", "Theme", "Address", "City",
                                      "State", "PostalCode", "EstGuests", "Style", "Colors", "FoodService", "Notes", "HonorGuestIDs",
                                      "AddToTaskList", "TrackInvitations", "TrackBudget", "TrackGifts", "TrackHonors",
                                      "TrackVolFood", "CandleLighting", "MenuSelectionRequired"});
        Insert honor(m_c, "PartyGuestHonorIDs", {"PartyID", "GuestID"});
        Insert menu(m_c, "Menu", {"PartyID", "MenuItem", "DefaultSelection"});
        Insert table(m_c, "Tables", {"PartyID", "TableID", "TableName", "NumSeats"});
        Insert details(m_c, "PartyDetails", {"PartyID", "GroupID", "RSVPd", "RSVPNote", "FormalLabel", "CasualLabel", "ADate", "ATime",
                                             "ALocation", "ACarrier", "ACarrierNo", "Pickup", "DDate", "DTime", "DLocation",
                                             "DCarrier", "DCarrierNo", "DropOff", "Hotel", "CheckInDate", "CheckOutDate", "AccNote",
                                             "GReceived", "GDateReceived", "GThankYou", "GDateThankYou", "GDescription", "GNote",
                                             "MonetaryGift"});
        Insert invitee(m_c, "Invitees", {"PartyID", "GuestID", "[Primary]", "Attending", "MenuID", "TableID", "Seat"});
        Insert room(m_c, "HotelRooms", {"PartyGroupID", "RoomType", "NumNights", "NonSmoking"});

        const Household &family = m_households[0];
        for (EventState &e : m_events) {
            const EventDef &def = e.def;
            const bool mitzvah = def.kind == BarMitzvah || def.kind == BatMitzvah || def.kind == BnaiMitzvah;
            const bool past = def.date < BenchData::referenceDate;
            const bool smallAtHome = def.venue < 0;
            // Each id is followed by a bar, the last one too, so two guests of honour give a text
            // like "12|13|". The same people are also written as rows of PartyGuestHonorIDs.
            QString honorIds;
            for (int position : def.honorees)
                honorIds += QString::number(family.people[static_cast<std::size_t>(position)].id) + QLatin1Char('|');
            // Null for an event at home, which then takes the family's own address.
            const Venue *venue = def.venue >= 0 ? &venues[def.venue] : nullptr;
            const QString place = venue ? u8(venue->name) + crlf + u8(venue->street) : family.address;
            e.id = party({def.kind, eventName(def), def.date, def.start, def.end, QStringLiteral("David and Sharon Goldstein"),
                          def.big ? QVariant(m_rng.pick(themes)) : QVariant(), place,
                          venue ? u8(venue->city) : family.city, venue ? u8(venue->state) : family.state,
                          venue ? u8(venue->postal) : family.postal, def.invitees,
                          def.big ? QStringLiteral("Black Tie Optional") : smallAtHome ? QStringLiteral("Casual") : QStringLiteral("Semi-formal"),
                          def.big ? QVariant(m_rng.pick(colorSets)) : QVariant(),
                          def.big ? QStringLiteral("Plated dinner") : smallAtHome ? QStringLiteral("Family style") : QStringLiteral("Buffet"),
                          m_rng.chance(0.5) ? QVariant(QStringLiteral("Confirm the final count with the caterer two weeks ahead.")) : QVariant(),
                          honorIds, !smallAtHome || mitzvah, true, def.kind != OtherEvent || !smallAtHome, def.gifts,
                          mitzvah || def.kind == Wedding || def.kind == BabyNaming, smallAtHome, mitzvah, def.big});
            for (int position : def.honorees)
                honor({e.id, family.people[static_cast<std::size_t>(position)].id});

            if (def.big) {
                // The order of the inserts gives menuIds its meaning: "Undecided" at the front,
                // the four dishes at 1 to 4, the kids' meal at the end. The assignment of meals
                // below relies on these places.
                e.menuIds.push_back(menu({e.id, QStringLiteral("Undecided"), true}));
                std::vector<int> choices(std::size(adultMenu));
                for (std::size_t i = 0; i < choices.size(); ++i)
                    choices[i] = static_cast<int>(i);
                // Shuffling the positions and taking the first four gives four different dishes.
                m_rng.shuffle(choices);
                for (int i = 0; i < 4; ++i)
                    e.menuIds.push_back(menu({e.id, u8(adultMenu[choices[static_cast<std::size_t>(i)]]), false}));
                e.menuIds.push_back(menu({e.id, QStringLiteral("Kids' Chicken Fingers"), false}));
            }

            // Seating once most answers are in.
            const bool seated = def.big && (past || answeredShare(def.date) >= 0.75);
            std::vector<std::vector<std::pair<int, int>>> seats(e.invitations.size()); // per invitation: (table, seat)
            if (seated) {
                int tableNo = 1, seat = 0, capacity = 12;
                for (std::size_t i = 0; i < e.invitations.size(); ++i) {
                    const Invitation &inv = e.invitations[i];
                    const int coming = static_cast<int>(std::count(inv.attending.begin(), inv.attending.end(), true));
                    seats[i].assign(inv.members.size(), {0, 0});
                    // Households that are not coming or have not answered get no seats, and a few
                    // others are left without a table. The first invitation is the user's family,
                    // which is always seated.
                    if (coming == 0 || !inv.answered || (i > 0 && m_rng.chance(0.04)))
                        continue;
                    // A household is not split. With 9 seats taken at a table for 10, a household
                    // of three opens the next table and gets seats 1 to 3. The first table has 12
                    // seats, the following ones 10.
                    if (seat + coming > capacity) {
                        ++tableNo;
                        seat = 0;
                        capacity = 10;
                    }
                    // Only the members who come get a seat number; the others keep table 0 and
                    // seat 0.
                    for (std::size_t k = 0; k < inv.members.size(); ++k)
                        if (inv.attending[k])
                            seats[i][k] = {tableNo, ++seat};
                }
                // Two tables more than needed are written, so the seating has empty ones. The
                // sizes repeat the capacities used above and have to change with them.
                for (int t = 1; t <= tableNo + 2; ++t)
                    table({e.id, t, t == 1 ? QStringLiteral("Head Table") : QStringLiteral("Table %1").arg(t), t == 1 ? 12 : 10});
            }

            for (std::size_t i = 0; i < e.invitations.size(); ++i) {
                Invitation &inv = e.invitations[i];
                const Household &h = m_households[static_cast<std::size_t>(inv.household)];
                const bool comes = std::find(inv.attending.begin(), inv.attending.end(), true) != inv.attending.end();
                QVariantList row = partyDetailsRow(e, inv, h, comes);
                // The returned id is kept in the invitation for the hotel rooms here and for the
                // mailings later.
                inv.partyGroupId = details(row);
                // Positions in the row of partyDetailsRow: 18 is the hotel, 19 and 20 are the
                // dates of arrival and departure. A column added before them in the insert would
                // move all three.
                if (!row.at(18).isNull()) {
                    // Guests arrive one or two days before the event and leave one or two days
                    // after it, which makes 2 to 4 nights.
                    const int nights = static_cast<int>(row.at(19).toDate().daysTo(row.at(20).toDate()));
                    const int rooms = inv.members.size() >= 4 ? 2 : 1;
                    for (int r = 0; r < rooms; ++r)
                        room({inv.partyGroupId, m_rng.pick(roomTypes), nights, m_rng.chance(0.9)});
                }
                for (std::size_t k = 0; k < inv.members.size(); ++k) {
                    const Person &p = h.people[static_cast<std::size_t>(inv.members[k])];
                    // Remains NULL when the event has no menu, the household has not answered or
                    // the person is not coming. Children under 13 mostly get the kids' meal; a
                    // child without a birthday is treated like an adult here.
                    QVariant menuId;
                    if (!e.menuIds.empty() && inv.answered && inv.attending[k]) {
                        const bool child = p.type == 2 && p.birthday.isValid() && ageOn(p.birthday, def.date) < 13;
                        if (m_rng.chance(0.08))
                            menuId = e.menuIds.front();
                        else if (child && m_rng.chance(0.8))
                            menuId = e.menuIds.back();
                        else
                            menuId = e.menuIds[static_cast<std::size_t>(m_rng.range(1, 4))];
                    }
                    // seats was filled only for seated events, so the others must not look into
                    // it.
                    const auto [tableId, seatNo] = seated ? seats[i][k] : std::pair<int, int>{0, 0};
                    // The first member, the head, is marked as the household's primary guest.
                    invitee({e.id, p.id, k == 0, static_cast<bool>(inv.attending[k]), menuId, tableId, seatNo});
                }
            }
        }
    }

    // Builds the 29 values of a PartyDetails row in the order of the columns of details in
    // writeEvents: 6 for the invitation, 16 for travel and lodging, 7 for gifts. The two lists
    // have to be changed together.
    QVariantList partyDetailsRow(const EventState &e, const Invitation &inv, const Household &h, bool comes)
    {
        const EventDef &def = e.def;
        const bool past = def.date < BenchData::referenceDate;
        const Person *partner = nullptr;
        // Looks for the partner among the invited members. A placeholder is not among them, so the
        // names written here do not end in "and Guest".
        for (int position : inv.members)
            if (h.people[static_cast<std::size_t>(position)].type == 1)
                partner = &h.people[static_cast<std::size_t>(position)];
        const Person &first = h.people[static_cast<std::size_t>(inv.members.front())];

        QVariantList row{e.id, h.id, inv.answered,
                         inv.answered && m_rng.chance(0.06) ? QVariant(m_rng.pick(rsvpNotes)) : QVariant(),
                         formalNames(first, partner), casualNames(first, partner)};
        // Travel and lodging of out-of-town guests.
        QVariantList travel(16);
        // Travel is planned for out-of-town households that come to a large event. The list starts
        // with 16 null values, and what is not set below is stored as NULL.
        if (h.outOfTown && comes && (def.big || def.invitees >= 1000) && inv.household != 0) {
            // Guests from abroad all fly; of those within the United States about two thirds do,
            // and the others come by car with neither carrier nor times.
            const bool flies = h.region != UnitedStates || m_rng.chance(0.65);
            const QDate arrive = def.date.addDays(-m_rng.range(1, 2));
            const QDate leave = def.date.addDays(m_rng.range(1, 2));
            if (flies) {
                static const char *const usCarriers[] = {"United Airlines", "Delta Air Lines", "American Airlines", "JetBlue", "Southwest Airlines"};
                static const char *const usCodes[] = {"UA", "DL", "AA", "B6", "WN"};
                // Drawn for guests from abroad as well, who do not use it. The names and the codes
                // of the carriers share this index.
                const int carrier = m_rng.below(5);
                const QString name = h.region == Israel ? QStringLiteral("El Al") : h.region == Canada ? QStringLiteral("Air Canada")
                                     : h.region == UnitedKingdom ? QStringLiteral("British Airways") : u8(usCarriers[carrier]);
                const QString code = h.region == Israel ? QStringLiteral("LY") : h.region == Canada ? QStringLiteral("AC")
                                     : h.region == UnitedKingdom ? QStringLiteral("BA") : u8(usCodes[carrier]);
                travel[0] = arrive;
                // With braces the hour is drawn before the minutes on every compiler; parentheses
                // would leave the order of the two arguments open. The minutes are 0, 15, 30 or
                // 45.
                travel[1] = QTime{m_rng.range(8, 20), m_rng.below(4) * 15};
                travel[2] = m_rng.pick(airports);
                travel[3] = name;
                travel[4] = code + QLatin1Char(' ') + QString::number(m_rng.range(1, 2999));
                travel[5] = m_rng.chance(0.4);
                travel[6] = leave;
                travel[7] = QTime{m_rng.range(9, 21), m_rng.below(4) * 15};
                // The return flight leaves from the airport of arrival.
                travel[8] = travel[2];
                travel[9] = name;
                travel[10] = code + QLatin1Char(' ') + QString::number(m_rng.range(1, 2999));
                travel[11] = m_rng.chance(0.3);
            } else {
                // Pickup and drop-off are yes-or-no columns, so they are set to false instead of
                // being left NULL.
                travel[5] = false;
                travel[11] = false;
            }
            if (m_rng.chance(0.8)) {
                travel[12] = m_rng.pick(hotels);
                travel[13] = arrive;
                travel[14] = leave;
                travel[15] = m_rng.chance(0.1) ? QVariant(m_rng.pick(accNotes)) : QVariant();
            }
        } else {
            travel[5] = false;
            travel[11] = false;
        }
        row += travel;

        // Gifts.
        bool received = false;
        QDate receivedOn, thankedOn;
        QVariant description, note, amount;
        // Gifts exist for past events, and for a few households that have answered before the day.
        // The chance is 85 percent for those who come, 35 for those who declined or stayed away,
        // and 10 for those who never answered.
        if (def.gifts && (past || (inv.answered && m_rng.chance(0.05))))
            received = m_rng.chance(comes ? 0.85 : inv.answered ? 0.35 : 0.1);
        if (received) {
            receivedOn = def.date.addDays(m_rng.range(-14, 30));
            // A gift cannot arrive on the reference date or later, so such a date is moved to
            // between 1 and 10 days before it.
            if (receivedOn >= BenchData::referenceDate)
                receivedOn = BenchData::referenceDate.addDays(-m_rng.range(1, 10));
            if (m_rng.chance(0.75)) {
                // Amounts in dollars, made into cents by the factor 100. Doubled entries such as
                // 36, 100 and 180 are twice as likely.
                static const int dollars[] = {18, 36, 36, 54, 72, 100, 100, 118, 125, 180, 180, 250, 360, 500};
                amount = moneyValue(Money::fromCents(qint64(dollars[m_rng.below(std::size(dollars))]) * 100));
                description = m_rng.chance(0.6) ? QStringLiteral("Check") : QStringLiteral("Cash");
            } else {
                description = m_rng.pick(giftItems);
            }
            if (m_rng.chance(0.05))
                note = m_rng.pick(giftNotes);
            // Thanks follow 7 to 45 days after the gift. If that day has not come yet, or in 15 of
            // 100 other cases, they are still open, and the row says so by false and a NULL date.
            const QDate thanks = receivedOn.addDays(m_rng.range(7, 45));
            if (thanks < BenchData::referenceDate && m_rng.chance(0.85))
                thankedOn = thanks;
        }
        row << received << dateValue(receivedOn) << thankedOn.isValid() << dateValue(thankedOn) << description << note << amount;
        return row;
    }

    // Every household is on the family-and-friends list, with its real members.
    void writeFamilyAndFriends()
    {
        Insert details(m_c, "PartyDetails", {"PartyID", "GroupID", "FormalLabel", "CasualLabel"});
        Insert invitee(m_c, "Invitees", {"PartyID", "GuestID", "[Primary]"});
        for (const Household &h : m_households) {
            // A placeholder is treated as no partner, so these labels name the head alone, without
            // "and Guest".
            const Person *partner = h.partner() && !h.partner()->guestOf ? h.partner() : nullptr;
            details({familyAndFriendsPartyId, h.id, formalNames(h.head(), partner), casualNames(h.head(), partner)});
            for (const Person &p : h.people)
                if (!p.guestOf)
                    invitee({familyAndFriendsPartyId, p.id, p.type == 0});
        }
    }

    // --- budget -------------------------------------------------------------------------------

    // The worksheet's total as the roll-up posts it (WorksheetFigures); with purchasedOnly, that of
    // its purchased items, the payments made of an actual-costs worksheet.
    static Money grandTotal(const Worksheet &w, bool purchasedOnly = false)
    {
        // Each item is worked out with its quantity, its own tax and tip flags and the rates of
        // the worksheet, and the figures add up the results. Using the program's own functions
        // keeps the stored totals equal to those it calculates.
        WorksheetFigures figures;
        for (std::size_t i = 0; i < w.items.size(); ++i)
            if (!purchasedOnly || w.purchased[i])
                figures.add(::itemTotal(w.prices[i], w.items[i].qty, w.items[i].tax, w.items[i].tip,
                                        PercentRate::fromPercent(w.taxRate), PercentRate::fromPercent(w.tipRate)));
        return figures.total();
    }

    // Takes an amount in cents, not dollars. It gives at least one dollar: 1234.4 becomes $12.34,
    // while 2567.8 is rounded to 2568 cents and then cut to $25.00.
    static Money cents(double value)
    {
        const qint64 c = std::max<qint64>(100, std::llround(value));
        return Money::fromCents(c >= 2000 ? (c / 100) * 100 : c); // whole dollars from $20 up
    }

    // Plans the categories of all events without writing anything, because the number of expense
    // items has to come out exactly and can be corrected only when all of them are known.
    std::vector<Category> planBudgets()
    {
        std::vector<Category> categories;
        for (std::size_t e = 0; e < m_events.size(); ++e) {
            const EventDef &def = m_events[e].def;
            const Recordset defaults = m_c.query(QStringLiteral(
                "SELECT ExpenseTypeID, ExpenseType, VendorRequired, PercentBgt FROM DefExpenseCategories "
                "WHERE EventTypeID = ? ORDER BY ExpenseType"), {def.kind});
            for (const QVariantList &d : defaults.rows()) {
                Category c;
                c.event = static_cast<int>(e);
                c.name = d.at(1).toString();
                c.vendorRequired = d.at(2).toInt() != 0;
                c.percent = d.at(3).toDouble();
                c.trade = tradeOf(c.name);
                const Recordset items = m_c.query(QStringLiteral(
                    "SELECT Item, Description, Qty, Tax, Tip, PaidBy FROM DefExpenseItems WHERE ExpenseTypeID = ? "
                    "ORDER BY DefExpenseItemID"), {d.at(0)});
                // Names the category has already, in small letters, so that no extra repeats a
                // shipped item.
                QSet<QString> taken;
                for (const QVariantList &i : items.rows()) {
                    // The quantity is raised to at least 1, since writeBudgets divides by it.
                    c.defaults.push_back({i.at(0).toString(), i.at(1).toString(), i.at(5).toString(), std::max(1, i.at(2).toInt()),
                                          i.at(3).toInt() != 0, i.at(4).toInt() != 0});
                    taken.insert(i.at(0).toString().toLower());
                }
                const BusinessCategory &trade = m_trades[static_cast<std::size_t>(c.trade)];
                for (const char *x : trade.extras)
                    if (!taken.contains(u8(x).toLower()))
                        c.extraPool.push_back(u8(x));
                for (const char *x : generalExtras)
                    if (!taken.contains(u8(x).toLower()) && std::find(c.extraPool.begin(), c.extraPool.end(), u8(x)) == c.extraPool.end())
                        c.extraPool.push_back(u8(x));
                m_rng.shuffle(c.extraPool);
                // Between 2 and 8 extras are taken from the front of the shuffled pool, or all of
                // them if the pool is smaller.
                c.extras = std::min(static_cast<int>(c.extraPool.size()), m_rng.range(2, 8));
                if (c.vendorRequired) {
                    // A copy of the trade's vendors is shuffled and its front taken, which gives
                    // different vendors and leaves the shared list in order. Large events ask for
                    // 3 to 5 quotes, others for 1 to 3.
                    std::vector<qint64> pool = m_vendorsByTrade[static_cast<std::size_t>(c.trade)];
                    m_rng.shuffle(pool);
                    const int quotes = std::min(static_cast<int>(pool.size()), def.big || def.invitees >= 1000 ? m_rng.range(3, 5) : m_rng.range(1, 3));
                    c.vendors.assign(pool.begin(), pool.begin() + quotes);
                    c.padding.assign(c.vendors.size(), 0);
                }
                categories.push_back(std::move(c));
            }
        }

        // Exactly expenseItemCount items: drop extras while over, then give quotes items of their own.
        int total = 0;
        for (const Category &c : categories)
            total += c.worksheets() * c.items();
        const int expenseItems = expenseItemCount * m_scale;
        // An extra stands on each worksheet of its category, so dropping one saves several rows,
        // for instance 4 where there are 3 vendors. The loop can therefore end a little below the
        // target, and the lines added to single quotes below make up the difference one by one.
        while (total > expenseItems) {
            Category &c = categories[static_cast<std::size_t>(m_rng.below(static_cast<int>(categories.size())))];
            if (c.extras > 0) {
                --c.extras;
                total -= c.worksheets();
            }
        }
        std::vector<std::pair<int, int>> quotes;
        for (std::size_t i = 0; i < categories.size(); ++i)
            for (std::size_t v = 0; v < categories[i].vendors.size(); ++v)
                quotes.emplace_back(static_cast<int>(i), static_cast<int>(v));
        // With no quote to pad, the loop below could not reach its target, so the run stops here.
        if (quotes.empty())
            throw std::logic_error("no vendor quotes to carry the remaining items");
        while (total < expenseItems) {
            const auto [ci, vi] = quotes[static_cast<std::size_t>(m_rng.below(static_cast<int>(quotes.size())))];
            int &pad = categories[static_cast<std::size_t>(ci)].padding[static_cast<std::size_t>(vi)];
            // At most 9 of the 18 names are asked of one quote. That leaves spare names for those
            // the category already has, which writeBudgets passes over.
            if (pad < static_cast<int>(std::size(padItems)) / 2) {
                ++pad;
                ++total;
            }
        }
        return categories;
    }

    // Mitzvah events get $55,000 to $95,000, a wedding $120,000 without a draw. Other events are
    // reckoned per invited person: 500 people at a venue, at $35 to $60 each, make $17,500 to
    // $30,000; at home the rate is lower.
    static Money eventBudget(const EventDef &def, Rng &rng)
    {
        qint64 dollars = 0;
        switch (def.kind) {
        case BarMitzvah:
        case BatMitzvah:
        case BnaiMitzvah: dollars = rng.range(55, 95) * 1000; break;
        case Wedding: dollars = 120000; break;
        default: dollars = qint64(def.invitees) * (def.venue < 0 ? rng.range(12, 25) : rng.range(35, 60)); break;
        }
        return Money::fromCents(dollars * 100);
    }

    void writeBudgets()
    {
        std::vector<Category> categories = planBudgets();
        Insert categoryInsert(m_c, "ExpenseCategories", {"PartyID", "Category", "VendorRequired", "PercentBgt", "Budget", "Actual", "PaymentsMade"});
        Insert sheet(m_c, "BusinessPartyAssignments", {"CategoryID", "BusinessID", "WorksheetType", "Selected", "Tax", "Tip",
                                                       "DeliveryDate", "DeliveryTime", "DeliveryAddress", "CancellationPolicy", "Notes",
                                                       "Deposit", "DepositDue", "DepositPaid", "Pay1", "Pay1Due", "Pay1Paid", "Pay2",
                                                       "Pay2Due", "Pay2Paid", "Balance", "BalanceDue", "BalancePaid"});
        Insert item(m_c, "ExpenseItems", {"BusinessAssignmentID", "Item", "Description", "Price", "Qty", "Tax", "Tip", "PaidBy", "Purchased"});

        // One sum per event, in the order of m_events. All are drawn before the first category, so
        // the categories of an event divide the same amount.
        std::vector<Money> budgets;
        for (const EventState &e : m_events)
            budgets.push_back(eventBudget(e.def, m_rng));

        for (const Category &c : categories) {
            const EventState &e = m_events[static_cast<std::size_t>(c.event)];
            const QDate eventDate = e.def.date;
            const qint64 daysAway = BenchData::referenceDate.daysTo(eventDate);
            // The category's part of the event's budget in dollars: 25 percent of $60,000 is
            // $15,000. A category without a percentage gets 1 percent, so that its items have
            // prices.
            const double share = budgets[static_cast<std::size_t>(c.event)].toUnits() * std::max(1.0, c.percent) / 100.0;

            // The budget worksheet: the shipped items and the user's own, priced to the category's share.
            Worksheet budget;
            budget.type = 0;
            budget.business = budgetBusinessId;
            budget.taxRate = 6.625;
            budget.tipRate = 18;
            budget.items = c.defaults;
            for (int x = 0; x < c.extras; ++x)
                budget.items.push_back({c.extraPool[static_cast<std::size_t>(x)], QString(), QString(),
                                        m_rng.chance(0.7) ? 1 : m_rng.range(2, 10), m_rng.chance(0.7), m_rng.chance(0.2)});
            // A shipped item weighs three times as much as an extra, with a random factor of 0.5
            // to 1.5 on each.
            std::vector<double> weights;
            double weightSum = 0;
            for (std::size_t i = 0; i < budget.items.size(); ++i) {
                weights.push_back((i < c.defaults.size() ? 3.0 : 1.0) * m_rng.between(0.5, 1.5));
                weightSum += weights.back();
            }
            // The share is divided by weight and then by quantity, as the price is for one piece.
            // With a share of $1,000, a weight of 3 out of 10 and a quantity of 2 the price is
            // $150. Tax and tip come on top, so the worksheet's total is not exactly the share.
            for (std::size_t i = 0; i < budget.items.size(); ++i)
                budget.prices.push_back(cents(share * 100.0 * weights[i] / weightSum / budget.items[i].qty));
            budget.purchased.assign(budget.items.size(), false);

            // The budget stands first. The other worksheets start as copies of it, and the totals
            // below read it as sheets[0].
            std::vector<Worksheet> sheets{budget};
            if (!c.vendorRequired) {
                Worksheet actual = budget;
                actual.type = 1;
                actual.business = actualBusinessId;
                actual.selected = true;
                for (std::size_t i = 0; i < actual.items.size(); ++i) {
                    // After the event everything has a price; in the last 180 days before it about
                    // half of the items do, and earlier none. Only a priced item can have been
                    // purchased.
                    const bool priced = daysAway < 0 || (daysAway < 180 && m_rng.chance(0.5));
                    actual.prices[i] = priced ? cents(budget.prices[i].toUnits() * 100.0 * m_rng.between(0.8, 1.3)) : Money();
                    actual.purchased[i] = priced && (daysAway < 0 ? m_rng.chance(0.95) : m_rng.chance(0.4));
                }
                sheets.push_back(actual);
            } else {
                // Exactly one of the vendors is selected, and its quote alone supplies the
                // category's actual costs and payments.
                const int chosen = m_rng.below(static_cast<int>(c.vendors.size()));
                for (std::size_t v = 0; v < c.vendors.size(); ++v) {
                    Worksheet quote = budget;
                    quote.type = 2;
                    quote.business = c.vendors[v];
                    quote.selected = static_cast<int>(v) == chosen;
                    static const double tips[] = {0, 15, 18, 20};
                    quote.tipRate = tips[m_rng.below(4)];
                    // The vendor's general price level. Each item varies by up to a tenth around
                    // it, so a dear vendor is dear throughout while the quotes still differ item
                    // by item.
                    const double factor = m_rng.between(0.75, 1.3);
                    for (std::size_t i = 0; i < quote.items.size(); ++i)
                        quote.prices[i] = cents(budget.prices[i].toUnits() * 100.0 * factor * m_rng.between(0.9, 1.1));
                    // The positions of padItems in random order. The loop takes names from the
                    // front until this quote has its planned number, passing over names it already
                    // holds.
                    std::vector<int> pads(std::size(padItems));
                    for (std::size_t p = 0; p < pads.size(); ++p)
                        pads[p] = static_cast<int>(p);
                    m_rng.shuffle(pads);
                    QSet<QString> taken;
                    for (const DefItem &it : quote.items)
                        taken.insert(it.item.toLower());
                    int added = 0;
                    for (int p : pads) {
                        if (added == c.padding[v])
                            break;
                        const QString name = u8(padItems[p]);
                        if (taken.contains(name.toLower()))
                            continue;
                        quote.items.push_back({name, QStringLiteral("Vendor's own line"), QString(), 1, m_rng.chance(0.5), false});
                        // A line of its own costs between 1 and 6 percent of the category's share,
                        // but at least $25.
                        quote.prices.push_back(cents(std::max(2500.0, share * 100.0 * m_rng.between(0.01, 0.06))));
                        quote.purchased.push_back(false);
                        ++added;
                    }
                    // A missing line would make the number of expense items wrong, so it ends the
                    // run instead of passing unnoticed.
                    if (added != c.padding[v])
                        throw std::logic_error("not enough vendor items for a quote");
                    sheets.push_back(quote);
                }
            }

            // The stored amounts, as the roll-up posts them.
            Money actualAmount, paid;
            const Money budgetAmount = grandTotal(sheets[0]);
            struct Schedule { Money deposit, pay1, pay2, balance; QDate depositDue, pay1Due, pay2Due, balanceDue; };
            std::vector<Schedule> schedules(sheets.size());
            for (std::size_t s = 0; s < sheets.size(); ++s) {
                const Worksheet &w = sheets[s];
                if (w.type == 1) {
                    actualAmount = grandTotal(w);
                    paid = grandTotal(w, true);
                } else if (w.type == 2) {
                    const Money whole = grandTotal(w);
                    Schedule &sc = schedules[s];
                    // Works in ten-thousandths of a dollar, where 1,000,000 are $100. For $5,430 a
                    // quarter is 13,575,000, cut to 13,000,000 or $1,300; three such payments
                    // leave a balance of $1,530.
                    const qint64 quarter = whole.tenThousandths() / 4 / 1000000 * 1000000; // whole hundreds of dollars
                    if (whole.toUnits() >= 2000) {
                        sc.deposit = sc.pay1 = sc.pay2 = Money::fromTenThousandths(quarter);
                        sc.pay1Due = eventDate.addDays(-120);
                        sc.pay2Due = eventDate.addDays(-30);
                    } else {
                        // Below $2,000 there is only a deposit of half the total, cut to whole
                        // dollars: $845.50 gives $422. The dates of the two payments stay invalid
                        // and are stored as NULL.
                        sc.deposit = Money::fromTenThousandths(whole.tenThousandths() / 2 / 10000 * 10000);
                    }
                    // The balance is what remains of the rounded total, so the parts add up to it
                    // whatever was cut off above.
                    sc.balance = whole.roundedToMinorUnit() - sc.deposit - sc.pay1 - sc.pay2;
                    sc.depositDue = eventDate.addDays(-270);
                    sc.balanceDue = eventDate.addDays(-7);
                    if (w.selected) {
                        actualAmount = whole;
                        // An instalment counts as paid when its date lies before the reference
                        // date. The test for validity keeps out the payments that a small quote
                        // does not have.
                        for (const auto &[amount, due] : {std::pair{sc.deposit, sc.depositDue}, std::pair{sc.pay1, sc.pay1Due},
                                                          std::pair{sc.pay2, sc.pay2Due}, std::pair{sc.balance, sc.balanceDue}})
                            if (due.isValid() && due < BenchData::referenceDate)
                                paid += amount;
                    }
                }
            }
            // The category's row carries totals of its worksheets, while the worksheets need the
            // category's id. So all worksheets are worked out first and written after this insert.
            const qint64 categoryId = categoryInsert({e.id, c.name, c.vendorRequired, c.percent, moneyValue(budgetAmount), moneyValue(actualAmount), moneyValue(paid)});
            for (std::size_t s = 0; s < sheets.size(); ++s) {
                const Worksheet &w = sheets[s];
                const Schedule &sc = schedules[s];
                const bool quote = w.type == 2;
                // The same rule as for the sum of payments above, so the paid marks of the
                // selected quote agree with the amount stored in the category. Other quotes have
                // nothing paid.
                auto paidOn = [&](const QDate &due) { return quote && w.selected && due.isValid() && due < BenchData::referenceDate; };
                const QVariant none;
                // Delivery is set two hours before the event begins, so 19:00 gives 17:00. For an
                // event at home, whose venue is -1, std::max turns to the first venue's street.
                // Columns that concern quotes alone are NULL on the other worksheets.
                const qint64 sheetId = sheet({categoryId, w.business, w.type, w.selected, w.taxRate, w.tipRate,
                                              quote ? dateValue(eventDate) : none, quote ? timeValue(e.def.start.addSecs(-7200)) : none,
                                              quote ? QVariant(u8(venues[std::max(0, e.def.venue)].street)) : none,
                                              quote ? QVariant(m_rng.pick(cancellationPolicies)) : none,
                                              quote && m_rng.chance(0.3) ? QVariant(m_rng.pick(quoteNotes)) : none,
                                              moneyValue(sc.deposit), dateValue(sc.depositDue), paidOn(sc.depositDue),
                                              moneyValue(sc.pay1), dateValue(sc.pay1Due), paidOn(sc.pay1Due),
                                              moneyValue(sc.pay2), dateValue(sc.pay2Due), paidOn(sc.pay2Due),
                                              moneyValue(sc.balance), dateValue(sc.balanceDue), paidOn(sc.balanceDue)});
                for (std::size_t i = 0; i < w.items.size(); ++i) {
                    const DefItem &it = w.items[i];
                    // An empty description or payer is turned into a null text first, because
                    // textValue would keep an empty one as it is.
                    item({sheetId, it.item, textValue(it.description.isEmpty() ? QString() : it.description), moneyValue(w.prices[i]),
                          it.qty, it.tax, it.tip, textValue(it.paidBy.isEmpty() ? QString() : it.paidBy), static_cast<bool>(w.purchased[i])});
                }
            }
        }
    }

    // --- tasks --------------------------------------------------------------------------------

    void writeTasks()
    {
        Insert task(m_c, "TaskList", {"PartyID", "EventTypeID", "TaskSubject", "Task", "DueDate", "SortOrder", "Done", "AssignedTo"});
        for (const EventState &e : m_events) {
            const Recordset lists = m_c.query(QStringLiteral(
                "SELECT ListID FROM DefCheckLists WHERE EventTypeID = ? ORDER BY Subject"), {e.def.kind});
            const QString subject = eventName(e.def);
            for (const QVariantList &list : lists.rows()) {
                // Each check list begins with a row that has no task text, due date or sort order;
                // the tasks of the list follow it.
                task({e.id, e.def.kind, subject, QVariant(), QVariant(), QVariant(), false, QStringLiteral("")});
                const Recordset items = m_c.query(QStringLiteral(
                    "SELECT Item, Month, Week, Day, SortOrder FROM DefEventTypeTasks WHERE ListID = ? "
                    "ORDER BY Month DESC, Week DESC, Day DESC, SortOrder"), {list.at(0)});
                for (const QVariantList &row : items.rows()) {
                    // The months are applied first, and the days are counted from the result. For
                    // an event on 20 September, a Month of -2 and a Day of 3 lead to 20 July and
                    // then to 23 July.
                    const QDate due = e.def.date.addMonths(row.at(1).toInt()).addDays(7 * row.at(2).toInt() + row.at(3).toInt());
                    // Most tasks whose day has passed are done, and a few of the coming ones are
                    // done early.
                    const bool done = due < BenchData::referenceDate ? m_rng.chance(0.92) : m_rng.chance(0.05);
                    // Seven of the ten entries are empty, so about 70 percent of the tasks are
                    // assigned to nobody.
                    static const char *const helpers[] = {"", "", "", "", "", "", "", "David", "Sharon", "Rachel"};
                    task({e.id, e.def.kind, subject, row.at(0), due, row.at(4), done, m_rng.pick(helpers)});
                }
            }
        }
        // Personal tasks belong to no event: they have the party id 0 and no event type. The list
        // is repeated for each unit of the scale, with new dates.
        for (int copy = 0; copy < m_scale; ++copy) {
            for (const char *t : personalTasks) {
                const QDate due = BenchData::referenceDate.addDays(m_rng.range(-60, 120));
                task({0, QVariant(), QStringLiteral("Personal"), u8(t), due, QVariant(),
                      due < BenchData::referenceDate && m_rng.chance(0.7), QStringLiteral("")});
            }
        }
    }

    // --- envelopes and labels -----------------------------------------------------------------

    void writeMailing()
    {
        // Only the types marked as default are used; each of them gets a setup of its own for
        // every event.
        const Recordset envelopeTypes = m_c.query(QStringLiteral(
            "SELECT EnvelopeTypeID FROM EnvelopeTypes WHERE [Default] = ? ORDER BY EnvelopeTypeID"), {true});
        const Recordset labelTypes = m_c.query(QStringLiteral(
            "SELECT LabelTypeID FROM LabelTypes WHERE [Default] = ? ORDER BY LabelTypeID"), {true});
        Insert envelope(m_c, "EnvelopeSetup", {"PartyID", "EnvelopeTypeID"});
        Insert label(m_c, "LabelSetup", {"PartyID", "LabelTypeID"});
        Insert envelopeText(m_c, "EnvelopeText", {"EnvelopeID", "PartyGroupID", "GuestID", "LookUp", "Label"});
        Insert labelText(m_c, "LabelText", {"LabelSetupID", "PartyGroupID", "GuestID", "LookUp", "Label"});

        for (const EventState &e : m_events) {
            // One merged row per household, in household order, as the merge builder writes them.
            std::vector<const Invitation *> byHousehold;
            for (const Invitation &inv : e.invitations)
                byHousehold.push_back(&inv);
            // Invitations are stored in the order of their score. A household occurs once per
            // event, so sorting by its position leaves no ties.
            std::sort(byHousehold.begin(), byHousehold.end(), [](const Invitation *a, const Invitation *b) { return a->household < b->household; });
            struct Merge { qint64 partyGroupId; QString ids, lookUp, label; };
            // The texts of an event are built once and then written for each envelope and label
            // type.
            std::vector<Merge> merges;
            for (const Invitation *inv : byHousehold) {
                const Household &h = m_households[static_cast<std::size_t>(inv->household)];
                QStringList ids;
                const Person *partner = nullptr;
                for (int position : inv->members) {
                    const Person &p = h.people[static_cast<std::size_t>(position)];
                    // Children are not named on the envelope. The ids of the adults are joined
                    // with semicolons, such as "12;13".
                    if (p.type == 2)
                        continue;
                    ids << QString::number(p.id);
                    if (p.type == 1)
                        partner = &p;
                }
                const Person &first = h.people[static_cast<std::size_t>(inv->members.front())];
                const QString address = mergeAddress(h);
                // The look-up name is that of the head alone, and the label has the couple's
                // formal names above the address. The trimming removes the line break that is left
                // when there is no address.
                merges.push_back({inv->partyGroupId, ids.join(QLatin1Char(';')),
                                  joinWords({first.last, first.suffix}) + QStringLiteral(", ") + first.first.trimmed(),
                                  (formalNames(first, partner) + crlf + address).trimmed()});
            }
            for (const QVariantList &type : envelopeTypes.rows()) {
                const qint64 setup = envelope({e.id, type.at(0)});
                for (const Merge &m : merges)
                    envelopeText({setup, m.partyGroupId, m.ids, m.lookUp, m.label});
            }
            for (const QVariantList &type : labelTypes.rows()) {
                const qint64 setup = label({e.id, type.at(0)});
                for (const Merge &m : merges)
                    labelText({setup, m.partyGroupId, m.ids, m.lookUp, m.label});
            }
        }
    }

    // --- roles and honours --------------------------------------------------------------------

    // The roles of every kind of event, then the guests who hold them: at each event, each role's
    // holders among its invited guests (at a past event among those who came), relatives for most
    // family roles; an event more than a year ahead has given about half of them yet. One role per
    // guest and event.
    void writeRoles()
    {
        Insert role(m_c, "EventTypeRoles", {"EventTypeID", "RoleName"});
        struct KindRole { int kind; RoleDef def; qint64 id; };
        // Every kind has its own copy of a role with its own id, so the loop over the events
        // compares kinds before it gives out a role.
        std::vector<KindRole> roles;
        for (const KindRoles &group : rolesByKind())
            for (int kind : group.kinds)
                for (const RoleDef &def : group.roles)
                    roles.push_back({kind, def, role({kind, u8(def.name)})});

        // Roles are added to rows that writeEvents has inserted, which is why this step comes
        // after it.
        const QString assign = QStringLiteral("UPDATE Invitees SET RoleID = ? WHERE PartyID = ? AND GuestID = ?");
        for (const EventState &e : m_events) {
            const EventDef &def = e.def;
            const bool past = def.date < BenchData::referenceDate;
            // Up to a year ahead each role keeps its own chance; beyond that the chance is halved.
            const double given = def.date <= BenchData::referenceDate.addDays(365) ? 1.0 : 0.5;
            // The event's candidates by holder kind, all and relatives only: (invitation, member).
            std::vector<std::pair<std::size_t, std::size_t>> pool[3][2];
            for (std::size_t i = 0; i < e.invitations.size(); ++i) {
                const Invitation &inv = e.invitations[i];
                const Household &h = m_households[static_cast<std::size_t>(inv.household)];
                const bool relative = h.myFamily || isFamilyCategory(h.category);
                for (std::size_t k = 0; k < inv.members.size(); ++k) {
                    const Person &p = h.people[static_cast<std::size_t>(inv.members[k])];
                    if (p.guestOf || (past && !inv.attending[k]))
                        continue;
                    // Without a birthday a child counts as 10 years old and an adult as 45, so the
                    // child can hold a child's role and the adult an adult's.
                    const int age = p.birthday.isValid() ? ageOn(p.birthday, def.date) : (p.type == 2 ? 10 : 45);
                    // The three tests stand in the order of Holder (Adult, Young, Child), since
                    // the enumerator's value selects the pool below.
                    const bool fits[3] = {p.type != 2 || age >= 21, age >= 16 && age <= 40, p.type == 2 && age >= 4 && age <= 12};
                    for (int who = 0; who < 3; ++who) {
                        if (!fits[who])
                            continue;
                        pool[who][0].push_back({i, k});
                        if (relative)
                            pool[who][1].push_back({i, k});
                    }
                }
            }
            QSet<qint64> holding; // guests of this event with a role, membership only
            for (const KindRole &r : roles) {
                // The comparison of kinds comes first, so a role of another kind takes no draw.
                if (r.kind != def.kind || !m_roleRng.chance(r.def.chance * given))
                    continue;
                const int who = static_cast<int>(r.def.who);
                for (int n = 0; n < r.def.holders; ++n) {
                    // Three out of four family roles go to a relative if there is one. Otherwise
                    // the choice is among all candidates, which include the relatives.
                    const bool relative = r.def.family && !pool[who][1].empty() && m_roleRng.chance(0.75);
                    const auto &candidates = pool[who][relative ? 1 : 0];
                    if (candidates.empty())
                        break;
                    // A guest who already has a role is drawn again, at most 20 times. After that
                    // the place stays empty, so a small event with few candidates cannot hold up
                    // the run.
                    for (int attempt = 0; attempt < 20; ++attempt) {
                        const auto [i, k] = m_roleRng.pickFrom(candidates);
                        const Invitation &inv = e.invitations[i];
                        const qint64 guest = m_households[static_cast<std::size_t>(inv.household)]
                                                 .people[static_cast<std::size_t>(inv.members[k])]
                                                 .id;
                        if (holding.contains(guest))
                            continue;
                        holding.insert(guest);
                        m_c.execute(assign, {r.id, e.id, guest});
                        break;
                    }
                }
            }
        }
    }

    Connection &m_c;
    Rng m_rng;
    int m_scale;
    // A second generator, so that the drawing of roles does not move the sequence the other rows
    // depend on.
    Rng m_roleRng{roleSeed};
    std::vector<QString> m_categories;
    std::vector<int> m_categoryWeights;
    std::vector<Household> m_households;
    std::vector<BusinessCategory> m_trades;
    // The ids of the businesses for each trade number, filled by writeBusinesses and read by
    // planBudgets. A business with two trades is in both lists.
    std::vector<std::vector<qint64>> m_vendorsByTrade;
    QSet<QString> m_businessNames; // membership only, never iterated
    std::vector<EventState> m_events;
};

} // namespace

void generate(Connection &connection, int scale)
{
    // The one transaction holds about 8 MB a scale: a page cache that holds it keeps every
    // statement in memory (a spilling cache costs milliseconds a statement).
    const QVariant cacheSize = connection.scalar(QStringLiteral("PRAGMA cache_size"));
    const auto setCache = [&connection](qint64 size) {
        connection.execute(QStringLiteral("PRAGMA cache_size = %1").arg(size));
    };
    if (scale > 1)
        setCache(-32768LL * scale);
    connection.beginTrans();
    try {
        // The generator lives for this statement only; its plan is released before the commit.
        Generator(connection, scale).run();
        connection.commitTrans();
    } catch (...) {
        // The transaction is rolled back only if one is still open, and before the cache size is
        // restored. The exception then goes on to the caller, so a failed run leaves none of its
        // rows behind.
        if (connection.transactionDepth() > 0)
            connection.rollbackTrans();
        if (scale > 1)
            setCache(cacheSize.toLongLong());
        throw;
    }
    if (scale > 1)
        setCache(cacheSize.toLongLong());
}

QString createDatabase(const QString &path, int scale)
{
    // An existing file is refused before anything is written, so the removal at the end can only
    // concern a file that this call has made. An empty text returned means success.
    if (QFile::exists(path))
        return QStringLiteral("%1 exists already").arg(path);
    const QString problem = Schema::createDatabase(path);
    if (!problem.isEmpty())
        return problem;
    // The failure is kept outside the inner block. The block ends the connection first, because an
    // open file cannot be deleted on Windows.
    QString failure;
    {
        CDBConnection db(path);
        Connection &c = db.DBConnection();
        try {
            if (!c.isOpen())
                failure = QStringLiteral("cannot open ") + path;
            else
                generate(c, scale);
        } catch (const DbError &e) {
            failure = e.message();
        } catch (const std::exception &e) {
            // Also takes in the logic errors thrown when the planned totals do not add up, so
            // callers get a text and no exception of that kind.
            failure = QString::fromUtf8(e.what());
        }
    }
    if (!failure.isEmpty())
        QFile::remove(path);
    return failure;
}

} // namespace BenchData
