#pragma once

#include <QString>

#include <stdexcept>

// The one exception the data layer throws.
class DbError : public std::runtime_error
{
public:
    enum class Kind {
        General,      // any other failure of a statement
        DuplicateKey, // a unique index or key would be broken
        Constraint,   // NOT NULL, CHECK or foreign-key rule broken
        Busy,         // the file is locked by another process or connection
        NotOpen,      // the connection is closed (missing or unreadable file, or closed by its holder)
    };

    DbError(Kind kind, const QString &message, int nativeCode = 0)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_nativeCode(nativeCode)
    {
    }

    Kind kind() const { return m_kind; }
    bool isDuplicateKey() const { return m_kind == Kind::DuplicateKey; }
    const QString &message() const { return m_message; }
    // SQLite's extended result code, 0 when the failure did not come from SQLite.
    int nativeCode() const { return m_nativeCode; }

private:
    Kind m_kind;
    QString m_message;
    int m_nativeCode;
};
