#include "reports_lib/sheetreport.h"

#include "reports_lib/definitions.h"

SheetReport::SheetReport(const QString &definitionName)
    : ContractReport(definitionName, ReportDefinitions::properties(definitionName), false)
{
    Engine::PageSettings &page = pageSettings();
    page.topMargin = 0;
    page.bottomMargin = 0;
    page.leftMargin = 0;
    page.rightMargin = 0;
    for (Engine::Section *unused : {&reportHeader(), &pageHeader(), &pageFooter(), &reportFooter()}) {
        unused->height = 0;
        unused->visible = false;
    }
    // A group without a break column whose footer follows every copy, not only where a value
    // changes: each copy then stands at its pitch also when neighbouring rows are alike.
    const Group space = addGroup(QStringLiteral("ghSpace"), QStringLiteral("gfSpace"));
    space.header->height = 0;
    space.footer->height = 0;
    space.footer->followsEveryDetail = true;
    m_spacer = space.footer;
}

bool SheetReport::run()
{
    if (!hasRun())
        m_busy.emplace();
    const bool result = ContractReport::run();
    m_busy.reset();
    return result;
}

void SheetReport::reportEnd()
{
    m_busy.reset();
}
