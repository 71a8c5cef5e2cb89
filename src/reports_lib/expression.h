#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// The "=" expressions of fields and group breaks: column names, text in single or double quotes,
// numbers, text joined with & or +, and the text functions Left, Right, Mid, Trim, UCase and
// LCase. A Null part gives Null, as in the database's own expressions.
class ReportExpression
{
public:
    using Lookup = std::function<QVariant(const QString &column)>;

    // Text after the "="; an expression that cannot be read evaluates to Null.
    explicit ReportExpression(const QString &text);
    ~ReportExpression();
    ReportExpression(ReportExpression &&) noexcept;
    ReportExpression &operator=(ReportExpression &&) noexcept;

    bool isValid() const { return m_root != nullptr; }
    QVariant evaluate(const Lookup &column) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};
