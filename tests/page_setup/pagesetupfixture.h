#pragma once

#include "page_setup/model/cdocument.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "platform/printer.h"
#include "support/scriptedprompts.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

// Paper sizes in twips, portrait.
inline PaperSizeInfo letterSize() { return {QStringLiteral("Letter"), 1, QSizeF(12240, 15840)}; }
inline PaperSizeInfo legalSize() { return {QStringLiteral("Legal"), 5, QSizeF(12240, 20160)}; }
inline PaperSizeInfo a4Size() { return {QStringLiteral("A4"), 9, QSizeF(11906, 16838)}; }
inline PaperSizeInfo envelope10Size() { return {QStringLiteral("Envelope #10"), 20, QSizeF(5940, 13680)}; }

// The printers of the tests: an office printer (the default) with standard sizes and three bins,
// a label printer with a size of its own (id 300) and a roll, and a printer that lists nothing.
inline void addStandardPrinters(FakePrinterBackend &backend)
{
    backend.addPrinter({QStringLiteral("Office Laser"),
                        {letterSize(), legalSize(), a4Size(), envelope10Size()},
                        {{QStringLiteral("Automatically Select"), 7, QStringLiteral("auto")},
                         {QStringLiteral("Tray 1"), 1, QStringLiteral("tray-1")},
                         {QStringLiteral("Manual Feed"), 4, QStringLiteral("manual")}},
                        1},
                       true);
    backend.addPrinter({QStringLiteral("Label Printer"),
                        {letterSize(), {QStringLiteral("4 x 6 Label"), 300, QSizeF(5760, 8640)}},
                        {{QStringLiteral("Roll"), 257, QStringLiteral("roll")}},
                        1});
    backend.addPrinter({QStringLiteral("Sizeless"), {}, {}, 1});
}

// A fresh database, scripted prompts and the fake printers installed for the life of a test.
struct PageSetupDb
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    FakePrinterBackend printers;
    CDBConnection db;
    Connection &c = db.DBConnection();

    explicit PageSetupDb(bool withPrinters = true)
    {
        if (withPrinters)
            addStandardPrinters(printers);
        PrinterBackend::install(&printers);
    }
    ~PageSetupDb() { PrinterBackend::install(nullptr); }

    qint32 party(const QString &name, qint32 eventType = 13)
    {
        c.execute(QStringLiteral("INSERT INTO Parties (EventTypeID, PartyName) VALUES (?, ?)"), {eventType, name});
        return qint32(c.lastInsertId());
    }
    qint32 envelope(qint32 partyId, qint32 typeId = 1)
    {
        c.execute(QStringLiteral("INSERT INTO EnvelopeSetup (PartyID, EnvelopeTypeID) VALUES (?, ?)"), {partyId, typeId});
        return qint32(c.lastInsertId());
    }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return c.scalar(sql, params); }
    int count(const QString &table) { return c.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
};

template <typename T>
T *control(QWidget &parent, const QString &name)
{
    T *widget = parent.findChild<T *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

// Shows a dialog and makes it the active window, so that focus moves as it does for the user.
inline bool showActive(QWidget &dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    return QTest::qWaitForWindowActive(&dialog);
}

// A stationery document as the designer hands it over.
inline CDocument stationeryDocument(bool multiple)
{
    CDocument doc;
    doc.setDocID(5);
    doc.setDocTypeID(3);
    doc.setOrientation(1);
    doc.setPaperSize(1);
    doc.setHeight(Twips(15840));
    doc.setWidth(Twips(12240));
    doc.setTopMargin(Twips(1000));
    doc.setBottomMargin(Twips(1000));
    doc.setLeftMargin(Twips(1000));
    doc.setRightMargin(Twips(1000));
    doc.setPrinterName(QStringLiteral("Office Laser"));
    doc.setMultiplePerPage(multiple);
    return doc;
}
