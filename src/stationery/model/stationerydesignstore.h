#pragma once

#include "page_setup/model/cdocument.h"
#include "platform/modelapi.h"
#include "platform/twips.h"
#include "reportdoc/richdocument.h"

#include <QList>
#include <QString>

#include <optional>

KELVORA_MODEL_API_BEGIN

class Connection;
class RichTextDocument;

// A stationery document's or template's row as the designer holds it: its text (RTF, empty when
// none) and page settings. A column without value reads as the schema's default.
struct StationeryPageRow
{
    qint32 id = 0; // StationeryID or TemplateID
    QString style; // templates only
    QString document;
    QString printerName;
    qint32 paperSize = 1;
    qint32 paperBin = 0;
    qint32 orientation = 1;
    qint32 unitsOfMeasure = 0;
    qint32 labelId = 0;
    Twips height{15840};
    Twips width{12240};
    Twips topMargin = Twips::fromInches(1);
    Twips bottomMargin = Twips::fromInches(1);
    Twips leftMargin = Twips::fromInches(1);
    Twips rightMargin = Twips::fromInches(1);
    bool multiplePerPage = false;
};

// Everything the stationery designer reads and writes, callable without its window. Every
// statement binds its values.
class StationeryDesignStore
{
public:
    explicit StationeryDesignStore(Connection &connection) : m_connection(connection) {}

    QString documentName(qint32 stationeryId);
    qint32 storedTemplateId(qint32 stationeryId);
    std::optional<StationeryPageRow> documentRow(qint32 stationeryId);
    // The templates of a stationery type in Style order.
    QList<StationeryPageRow> templates(qint32 stationeryTypeId);
    std::optional<StationeryPageRow> templateRow(qint32 templateId);
    // New Template: a template of the type with its name (every other column the schema's
    // default); its id. Delete Template removes one.
    qint32 addTemplate(qint32 stationeryTypeId, const QString &style);
    void deleteTemplate(qint32 templateId);

    // Loads a row into the editor and the page-setup record: its text, its page (one label
    // without margins for a document printed several per page) and the record's settings, units
    // and bin included. Returns the ruler unit: 1 metric, 2 inches.
    int loadRow(const StationeryPageRow &row, RichTextDocument &editor, CDocument &record);
    // The record's settings as a row holds them.
    static CDocument recordOf(const StationeryPageRow &row, qint32 manufacturerId);

    // Save: the text and the page (six lengths as whole twips) into the document's or the
    // template's row.
    void writeDocument(bool templateMode, qint32 id, const QString &rtf, const ReportDoc::PageGeometry &page);
    // Page Setup's OK: the record's twelve columns.
    void writePageSetup(bool templateMode, qint32 id, const CDocument &record);
    // The template switch at closing, in one transaction: the document takes the ticked
    // template's id; its text and page settings are those of the template shown when that is the
    // ticked one (or none is ticked any more), else the ticked template's stored ones.
    void switchTemplate(qint32 stationeryId, qint32 chosenTemplateId, qint32 shownTemplateId, const QString &shownRtf,
                        const CDocument &record);

private:
    std::optional<std::pair<double, double>> labelSize(qint32 labelId, qint32 *manufacturerId);

    Connection &m_connection;
};

KELVORA_MODEL_API_END
