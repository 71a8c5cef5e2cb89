#include "stationery/stationeryprinting.h"

#include "platform/connection.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/recordset.h"
#include "report_ui/frmpreview.h"
#include "report_ui/model/reportmaker.h"
#include "reportdoc/reportinterface.h"
#include "stationery/frmprintpreview.h"
#include "stationery/model/richtextdocument.h"
#include "widgets/notices.h"

#include <stdexcept>

namespace {

StationeryPrinting::PreviewShow &stationeryPreviewShow()
{
    static StationeryPrinting::PreviewShow show = [](frmPreview &preview) { preview.exec(); };
    return show;
}

} // namespace

namespace StationeryPrinting {

PrintedDocument printedDocument(Connection &connection, qint32 stationeryId)
{
    const Recordset row = connection.query(QStringLiteral("SELECT StationeryID, MultiplePerPage, Document, LabelID "
                                                          "FROM StationerySetup WHERE StationeryID = ?"),
                                           {stationeryId});
    if (row.isEmpty())
        throw std::runtime_error("The document cannot be found.");
    PrintedDocument document;
    document.stationeryId = stationeryId;
    document.multiplePerPage = row.value(QStringLiteral("MultiplePerPage"));
    document.text = row.value(QStringLiteral("Document")).toString();
    document.labelId = row.value(QStringLiteral("LabelID"));
    return document;
}

Recordset cardSheet(Connection &connection, const QVariant &labelId)
{
    Recordset sheet;
    if (!labelId.isNull())
        sheet = connection.query(QStringLiteral("SELECT LabelHeight, LabelWidth, NumberAcross, NumberDown, TopMargin, LeftMargin, "
                                                "HPitch, VPitch, Orientation, PrinterName, PaperSize, PaperBin, Width, Height, "
                                                "UnitsOfMeasure FROM LabelDefinitions WHERE LabelID = ?"),
                                 {labelId});
    if (sheet.isEmpty())
        throw std::runtime_error("The card sheet of this document cannot be found.  Please choose one in the designer's "
                                 "Page Setup.");
    return sheet;
}

MailingText::Properties reportProperties(const PrintedDocument &document, const QString &connectionString,
                                         const Recordset &sheet, const QString &recipients)
{
    const auto column = [&sheet](const char *name) { return sheet.value(QLatin1String(name)); };
    MailingText::Properties properties{{QStringLiteral("StationeryID"), document.stationeryId},
            {QStringLiteral("ConnectionString"), connectionString},
            {QStringLiteral("Text"), document.text},
            {QStringLiteral("MultiplePerPage"), document.multiplePerPage.toInt() != 0},
            {QStringLiteral("PaperWidth"), column("Width")},
            {QStringLiteral("PaperHeight"), column("Height")},
            {QStringLiteral("TopMargin"), column("TopMargin")},
            {QStringLiteral("LeftMargin"), column("LeftMargin")},
            {QStringLiteral("NumberAcross"), column("NumberAcross")},
            {QStringLiteral("NumberDown"), column("NumberDown")},
            {QStringLiteral("LabelWidth"), column("LabelWidth")},
            {QStringLiteral("LabelHeight"), column("LabelHeight")},
            {QStringLiteral("HPitch"), column("HPitch")},
            {QStringLiteral("VPitch"), column("VPitch")}};
    if (!recipients.isEmpty())
        properties.append({QStringLiteral("SQL"), recipients});
    return properties;
}

void setPreviewShow(PreviewShow show)
{
    stationeryPreviewShow() = show ? std::move(show) : [](frmPreview &preview) { preview.exec(); };
}

void printOnCardSheet(Connection &connection, qint32 stationeryId, QWidget *parent, const QString &recipients)
{
    try {
        const PrintedDocument document = printedDocument(connection, stationeryId);
        const Recordset sheet = cardSheet(connection, document.labelId);
        const QString problem = MailingText::sheetProblem(MailingText::sheetMeasures(sheet), MailingText::SheetUse::Cards);
        if (!problem.isEmpty()) {
            Notices::inform(problem, Prompts::Icon::Warning);
            return;
        }
        std::unique_ptr<IReportObject> report = ReportMaker::newReport(QStringLiteral("Stationery"));
        for (const auto &property : reportProperties(document, connection.connectionString(), sheet, recipients)) {
            if (!report->setProperty(property.first, property.second))
                throw std::runtime_error(QStringLiteral("The report has no property %1.").arg(property.first).toStdString());
        }
        ReportPrinter printer = report->printer();
        printer.setOrientation(sheet.value(QStringLiteral("Orientation")).toInt() == 2 ? 2 : 1);
        report->setPrinter(printer);
        const bool ran = report->run();
        Notices::showAll(report->notes());
        if (!ran && !report->errorText().isEmpty())
            throw std::runtime_error(report->errorText().toStdString());
        frmPreview preview(parent);
        preview.RunReport(*report, 0);
        stationeryPreviewShow()(preview);
    } catch (const std::exception &error) {
        Notices::tellFailure(error, Prompts::Icon::None);
    }
}

void printStationery(Connection &connection, const RichTextDocument &shown, qint32 stationeryId, bool mailMerge, QWidget *parent,
                     const QString &recipients)
{
    bool severalPerPage = false;
    try {
        const PrintedDocument document = printedDocument(connection, stationeryId);
        severalPerPage = !document.multiplePerPage.isNull() && document.multiplePerPage.toInt() != 0;
        if (!severalPerPage) {
            frmPrintPreview preview(parent);
            preview.setRecipients(recipients);
            preview.ShowPreview(shown, stationeryId, mailMerge);
        }
    } catch (const std::exception &error) {
        Notices::tellFailure(error, Prompts::Icon::None);
        return;
    }
    if (severalPerPage)
        printOnCardSheet(connection, stationeryId, parent, recipients);
}

} // namespace StationeryPrinting
