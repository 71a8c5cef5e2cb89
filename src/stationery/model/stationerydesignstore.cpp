#include "stationery/model/stationerydesignstore.h"

#include "platform/connection.h"
#include "platform/transaction.h"
#include "stationery/model/richtextdocument.h"

#include <cmath>

namespace {

const QString stationeryPageColumns = QStringLiteral(
    "Document, PrinterName, PaperSize, PaperBin, Height, Width, TopMargin, BottomMargin, LeftMargin, RightMargin, "
    "MultiplePerPage, LabelID, UnitsOfMeasure, Orientation");

StationeryPageRow stationeryRowOf(const Recordset &result, int row)
{
    StationeryPageRow out;
    auto text = [&](const char *field) { return result.at(row, QLatin1String(field)).toString(); };
    auto whole = [&](const char *field, qint32 fallback) {
        const QVariant value = result.at(row, QLatin1String(field));
        return value.isNull() ? fallback : value.toInt();
    };
    auto length = [&](const char *field, double fallback) {
        const QVariant value = result.at(row, QLatin1String(field));
        return Twips(value.isNull() ? fallback : value.toDouble());
    };
    out.document = text("Document");
    out.printerName = text("PrinterName");
    out.paperSize = whole("PaperSize", 1);
    out.paperBin = whole("PaperBin", 0);
    out.orientation = whole("Orientation", 1);
    out.unitsOfMeasure = whole("UnitsOfMeasure", 0);
    out.labelId = whole("LabelID", 0);
    const ReportDoc::PageGeometry letter;
    out.height = length("Height", letter.height);
    out.width = length("Width", letter.width);
    out.topMargin = length("TopMargin", letter.top);
    out.bottomMargin = length("BottomMargin", letter.bottom);
    out.leftMargin = length("LeftMargin", letter.left);
    out.rightMargin = length("RightMargin", letter.right);
    out.multiplePerPage = whole("MultiplePerPage", 0) != 0;
    return out;
}

qint32 stationeryWholeTwips(double value)
{
    return qint32(std::lround(value));
}

} // namespace

QString StationeryDesignStore::documentName(qint32 stationeryId)
{
    const Recordset result =
        m_connection.query(QStringLiteral("SELECT DocumentName FROM StationerySetup WHERE StationeryID = ?"), {stationeryId});
    return result.isEmpty() ? QString() : result.at(0, QStringLiteral("DocumentName")).toString();
}

qint32 StationeryDesignStore::storedTemplateId(qint32 stationeryId)
{
    const Recordset result =
        m_connection.query(QStringLiteral("SELECT TemplateID FROM StationerySetup WHERE StationeryID = ?"), {stationeryId});
    return result.isEmpty() ? 0 : result.at(0, QStringLiteral("TemplateID")).toInt();
}

std::optional<StationeryPageRow> StationeryDesignStore::documentRow(qint32 stationeryId)
{
    const Recordset result = m_connection.query(
        QStringLiteral("SELECT StationeryID, %1 FROM StationerySetup WHERE StationeryID = ?").arg(stationeryPageColumns),
        {stationeryId});
    if (result.isEmpty())
        return std::nullopt;
    StationeryPageRow row = stationeryRowOf(result, 0);
    row.id = stationeryId;
    return row;
}

QList<StationeryPageRow> StationeryDesignStore::templates(qint32 stationeryTypeId)
{
    const Recordset result = m_connection.query(
        QStringLiteral("SELECT TemplateID, Style, %1 FROM StationeryTemplates WHERE StationeryTypeID = ? ORDER BY Style, TemplateID")
            .arg(stationeryPageColumns),
        {stationeryTypeId});
    QList<StationeryPageRow> rows;
    for (int i = 0; i < result.recordCount(); ++i) {
        StationeryPageRow row = stationeryRowOf(result, i);
        row.id = result.at(i, QStringLiteral("TemplateID")).toInt();
        row.style = result.at(i, QStringLiteral("Style")).toString();
        rows.append(row);
    }
    return rows;
}

qint32 StationeryDesignStore::addTemplate(qint32 stationeryTypeId, const QString &style)
{
    m_connection.execute(QStringLiteral("INSERT INTO StationeryTemplates (StationeryTypeID, Style) VALUES (?, ?)"),
                         {stationeryTypeId, style});
    return qint32(m_connection.lastInsertId());
}

void StationeryDesignStore::deleteTemplate(qint32 templateId)
{
    m_connection.execute(QStringLiteral("DELETE FROM StationeryTemplates WHERE TemplateID = ?"), {templateId});
}

std::optional<StationeryPageRow> StationeryDesignStore::templateRow(qint32 templateId)
{
    const Recordset result = m_connection.query(
        QStringLiteral("SELECT TemplateID, Style, %1 FROM StationeryTemplates WHERE TemplateID = ?").arg(stationeryPageColumns),
        {templateId});
    if (result.isEmpty())
        return std::nullopt;
    StationeryPageRow row = stationeryRowOf(result, 0);
    row.id = templateId;
    row.style = result.at(0, QStringLiteral("Style")).toString();
    return row;
}

std::optional<std::pair<double, double>> StationeryDesignStore::labelSize(qint32 labelId, qint32 *manufacturerId)
{
    const Recordset result = m_connection.query(
        QStringLiteral("SELECT ManufacturerID, LabelHeight, LabelWidth FROM LabelDefinitions WHERE LabelID = ?"), {labelId});
    if (result.isEmpty())
        return std::nullopt;
    *manufacturerId = result.at(0, QStringLiteral("ManufacturerID")).toInt();
    return std::make_pair(result.at(0, QStringLiteral("LabelHeight")).toDouble(), result.at(0, QStringLiteral("LabelWidth")).toDouble());
}

CDocument StationeryDesignStore::recordOf(const StationeryPageRow &row, qint32 manufacturerId)
{
    CDocument record;
    record.setPrinterName(row.printerName);
    record.setPaperSize(row.paperSize);
    record.setPaperBin(row.paperBin);
    record.setUnitsOfMeasure(row.unitsOfMeasure);
    record.setLeftMargin(row.leftMargin);
    record.setTopMargin(row.topMargin);
    record.setRightMargin(row.rightMargin);
    record.setBottomMargin(row.bottomMargin);
    record.setWidth(row.width);
    record.setHeight(row.height);
    record.setMultiplePerPage(row.multiplePerPage);
    record.setOrientation(row.orientation);
    record.setManufacturerID(manufacturerId);
    if (row.multiplePerPage)
        record.setLabelID(row.labelId);
    return record;
}

int StationeryDesignStore::loadRow(const StationeryPageRow &row, RichTextDocument &editor, CDocument &record)
{
    ReportDoc::PageGeometry page{row.width.value(),      row.height.value(),      row.leftMargin.value(),
                                 row.topMargin.value(), row.rightMargin.value(), row.bottomMargin.value()};
    qint32 manufacturerId = 0;
    if (row.multiplePerPage) {
        if (const auto label = labelSize(row.labelId, &manufacturerId); label && label->first > 0 && label->second > 0) {
            page = ReportDoc::PageGeometry{label->second, label->first, 0, 0, 0, 0};
            if (!row.multiplePerPage)
                manufacturerId = 0;
        }
    }
    editor.setPage(page);
    if (row.document.isEmpty() || !editor.setRtf(row.document))
        editor.clear();
    const qint32 docId = record.DocID();
    const qint32 docTypeId = record.DocTypeID();
    CDocument loaded = recordOf(row, manufacturerId);
    if (row.multiplePerPage) {
        // The sheet keeps its label geometry in the record for page setup.
        loaded.setLabelHeight(Twips(page.height));
        loaded.setLabelWidth(Twips(page.width));
    }
    loaded.setDocID(docId);
    loaded.setDocTypeID(docTypeId);
    record = loaded;
    return row.unitsOfMeasure == 1 ? 1 : 2;
}

void StationeryDesignStore::writeDocument(bool templateMode, qint32 id, const QString &rtf, const ReportDoc::PageGeometry &page)
{
    const QString sql = templateMode
                            ? QStringLiteral("UPDATE StationeryTemplates SET Document = ?, Height = ?, Width = ?, TopMargin = ?, "
                                             "BottomMargin = ?, LeftMargin = ?, RightMargin = ? WHERE TemplateID = ?")
                            : QStringLiteral("UPDATE StationerySetup SET Document = ?, Height = ?, Width = ?, TopMargin = ?, "
                                             "BottomMargin = ?, LeftMargin = ?, RightMargin = ? WHERE StationeryID = ?");
    m_connection.execute(sql, {rtf, stationeryWholeTwips(page.height), stationeryWholeTwips(page.width),
                               stationeryWholeTwips(page.top), stationeryWholeTwips(page.bottom),
                               stationeryWholeTwips(page.left), stationeryWholeTwips(page.right), id});
}

void StationeryDesignStore::writePageSetup(bool templateMode, qint32 id, const CDocument &record)
{
    const QString sql = QStringLiteral("UPDATE %1 SET PrinterName = ?, PaperSize = ?, PaperBin = ?, Height = ?, Width = ?, "
                                       "LabelID = ?, MultiplePerPage = ?, Orientation = ?, TopMargin = ?, BottomMargin = ?, "
                                       "LeftMargin = ?, RightMargin = ? WHERE %2 = ?")
                            .arg(templateMode ? QStringLiteral("StationeryTemplates") : QStringLiteral("StationerySetup"),
                                 templateMode ? QStringLiteral("TemplateID") : QStringLiteral("StationeryID"));
    m_connection.execute(sql, {record.PrinterName(), record.PaperSize(), record.PaperBin(), record.Height().value(),
                               record.Width().value(), record.LabelID(), record.MultiplePerPage() ? -1 : 0,
                               record.Orientation(), record.TopMargin().value(), record.BottomMargin().value(),
                               record.LeftMargin().value(), record.RightMargin().value(), id});
}

void StationeryDesignStore::switchTemplate(qint32 stationeryId, qint32 chosenTemplateId, qint32 shownTemplateId,
                                           const QString &shownRtf, const CDocument &record)
{
    QString text = shownRtf;
    CDocument values = record;
    if (chosenTemplateId != 0 && chosenTemplateId != shownTemplateId) {
        if (const auto chosen = templateRow(chosenTemplateId)) {
            qint32 manufacturerId = 0;
            if (chosen->multiplePerPage)
                labelSize(chosen->labelId, &manufacturerId);
            values = recordOf(*chosen, manufacturerId);
            text = chosen->document;
        }
    }
    Transaction transaction(m_connection);
    m_connection.execute(
        QStringLiteral("UPDATE StationerySetup SET TemplateID = ?, UnitsOfMeasure = ?, TopMargin = ?, BottomMargin = ?, "
                       "LeftMargin = ?, RightMargin = ?, MultiplePerPage = ?, LabelID = ?, Orientation = ?, PrinterName = ?, "
                       "PaperSize = ?, Height = ?, Width = ?, PaperBin = ? WHERE StationeryID = ?"),
        {chosenTemplateId, values.UnitsOfMeasure(), values.TopMargin().value(), values.BottomMargin().value(),
         values.LeftMargin().value(), values.RightMargin().value(), values.MultiplePerPage() ? -1 : 0, values.LabelID(),
         values.Orientation(), values.PrinterName(), values.PaperSize(), values.Height().value(), values.Width().value(),
         values.PaperBin(), stationeryId});
    m_connection.execute(QStringLiteral("UPDATE StationerySetup SET Document = ? WHERE StationeryID = ?"), {text, stationeryId});
    transaction.commit();
}
