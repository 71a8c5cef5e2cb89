#pragma once

#include "reports_lib/contract.h"

#include <memory>

class Connection;

// The seating reports: each party's particulars with four counts (households invited, households
// that answered, persons invited, persons attending) above its attending guests who have a table.
// The caller's SQLWhere is inserted unchanged into every branch of the statement, the report's own
// conditions joined to it by the query rule, so an empty filter lists every party's rows.
class RptSeating : public ContractReport
{
public:
    RptSeating(const QString &definitionName, const QStringList &declared);
    ~RptSeating() override;

protected:
    void reportEnd() override;
    // Opens the connection of the side queries.
    void openCounts();
    // The party header's location completed and its four counts of the current row's party.
    void fillPartyHeader(Engine::Section &header);
    // The detail's name from the current row's name parts.
    void fillName();

private:
    std::unique_ptr<Connection> m_counts;
};

// rptTableAssign, "Table Assignments By Table": the seating plan table by table (seat order), the
// guests with a table but no seat under "Not Seated" among the table names, and every table at
// which no attending guest sits. A table group breaks on its party and table id, so two tables of
// one name stay apart; its name and column headings stay with its first guest and come again at
// the top of a page that continues it.
class RptTableAssign final : public RptSeating
{
public:
    explicit RptTableAssign(const QStringList &declared);

    // The statement for a filter (a WHERE clause over Parties and Tables, or empty).
    static QString statement(const QString &sqlWhere);

protected:
    void reportStart() override;

private:
    int m_partyHeaders = 0;
};

// rptGuestTables, "Table Assignments By Guest": one list of the guests by last name, suffix and
// first name with their table, seat and menu choice ("Not Seated" without a seat).
class RptGuestTables final : public RptSeating
{
public:
    explicit RptGuestTables(const QStringList &declared);

    // The statement for a filter (a WHERE clause over the joined tables, or empty).
    static QString statement(const QString &sqlWhere);

protected:
    void reportStart() override;
};
