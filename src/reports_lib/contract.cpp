#include "reports_lib/contract.h"

#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/module3.h"
#include "reportdoc/textmetrics.h"
#include "reports_lib/reportcontrols.h"
#include "reports_lib/reportformat.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPageSize>

#include <algorithm>
#include <cmath>

#include <dlfcn.h>

using Engine::Field;
using Engine::Image;
using Engine::Label;
using Engine::Line;
using Engine::Section;

namespace {
QString &folderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

const QStringList &ContractReport::standardProperties()
{
    static const QStringList names = {QStringLiteral("TimeFormat"), QStringLiteral("DateFormat"),
                                      QStringLiteral("ConnectionString"), QStringLiteral("SQLWhere"),
                                      QStringLiteral("SQLOrderBy"), QStringLiteral("ReportName"),
                                      QStringLiteral("Criteria")};
    return names;
}

ContractReport::ContractReport(const QString &definitionName, const QStringList &declared, bool withStandard)
    : Engine::Report(definitionName)
{
    QStringList names = withStandard ? standardProperties() : QStringList();
    names += declared;
    for (const QString &name : names) {
        const QString key = name.toLower();
        if (key == QLatin1String("connectionstring")) {
            declareProperty(name, [this](const QVariant &v) { dataControl().connectionString = v.toString(); });
        } else if (key == QLatin1String("sqlparameters")) {
            declareProperty(name, [this](const QVariant &v) { dataControl().parameters = v.toList(); });
        } else if (key == QLatin1String("timeformat")) {
            declareProperty(name, [this, name](const QVariant &v) {
                keepProperty(name, keptTimeFormat(v.toString()));
            });
        } else if (key == QLatin1String("reportname")) {
            declareProperty(name, [this](const QVariant &v) {
                if (auto *label = control<Label>(QStringLiteral("lblReportName")))
                    label->caption = v.toString();
            });
        } else if (key == QLatin1String("criteria")) {
            declareProperty(name, [this](const QVariant &v) {
                if (auto *label = control<Label>(QStringLiteral("lblCriteria")))
                    label->caption = v.toString();
            });
        } else {
            declareProperty(name);
        }
    }
}

QString ContractReport::composeQuery(const QString &selectFrom, const QString &sqlWhere, const QString &condition,
                                     const QString &orderBy)
{
    QString sql = selectFrom + sqlWhere;
    if (!condition.isEmpty())
        sql += (sqlWhere.contains(QLatin1String("WHERE"), Qt::CaseInsensitive) ? QStringLiteral(" and ")
                                                                                 : QStringLiteral(" Where "))
               + condition;
    return sql + QLatin1Char(' ') + orderBy;
}

QString ContractReport::keptTimeFormat(const QString &pattern)
{
    return Module3::replacedOutsideQuotes(pattern, QStringLiteral("AP"), QStringLiteral("AMPM"));
}

QString ContractReport::libraryFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&ContractReport::libraryFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir::currentPath();
}

void ContractReport::setLibraryFolder(const QString &folder)
{
    folderOverride() = folder;
}

void ContractReport::addTitles(Section &section, double width)
{
    auto *title = section.add<Label>(QStringLiteral("lblReportName"));
    title->left = 90;
    title->top = 90;
    title->width = width;
    title->height = 360;
    title->font.size = 14;
    title->font.bold = true;
    title->alignment = 2;
    auto *criteria = section.add<Label>(QStringLiteral("lblCriteria"));
    criteria->left = 90;
    criteria->top = 450;
    criteria->width = width;
    criteria->height = 270;
    criteria->alignment = 2;
    section.height = std::max(section.height, 810.0);
}

namespace {

// Where the standard footer's page number begins, in twips.
constexpr double contractPageNumberLeft = 4770;

} // namespace

void ContractReport::addStandardFooter(double ruleWidth, double logoLeft, double logoWidth)
{
    Section &footer = pageFooter();
    footer.height = std::max(footer.height, 870.0);
    footer.add<Line>(QStringLiteral("Line2"))->set(180, 90, 180 + ruleWidth, 90);
    ReportControls::addCaption(footer, QStringLiteral("lblDatePrinted"), QStringLiteral("Date Printed:"), 180, 270, 2250);
    Field *number = ReportControls::addText(footer, QStringLiteral("Field3"), QString(), contractPageNumberLeft, 270, 450);
    number->makePageNumber();
    number->alignment = 1;
    ReportControls::addCaption(footer, QStringLiteral("lblOf"), QStringLiteral("of"), 5220, 270, 360)->alignment = 2;
    ReportControls::addText(footer, QStringLiteral("txtPageTtl"), QString(), 5580, 270, 450)->makePageCount();
    auto *logo = footer.add<Image>(QStringLiteral("Image1"));
    logo->left = logoLeft;
    logo->top = 180;
    logo->width = logoWidth;
    logo->height = 540;
    footer.onFormat = [this] { setDatePrinted(); };
}

void ContractReport::standardStart(int logoSizing)
{
    const QString logoPath = QDir(libraryFolder()).filePath(QStringLiteral("rptlogo.gif"));
    for (Section *section : sections()) {
        for (const auto &control : section->controls) {
            auto *image = dynamic_cast<Image *>(control.get());
            if (image && (image->name == QLatin1String("Image1") || image->name == QLatin1String("imgLogo"))) {
                if (image->load(logoPath))
                    image->sizeMode = logoSizing;
            }
        }
    }
    const ReportPrinter &device = printer();
    pageSettings().setPaperSize(device.paperSize());
    if (device.paperSize() >= PaperSizes::firstCustom) {
        pageSettings().setPaperWidth(device.paperWidth());
        pageSettings().setPaperHeight(device.paperHeight());
    }
    pageSettings().rightMargin = 10;
    fitFurnitureToPaper();
}

void ContractReport::fitFurnitureToPaper()
{
    // The titles, the footer's rule and its logo are drawn for Letter; on other paper they span
    // the paper's own width, so the titles centre on it and the footer ends as far from its edge.
    const int orientation = printer().orientation();
    Engine::PageSettings letter;
    letter.setPaperSize(PaperSizes::idOf(int(QPageSize::Letter)));
    const double spare = pageSettings().pageSize(orientation).width() - letter.pageSize(orientation).width();
    if (spare == 0)
        return;
    for (Section *section : sections()) {
        for (const auto &control : section->controls) {
            if (control->name == QLatin1String("lblReportName") || control->name == QLatin1String("lblCriteria"))
                control->width = std::max(0.0, control->width + spare);
        }
    }
    for (const auto &control : pageFooter().controls) {
        if (auto *rule = dynamic_cast<Line *>(control.get()); rule && rule->y1 == rule->y2)
            rule->x2 = std::max(rule->x1, rule->x2 + spare);
        else if (control->name == QLatin1String("Image1"))
            control->left = std::max(0.0, control->left + spare);
    }
}

void ContractReport::setDatePrinted()
{
    if (m_datePrintedSet)
        return;
    auto *label = control<Label>(QStringLiteral("lblDatePrinted"));
    if (!label)
        return;
    m_datePrintedSet = true;
    label->caption = QStringLiteral("Date Printed: ")
                     + DateText::localeDate(Clock::current().today(), ReportFormat::shortDatePattern());
    // A long date pattern widens the box to its text, up to the page number beside it.
    const double room = contractPageNumberLeft - label->left;
    label->width = std::clamp(std::ceil(ReportDoc::textWidth(label->caption, label->font)) + 60, label->width, room);
}

void ContractReport::turnToLandscape()
{
    printerObject().setOrientation(2);
    control<Label>(QStringLiteral("lblReportName"))->width = landscapeWidth;
    control<Label>(QStringLiteral("lblCriteria"))->width = landscapeWidth;
}

void ContractReport::placeLogoInLandscape()
{
    auto *logo = control<Image>(QStringLiteral("imgLogo"));
    if (!logo || printer().orientation() != 2)
        return;
    const double printable = pageSettings().pageSize(printer().orientation()).width() - pageSettings().leftMargin
                             - pageSettings().rightMargin;
    logo->left = printable - logo->width - 50;
}
