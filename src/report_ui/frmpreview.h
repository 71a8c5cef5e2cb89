#pragma once

#include "widgets/screensapi.h"

#include <QDialog>
#include <QString>

KELVORA_SCREENS_API_BEGIN

class IReportObject;
class QAction;
class QMenu;
class QMenuBar;
class ReportPrinter;
class ReportViewer;
class ViewerTool;

namespace ReportDoc {
struct Document;
}

// The print preview of every report, envelope, label and stationery print. The caller makes a new
// window, calls RunReport with its report object (and, for an envelope, the envelope set-up's id),
// shows the window modally with exec() and releases the report once it has closed. The window
// prints the pages and exports them (PDF, RTF, HTML, text, spreadsheet).
class frmPreview : public QDialog
{
    Q_OBJECT
public:
    explicit frmPreview(QWidget *parent = nullptr);
    ~frmPreview() override;

    // Binds rpt to the viewer at 75 %: a report that has run shows its pages, any other runs in
    // the viewer. With a PaperID the EnvelopeSetup row's paper bin, paper size, orientation and,
    // for a custom size (256 and up), height and width go to the viewer's printer first. Failures
    // are shown here and not passed on.
    void RunReport(IReportObject &rpt, qint32 PaperID = 0);

    // The save dialogs' filters, as "description|pattern".
    static const QString excelFilter;
    static const QString htmlFilter;
    static const QString pdfFilter;
    static const QString rtfFilter;
    // A "description|pattern|..." filter in the form Qt's file dialogs take.
    static QString qtFilter(const QString &filter);

    // The save dialog's file name, kept from one export to the next in this window.
    const QString &exportFileName() const { return m_exportFileName; }

    ReportViewer *arvPreview;
    QMenuBar *menuBar;
    QMenu *mnuFile;
    QAction *miFTextExport;
    QAction *miFPDFExport;
    QAction *miFRTFExport;
    QAction *miFExcelExport;
    QAction *miFHTMLExport;
    QAction *miFPrint;
    QAction *miFExit;
    QMenu *mnuView;
    QAction *miVToolbar;
    QAction *miVTOC;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Export { Excel, Html, Pdf, Rtf };

    void formLoad();
    ReportPrinter &viewerPrinter(IReportObject &rpt);
    void arvPreview_ToolClick(ViewerTool &tool);
    void miFPrint_Click();
    void saveDialogExport(Export kind);
    void miFTextExport_Click();
    // The pages an export writes: the viewer's, else the report's; nullptr when neither has any
    // or they are not complete (the report still running, or closed while it ran).
    const ReportDoc::Document *exportPages();
    // What the spreadsheet export's dialog proposes.
    QString proposedSpreadsheetName() const;
    void unload();

    bool m_loaded = false;
    bool m_printerTaken = false;
    QString m_exportFileName;
};

KELVORA_SCREENS_API_END
