// As a new user would: a fresh data folder, three households on the family-and-friends list, a new
// envelope set-up, Select All, and the envelopes printed to PDF through the preview window.

#include "mailingfixture.h"

#include "mailing/mailingscreen.h"
#include "mailing/mailingscreens.h"
#include "names/czeffunctions.h"
#include "report_ui/frmpreview.h"
#include "report_ui/printdialogs.h"
#include "reportdoc/reportslibrary.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The print dialog, accepted, with the pages going to a PDF file.
class PdfPrintDialogs final : public PrintDialogs
{
public:
    explicit PdfPrintDialogs(QString file) : m_file(std::move(file)) { PrintDialogs::install(this); }
    ~PdfPrintDialogs() override { PrintDialogs::install(nullptr); }
    bool exec(QPrinter &printer, const ReportPrinter &, int, QWidget *) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_file);
        return true;
    }

private:
    QString m_file;
};

struct Household
{
    const char *title, *first, *last, *street, *city;
};

const Household households[] = {
    {"Mr.", "Aaron", "Abrams", "12 Willow Lane", "Albany"},
    {"Ms.", "Bella", "Brandt", "7 Harbor Road", "Buffalo"},
    {"Dr.", "Chaim", "Cohen", "300 Linden Avenue", "Ithaca"},
};

// Puts three households on the family-and-friends list, with their names and labels built.
// (Until the family-and-friends screen exists this goes through the data layer and the names
// builders, which is what that screen's Add does.)
void addThreeHouseholds(MailingFixture &f)
{
    QList<qint32> groups;
    for (const Household &h : households) {
        f.c().execute(QStringLiteral("INSERT INTO GroupIDs (Address, City, State, PostalCode, Country, Category) "
                                     "VALUES (?, ?, 'NY', '12000', '', 'Friends')"),
                      {QString::fromLatin1(h.street), QString::fromLatin1(h.city)});
        const qint32 group = qint32(f.c().lastInsertId());
        f.c().execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GTitle, GFName, GLName) VALUES (?, 0, ?, ?, ?)"),
                      {group, QString::fromLatin1(h.title), QString::fromLatin1(h.first), QString::fromLatin1(h.last)});
        groups << group;
    }
    CZefFunctions().UpdateFamilyNames(groups, 1);
}

} // namespace

class TestMailingEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void envelopesToPdf()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        MailingFixture f;
        MailingScreens::setReportMaker([](const QString &name) -> std::unique_ptr<IReportObject> {
            QString error;
            std::unique_ptr<IReportFactory> factory = ReportsLibrary::createReport(QStringLiteral(KELVORA_BUILD_ROOT), &error);
            if (!factory)
                qFatal("%s", qPrintable(error));
            return factory->GetNewReport(name);
        });

        addThreeHouseholds(f);

        MailingScreen &screen = f.open("btnEnvelopes");
        f.chooseKind(screen, QStringLiteral("Family and Friends"));
        {
            ModalHandler naming([](QDialog &dialog) {
                if (dialog.objectName() != QLatin1String("frmAddPaperName"))
                    return;
                dialog.findChild<QLineEdit *>(QStringLiteral("txtPaperName"))->setText(QStringLiteral("Family Letters"));
                dialog.findChild<QAbstractButton *>(QStringLiteral("cmdButton(0)"))->click();
            });
            f.window->abrMDI_ToolClick(QStringLiteral("btnAdd"));
            QCOMPARE(naming.shown, QStringList{QStringLiteral("frmAddPaperName")});
        }
        QCOMPARE(screen.findChild<QComboBox *>(QStringLiteral("cboPaperNames"))->currentText(), QStringLiteral("Family Letters"));
        QCOMPARE(screen.gridModel()->rowCount(), 3);
        f.window->abrMDI_ToolClick(QStringLiteral("btnInviteAll"));
        QVERIFY(f.toolEnabled("btnPrint"));

        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("envelopes.pdf"));
        PdfPrintDialogs printing(pdf);
        ModalHandler preview([](QDialog &dialog) {
            if (auto *window = qobject_cast<frmPreview *>(&dialog))
                window->miFPrint->trigger();
        });
        f.window->abrMDI_ToolClick(QStringLiteral("btnPrint"));
        QCOMPARE(preview.shown, QStringList{QStringLiteral("frmPreview")});
        QVERIFY2(f.prompts.shown.isEmpty(), qPrintable(f.prompts.texts().join(QLatin1Char('|'))));
        QVERIFY(QFile::exists(pdf));

        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        for (const Household &h : households) {
            QVERIFY2(printed.contains(QString::fromLatin1(h.first) + QLatin1Char(' ') + QString::fromLatin1(h.last)), qPrintable(printed));
            QVERIFY2(printed.contains(QString::fromLatin1(h.street)), qPrintable(printed));
            QVERIFY2(printed.contains(QString::fromLatin1(h.city) + QStringLiteral(", NY")), qPrintable(printed));
        }
        QCOMPARE(printed.count(QLatin1Char('\f')), 3); // one envelope a page
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestMailingEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_endtoend.moc"
