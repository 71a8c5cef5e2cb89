#pragma once

#include "platform/modelapi.h"
#include "platform/notice.h"
#include "platform/printer.h"
#include "reportdoc/pagemodel.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtPlugin>

#include <functional>
#include <memory>

KELVORA_MODEL_API_BEGIN

// What crosses between the program and the reports library KelvoraReports: the creatable class
// Report (the factory) and the report objects it hands out. Nothing throws across: failures come
// back as results.

// One report object: properties by name, a printer, a run that lays the pages out.
class IReportObject
{
public:
    virtual ~IReportObject() = default;

    // The name of its report definition (rptGuestList, ...).
    virtual QString definitionName() const = 0;
    // Sets a property by name, without regard to letter case. False when the report does not
    // declare the property (the engine's own Width and Height are accepted on every report).
    [[nodiscard]] virtual bool setProperty(const QString &name, const QVariant &value) = 0;

    // The printer the report lays out for and prints with; the preview window gives its own.
    virtual const ReportPrinter &printer() const = 0;
    virtual void setPrinter(const ReportPrinter &printer) = 0;

    // Runs the report once: start, sections, end. False when it was cancelled (no pages) or failed
    // (errorText() says why). A second call does nothing and answers as the first did.
    virtual bool run() = 0;
    virtual bool hasRun() const = 0;
    // Ends a running report; the pages made so far stay.
    virtual void stop() = 0;
    // Called by run() each time a page is finished, with the number of pages made so far:
    // document() holds them, except for texts that wait for the page count. The handler may call
    // stop() and may let the event loop turn; it must not destroy the report. A run started from
    // inside it does nothing. An empty handler removes it. A report that never calls it runs in
    // one piece.
    virtual void setPageHandler(std::function<void(int pageCount)> /*handler*/) {}
    // What the report has to say to the user from its run (that it had nothing to print, or more
    // columns than fit), in the order it came up: the screen that runs it shows them once run()
    // has returned. A copy made by remade() has its own.
    virtual QList<Notice> notes() const { return {}; }
    virtual QString errorText() const = 0;

    // The pages of the run.
    virtual const ReportDoc::Document &document() const = 0;
    // The name the report's print job carries.
    virtual QString documentName() const = 0;

    // A new object of the same report with the same properties and printer, not yet run (to lay
    // it out again for other paper); null where the report cannot be made again.
    virtual std::unique_ptr<IReportObject> remade() const { return nullptr; }
};

// The creatable class Report.
class IReportFactory
{
public:
    virtual ~IReportFactory() = default;
    // Stored; nothing reads them and GetNewReport does not pass them on.
    virtual void setConnectionString(const QString &value) = 0;
    virtual void setSQLWhere(const QString &value) = 0;
    virtual void setSQLOrderBy(const QString &value) = 0;
    // A new report object for a name the library offers (exact, case-sensitive), else null.
    virtual std::unique_ptr<IReportObject> GetNewReport(const QString &strReportName) = 0;
};

// The plugin's root object.
class IReportsLibrary
{
public:
    virtual ~IReportsLibrary() = default;
    virtual std::unique_ptr<IReportFactory> createReport() = 0;
};

#define KelvoraReports_iid "org.kelvora.KelvoraReports.IReportsLibrary/1.2"
Q_DECLARE_INTERFACE(IReportsLibrary, KelvoraReports_iid)

KELVORA_MODEL_API_END
