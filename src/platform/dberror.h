#pragma once

#include "platform/modelapi.h"

#include <QString>

#include <stdexcept>

KELVORA_MODEL_API_BEGIN

// The one exception the data layer throws. Its description is what the user reads: a plain
// sentence of what failed and what to do, never SQL text or the engine's own words. Its detail
// keeps those (the engine's message and the statement) for code that must look at them.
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

    // A failure already told in the user's words; its detail is the same text.
    DbError(Kind kind, const QString &description, int nativeCode = 0) : DbError(kind, description, description, nativeCode)
    {
    }
    DbError(Kind kind, const QString &description, const QString &detail, int nativeCode)
        : std::runtime_error(description.toStdString()), m_kind(kind), m_description(description), m_detail(detail),
          m_nativeCode(nativeCode)
    {
    }

    Kind kind() const { return m_kind; }
    bool isDuplicateKey() const { return m_kind == Kind::DuplicateKey; }
    // What the user reads (what() gives it too).
    const QString &description() const { return m_description; }
    // The same as description(), under its older name.
    const QString &message() const { return m_description; }
    // The engine's message with the statement or file it concerns; the description when there is none.
    const QString &detail() const { return m_detail; }
    // The message with the engine's number before it ("13 : The disk is full. ..."), where a number is
    // shown at all; the description alone when there is none.
    QString numberedText() const
    {
        return m_nativeCode == 0 ? m_description : QString::number(m_nativeCode) + QStringLiteral(" : ") + m_description;
    }
    // What a message shows of any failure: numberedText() of the data layer's, the text of any other.
    static QString numberedTextOf(const std::exception &error)
    {
        const auto *db = dynamic_cast<const DbError *>(&error);
        return db ? db->numberedText() : QString::fromUtf8(error.what());
    }
    // SQLite's extended result code, 0 when the failure did not come from SQLite.
    int nativeCode() const { return m_nativeCode; }
    // Whether the disk had no room left (SQLite's SQLITE_FULL, also given to a file write that found
    // the disk full).
    bool isDiskFull() const { return (m_nativeCode & 0xff) == diskFullCode; }
    static constexpr int diskFullCode = 13;
    // Whether the failure ended the whole open transaction (the engine undid every change not yet
    // committed), so that what a window shows of those changes is no longer stored.
    bool endedTransaction() const { return m_endedTransaction; }
    void setEndedTransaction(const QString &description)
    {
        m_endedTransaction = true;
        m_description = description;
        static_cast<std::runtime_error &>(*this) = std::runtime_error(description.toStdString());
    }

private:
    Kind m_kind;
    QString m_description;
    QString m_detail;
    int m_nativeCode;
    bool m_endedTransaction = false;
};

KELVORA_MODEL_API_END
