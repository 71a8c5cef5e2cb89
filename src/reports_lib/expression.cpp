/*
 * Parses a report expression into a tree of nodes once and evaluates that tree against a column
 * lookup supplied with each call. The parser is a recursive descent with one method per precedence
 * level, and a null node passed up through the levels means the text could not be read.
 * Construction does not report that; it leaves an empty root, and evaluating throws instead. The
 * evaluator walks the tree bottom up on QVariants, using the helpers between the two classes to
 * decide what counts as null, text, whole or numeric. Nulls spread through arithmetic but vanish
 * in concatenation.
 */
#include "reports_lib/expression.h"

#include <cmath>
#include <optional>

// The parser guarantees the shape the evaluator indexes without checking: Negate has one argument,
// Operator has two and a name of one character, and Call has none or more. Literal and Column have
// no arguments.
struct ReportExpression::Node
{
    enum class Kind { Literal, Column, Call, Operator, Negate } kind = Kind::Literal;
    QVariant literal;
    QString name; // column, function (lower case) or operator
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

using ExpressionNode = ReportExpression::Node;

// Works on a single text from front to back without backtracking. It keeps a reference to the
// text, so the string must outlive the parser.
class ExpressionParser
{
public:
    explicit ExpressionParser(const QString &text) : m_text(text) {}

    std::unique_ptr<ExpressionNode> parse()
    {
        auto node = concatenation();
        skipBlanks();
        // Anything left after a complete expression makes the whole text unreadable: "2 abc" stops
        // after the 2 and yields null.
        if (!node || m_pos != m_text.size())
            return nullptr;
        return node;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Blanks are skipped even when the character does not match. That is harmless, since no token
    // starts with a blank, and quoted text is read without this method.
    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // The operator among ops at the current place, or a null char.
    QChar takeAny(const char *ops)
    {
        for (const char *op = ops; *op; ++op) {
            if (take(QLatin1Char(*op)))
                return QLatin1Char(*op);
        }
        return QChar();
    }

    using Level = std::unique_ptr<ExpressionNode> (ExpressionParser::*)();

    // Reads one level of left-associative operators, with next reading the tighter-binding
    // operands. What has been read so far becomes the left argument of each new node, so 10 - 4 -
    // 3 is (10 - 4) - 3 = 3. An operator without a right operand fails the whole expression.
    std::unique_ptr<ExpressionNode> binary(const char *ops, Level next)
    {
        auto left = (this->*next)();
        while (left) {
            const QChar op = takeAny(ops);
            if (op.isNull())
                break;
            auto right = (this->*next)();
            if (!right)
                return nullptr;
            auto joined = std::make_unique<ExpressionNode>();
            joined->kind = ExpressionNode::Kind::Operator;
            joined->name = op;
            joined->args.push_back(std::move(left));
            joined->args.push_back(std::move(right));
            left = std::move(joined);
        }
        return left;
    }

    // Loosest level, so sums are worked out before they are joined: 'N' & 1 + 2 gives "N3".
    std::unique_ptr<ExpressionNode> concatenation() { return binary("&", &ExpressionParser::additive); }
    std::unique_ptr<ExpressionNode> additive() { return binary("+-", &ExpressionParser::multiplicative); }
    std::unique_ptr<ExpressionNode> multiplicative() { return binary("*/", &ExpressionParser::unary); }

    // Calls itself for the operand, so signs may be stacked (--5 is 5) and may follow another
    // operator (2 * -3). It binds tighter than * and /.
    std::unique_ptr<ExpressionNode> unary()
    {
        if (take(QLatin1Char('-'))) {
            auto operand = unary();
            if (!operand)
                return nullptr;
            auto node = std::make_unique<ExpressionNode>();
            node->kind = ExpressionNode::Kind::Negate;
            node->args.push_back(std::move(operand));
            return node;
        }
        return term();
    }

    // Called with the position on the opening quote. A doubled quote stands for one quote
    // character, so 'it''s' reads as it's; a text that ends before its closing quote fails.
    std::unique_ptr<ExpressionNode> quoted(QChar quote)
    {
        QString value;
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            if (m_text.at(m_pos) == quote) {
                if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == quote) {
                    value += quote;
                    ++m_pos;
                    continue;
                }
                ++m_pos;
                auto node = std::make_unique<ExpressionNode>();
                node->literal = value;
                return node;
            }
            value += m_text.at(m_pos);
        }
        return nullptr;
    }

    std::unique_ptr<ExpressionNode> number()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char('.')))
            ++m_pos;
        const QString digits = m_text.mid(start, m_pos - start);
        auto node = std::make_unique<ExpressionNode>();
        bool ok = false;
        // The point decides the type: 2 becomes a whole number and 2.0 a double, which later
        // selects whole or floating arithmetic. Digits that do not convert, such as 1.2.3, fail.
        if (digits.contains(QLatin1Char('.')))
            node->literal = digits.toDouble(&ok);
        else
            node->literal = digits.toLongLong(&ok);
        return ok ? std::move(node) : nullptr;
    }

    std::unique_ptr<ExpressionNode> term()
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            return nullptr;
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('(')) {
            ++m_pos;
            auto inner = concatenation();
            return take(QLatin1Char(')')) ? std::move(inner) : nullptr;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            return quoted(c);
        if (c.isDigit())
            return number();
        // A name: a column (possibly qualified or in brackets) or a function.
        QString name;
        while (m_pos < m_text.size()) {
            const QChar ch = m_text.at(m_pos);
            // Brackets are dropped and their content is taken as it stands, blanks included, so
            // [Unit Price] names the column Unit Price. Bracketed and plain parts run together
            // into one name: a.[b c] becomes "a.b c".
            if (ch == QLatin1Char('[')) {
                const qsizetype close = m_text.indexOf(QLatin1Char(']'), m_pos);
                if (close < 0)
                    return nullptr;
                name += m_text.mid(m_pos + 1, close - m_pos - 1);
                m_pos = close + 1;
            } else if (ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('.')) {
                name += ch;
                ++m_pos;
            } else {
                break;
            }
        }
        if (name.isEmpty())
            return nullptr;
        auto node = std::make_unique<ExpressionNode>();
        // An opening parenthesis after the name, even with blanks between, makes it a function.
        // Only function names are lower-cased; a column name reaches the lookup as written.
        // Whether the function exists is checked on evaluation.
        if (take(QLatin1Char('('))) {
            node->kind = ExpressionNode::Kind::Call;
            node->name = name.toLower();
            if (!take(QLatin1Char(')'))) {
                do {
                    auto arg = concatenation();
                    if (!arg)
                        return nullptr;
                    node->args.push_back(std::move(arg));
                } while (take(QLatin1Char(',')));
                if (!take(QLatin1Char(')')))
                    return nullptr;
            }
            return node;
        }
        node->kind = ExpressionNode::Kind::Column;
        node->name = name;
        return node;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
};

bool expressionIsNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

bool expressionIsText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

// Bool counts as whole here, so code that needs True as -1 has to test for Bool first, as
// expressionNumber does.
bool expressionIsWhole(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The number a value stands for: numbers as they are (True is -1), a text that reads as one.
std::optional<QVariant> expressionNumber(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return QVariant(qlonglong(value.toBool() ? -1 : 0));
    if (expressionIsWhole(value))
        return QVariant(value.toLongLong());
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QVariant(value.toDouble());
    if (expressionIsText(value)) {
        // Whole is tried before double so that a text like "12" stays in whole arithmetic: "12" +
        // 1 is the whole number 13, while "12.5" + 1 is the double 13.5.
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qlonglong whole = text.toLongLong(&ok);
        if (ok)
            return QVariant(whole);
        const double d = text.toDouble(&ok);
        if (ok)
            return QVariant(d);
    }
    return std::nullopt;
}

QString expressionText(const QVariant &value)
{
    if (expressionIsNull(value))
        return QString();
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3, not
    // 0.30000000000000004.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

// Lives for one evaluation and holds references to the source text, used in error messages, and to
// the column lookup.
class ExpressionEvaluator
{
public:
    ExpressionEvaluator(const QString &source, const ReportExpression::Lookup &column) : m_source(source), m_column(column) {}

    QVariant eval(const ExpressionNode &node) const
    {
        switch (node.kind) {
        case ExpressionNode::Kind::Literal:
            return node.literal;
        case ExpressionNode::Kind::Column:
            return m_column(node.name);
        case ExpressionNode::Kind::Negate: {
            const QVariant value = eval(*node.args[0]);
            if (expressionIsNull(value))
                return QVariant();
            const QVariant n = requireNumber(value);
            return expressionIsWhole(n) ? QVariant(-n.toLongLong()) : QVariant(-n.toDouble());
        }
        case ExpressionNode::Kind::Operator:
            // Both operands are evaluated before apply looks at either, so an error on one side is
            // thrown even when the other side is null.
            return apply(node.name.at(0), eval(*node.args[0]), eval(*node.args[1]));
        case ExpressionNode::Kind::Call:
            return call(node);
        }
        return QVariant();
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        throw ReportExpression::Error(QStringLiteral("The expression \"%1\" %2.").arg(m_source, why));
    }

    // Returns either a qlonglong or a double, which is what lets callers choose their arithmetic
    // with expressionIsWhole alone.
    QVariant requireNumber(const QVariant &value) const
    {
        const std::optional<QVariant> n = expressionNumber(value);
        if (!n)
            fail(QStringLiteral("uses the text \"%1\" as a number").arg(value.toString()));
        return *n;
    }

    QVariant apply(QChar op, const QVariant &a, const QVariant &b) const
    {
        // Must come before the null check: & treats null as empty text, while the other operators
        // return null when either side is null.
        if (op == QLatin1Char('&'))
            return expressionText(a) + expressionText(b);
        if (expressionIsNull(a) || expressionIsNull(b))
            return QVariant();
        // Only two texts are joined by +. '5' + '3' is "53", but '5' + 3 converts the text and
        // gives 8.
        if (op == QLatin1Char('+') && expressionIsText(a) && expressionIsText(b))
            return a.toString() + b.toString();
        const QVariant x = requireNumber(a);
        const QVariant y = requireNumber(b);
        const bool whole = expressionIsWhole(x) && expressionIsWhole(y);
        switch (op.unicode()) {
        case '+':
            return whole ? QVariant(x.toLongLong() + y.toLongLong()) : QVariant(x.toDouble() + y.toDouble());
        case '-':
            return whole ? QVariant(x.toLongLong() - y.toLongLong()) : QVariant(x.toDouble() - y.toDouble());
        case '*':
            return whole ? QVariant(x.toLongLong() * y.toLongLong()) : QVariant(x.toDouble() * y.toDouble());
        // Only / gets here. It divides as doubles even for whole operands, so 7 / 2 is 3.5. A null
        // operand has already returned null, so null / 0 does not fail.
        default:
            if (y.toDouble() == 0)
                fail(QStringLiteral("divides by zero"));
            return QVariant(x.toDouble() / y.toDouble());
        }
    }

    QVariant call(const ExpressionNode &node) const
    {
        static const QStringList known = {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("mid"),
                                          QStringLiteral("trim"), QStringLiteral("ucase"), QStringLiteral("lcase")};
        // Checked before the arguments are evaluated, so an unknown function is reported ahead of
        // errors inside its arguments. A name added to this list also needs a branch below, or it
        // falls through to the lower-casing at the end.
        if (!known.contains(node.name))
            fail(QStringLiteral("calls %1, which reports do not know").arg(node.name));
        QVariantList args;
        for (const auto &arg : node.args)
            args.append(eval(*arg));
        // Only a null first argument makes the result null; a null length or start counts as 0.
        if (args.isEmpty() || expressionIsNull(args.first()))
            return QVariant();
        const QString text = expressionText(args.first());
        // A missing or negative number becomes 0, so left('abc') gives an empty text.
        auto count = [&](int i) { return i < args.size() ? std::max(0, args.at(i).toInt()) : 0; };
        if (node.name == QLatin1String("left"))
            return text.left(count(1));
        if (node.name == QLatin1String("right"))
            return text.right(count(1));
        if (node.name == QLatin1String("mid")) {
            // Positions count from 1, and a smaller start is raised to 1. mid('abcdef', 3, 2)
            // skips two characters and takes "cd"; without a length it runs to the end, "cdef".
            const int start = std::max(1, count(1));
            return args.size() > 2 ? text.mid(start - 1, count(2)) : text.mid(start - 1);
        }
        if (node.name == QLatin1String("trim"))
            return text.trimmed();
        if (node.name == QLatin1String("ucase"))
            return text.toUpper();
        return text.toLower();
    }

    const QString &m_source;
    const ReportExpression::Lookup &m_column;
};

} // namespace

// The text comes without the "=" that marks an expression in a data field; the grammar has no such
// sign, so a leading one makes the text unreadable.
ReportExpression::ReportExpression(const QString &text) : m_text(text), m_root(ExpressionParser(text).parse())
{
}

// The destructor and moves are defined here because they need the complete Node type.
ReportExpression::~ReportExpression() = default;
ReportExpression::ReportExpression(ReportExpression &&) noexcept = default;
ReportExpression &ReportExpression::operator=(ReportExpression &&) noexcept = default;

QVariant ReportExpression::evaluate(const Lookup &column) const
{
    if (!m_root)
        throw Error(QStringLiteral("The expression \"%1\" cannot be read.").arg(m_text));
    return ExpressionEvaluator(m_text, column).eval(*m_root);
}
