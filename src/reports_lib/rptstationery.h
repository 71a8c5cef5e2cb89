#pragma once

#include "reportdoc/richdocument.h"
#include "reports_lib/sheetreport.h"

#include <QHash>

#include <memory>


class Connection;
class Recordset;

// rptStationery: one stationery document printed once for every ticked recipient of its set-up,
// several copies to a sheet at the sheet's pitches, each copy's merge placeholders filled with the
// recipient's name, menu choices, tables and seats. The caller sets the sheet by property name.
class RptStationery final : public SheetReport
{
public:
    RptStationery();
    ~RptStationery() override;

    // What one recipient's people bring to a copy: their menu items, tables and seats as the
    // copy shows them.
    struct Filling
    {
        QString name;
        QString menu;
        QString tables;
        QString seats;
    };
    // The document with every placeholder replaced by its text, escaped for RTF, each CR LF of
    // a text a paragraph mark; a placeholder whose text is empty is removed, and for a recipient
    // without table and seat so is a paragraph that holds only the table and seat placeholders.
    static QString filled(const QString &rtf, const Filling &filling);
    // Appends to a joined text as the look-ups do: without a separator when it is blank so far,
    // else after ", ".
    static void appendJoined(QString &text, const QString &value);

protected:
    void reportStart() override;

private:
    void readLookUps(Connection &connection);
    void readTemplate();
    bool shows(const QString &placeholder) const;
    std::shared_ptr<const ReportDoc::RichDocument> copyFor(const Filling &filling);
    void formatDetail();
    double rounded(const char *name) const;

    Engine::RichTextBox *m_document = nullptr; // rtfDocument
    ReportDoc::PictureStore m_pictures;        // one decoded picture per run
    class TextCopier;
    struct Template;
    class WorkingCopy;
    std::shared_ptr<const Template> m_template; // the document as read, when copies fill it in place
    // Whether the RTF holds each placeholder the read document shows whole, so that filling it in the
    // RTF fills it; another word processor may split one over runs of its own ("{<}{Table#}{>}").
    bool m_placeholdersWhole = true;
    std::unique_ptr<WorkingCopy> m_working;     // the copy filled for one card after another

    // Run state, set at report start.
    QString m_text;
    bool m_hasMenu = false;
    bool m_hasTable = false;
    bool m_hasSeat = false;
    ReportDoc::PageGeometry m_copyPage;
    struct Seating
    {
        QString table;
        qint64 seat = 0;
    };
    QHash<qint64, Seating> m_seating; // by guest, at the set-up's party
    QHash<qint64, QString> m_menus;
};
