#pragma once

#include "reports_lib/engine.h"

#include <QString>
#include <QStringList>

// What every report object of the library keeps: its properties set by name and their shared
// effects, the shared page furniture (title, criteria, "Date Printed: ", page n of m, the optional
// logo beside the library), the start steps and the query rule.
class ContractReport : public Engine::Report
{
public:
    // The seven shared properties.
    static const QStringList &standardProperties();

    // declared: the report's own properties besides the seven (or instead of them, when
    // withStandard is false).
    ContractReport(const QString &definitionName, const QStringList &declared, bool withStandard = true);

    // The stored values, as the handlers read them.
    QString timeFormat() const { return property(QStringLiteral("TimeFormat")).toString(); }
    QString dateFormat() const { return property(QStringLiteral("DateFormat")).toString(); }
    QString sqlWhere() const { return property(QStringLiteral("SQLWhere")).toString(); }
    QString sqlOrderBy() const { return property(QStringLiteral("SQLOrderBy")).toString(); }

    // The query rule: the report's own select list and FROM text (ending in a blank), the caller's
    // filter unchanged, the report's own condition joined with " and " when the filter holds WHERE
    // (in any letter case) and with " Where " otherwise, then a blank and the order clause.
    static QString composeQuery(const QString &selectFrom, const QString &sqlWhere, const QString &condition,
                                const QString &orderBy);
    // A kept time pattern: every "AP" becomes "AMPM" (exact letter case).
    static QString keptTimeFormat(const QString &pattern);

    // The folder the logo is looked for in: the library's own (tests may point elsewhere).
    static QString libraryFolder();
    static void setLibraryFolder(const QString &folder);

protected:
    // The title and subtitle lines in section (page header, or report header on the reports that
    // show them once).
    void addTitles(Engine::Section &section, double width = 10620);
    // The shared page footer: rule, "Date Printed:", page number "of" page count, logo.
    void addStandardFooter(double ruleWidth = 10710, double logoLeft = 7110, double logoWidth = 3510);
    // Start steps 1 to 3: the logo (display setting logoSizing), the paper size of the printer,
    // the right margin of 10 twips.
    void standardStart(int logoSizing = 1);
    // "Date Printed: " and today's date, in the system's short form: the date the run started,
    // read once for all its pages.
    void setDatePrinted();
    // With the printer in landscape, the logo imgLogo ends 50 twips inside the printable width.
    void placeLogoInLandscape();
    // The page turned to landscape for a table too wide for portrait: the titles and criteria
    // centred across landscapeWidth.
    void turnToLandscape();
    static constexpr double landscapeWidth = 14400;

private:
    void fitFurnitureToPaper();

    bool m_datePrintedSet = false;
};
