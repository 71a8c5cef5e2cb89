#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// The "=" expressions of fields and group breaks: column names, text in single or double quotes,
// numbers, the operators of the database's own expressions and the text functions Left, Right,
// Mid, Trim, UCase and LCase.
//   &         joins texts; a missing (Null) part counts as empty text
//   + - * /   arithmetic on numbers (a text that reads as a number counts as one); + of two texts
//             joins them; a Null part gives Null
// * and / bind before + and -, which bind before &.
class ReportExpression
{
public:
    using Lookup = std::function<QVariant(const QString &column)>;

    // What an expression that cannot be read or evaluated throws: its message names the expression.
    class Error : public std::runtime_error
    {
    public:
        explicit Error(const QString &message) : std::runtime_error(message.toStdString()) {}
    };

    // Text after the "=".
    explicit ReportExpression(const QString &text);
    ~ReportExpression();
    ReportExpression(ReportExpression &&) noexcept;
    ReportExpression &operator=(ReportExpression &&) noexcept;

    bool isValid() const { return m_root != nullptr; }
    // Throws Error when the expression cannot be read, or its values do not go with its operators.
    QVariant evaluate(const Lookup &column) const;

    struct Node;

private:
    QString m_text;
    std::unique_ptr<Node> m_root;
};
