#include "reports_lib/expression.h"

struct ReportExpression::Node
{
    enum class Kind { Literal, Column, Call, Join } kind = Kind::Literal;
    QVariant literal;
    QString name;
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

using Node = ReportExpression::Node;

class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    std::unique_ptr<Node> parse()
    {
        auto node = join();
        skipBlanks();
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

    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    std::unique_ptr<Node> join()
    {
        auto left = term();
        while (left) {
            if (!take(QLatin1Char('&')) && !take(QLatin1Char('+')))
                break;
            auto right = term();
            if (!right)
                return nullptr;
            auto joined = std::make_unique<Node>();
            joined->kind = Node::Kind::Join;
            joined->args.push_back(std::move(left));
            joined->args.push_back(std::move(right));
            left = std::move(joined);
        }
        return left;
    }

    std::unique_ptr<Node> term()
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            return nullptr;
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('(')) {
            ++m_pos;
            auto inner = join();
            return take(QLatin1Char(')')) ? std::move(inner) : nullptr;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString value;
            for (++m_pos; m_pos < m_text.size(); ++m_pos) {
                if (m_text.at(m_pos) == c) {
                    if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == c) {
                        value += c;
                        ++m_pos;
                        continue;
                    }
                    ++m_pos;
                    auto node = std::make_unique<Node>();
                    node->literal = value;
                    return node;
                }
                value += m_text.at(m_pos);
            }
            return nullptr;
        }
        if (c.isDigit()) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char('.')))
                ++m_pos;
            auto node = std::make_unique<Node>();
            node->literal = m_text.mid(start, m_pos - start).toDouble();
            return node;
        }
        // A name: a column (possibly qualified or in brackets) or a function.
        QString name;
        while (m_pos < m_text.size()) {
            const QChar ch = m_text.at(m_pos);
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
        auto node = std::make_unique<Node>();
        if (take(QLatin1Char('('))) {
            node->kind = Node::Kind::Call;
            node->name = name.toLower();
            if (!take(QLatin1Char(')'))) {
                do {
                    auto arg = join();
                    if (!arg)
                        return nullptr;
                    node->args.push_back(std::move(arg));
                } while (take(QLatin1Char(',')));
                if (!take(QLatin1Char(')')))
                    return nullptr;
            }
            return node;
        }
        node->kind = Node::Kind::Column;
        node->name = name;
        return node;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
};

QVariant eval(const Node &node, const ReportExpression::Lookup &column)
{
    switch (node.kind) {
    case Node::Kind::Literal:
        return node.literal;
    case Node::Kind::Column:
        return column(node.name);
    case Node::Kind::Join: {
        const QVariant a = eval(*node.args[0], column);
        const QVariant b = eval(*node.args[1], column);
        if (a.isNull() || b.isNull())
            return QVariant();
        return a.toString() + b.toString();
    }
    case Node::Kind::Call:
        break;
    }
    QVariantList args;
    for (const auto &arg : node.args)
        args.append(eval(*arg, column));
    if (args.isEmpty() || args.first().isNull())
        return QVariant();
    const QString text = args.first().toString();
    auto count = [&](int i) { return i < args.size() ? std::max(0, args.at(i).toInt()) : 0; };
    if (node.name == QLatin1String("left"))
        return text.left(count(1));
    if (node.name == QLatin1String("right"))
        return text.right(count(1));
    if (node.name == QLatin1String("mid")) {
        const int start = std::max(1, count(1));
        return args.size() > 2 ? text.mid(start - 1, count(2)) : text.mid(start - 1);
    }
    if (node.name == QLatin1String("trim"))
        return text.trimmed();
    if (node.name == QLatin1String("ucase"))
        return text.toUpper();
    if (node.name == QLatin1String("lcase"))
        return text.toLower();
    return QVariant();
}

} // namespace

ReportExpression::ReportExpression(const QString &text) : m_root(Parser(text).parse())
{
}

ReportExpression::~ReportExpression() = default;
ReportExpression::ReportExpression(ReportExpression &&) noexcept = default;
ReportExpression &ReportExpression::operator=(ReportExpression &&) noexcept = default;

QVariant ReportExpression::evaluate(const Lookup &column) const
{
    return m_root ? eval(*m_root, column) : QVariant();
}
