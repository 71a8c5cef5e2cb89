// The program on a screen of 1280 by 720 pixels: the main window opens within it, and every screen
// opened from its navigation bar shows its headings, labels and buttons with their texts whole.

#include "mailingfixture.h"

#include "app/childscreen.h"
#include "budget/frmmasterbudget.h"
#include "platform/money.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "programscreens.h"
#include "support/drawntexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

namespace {

// The widest line of a caption as drawn: a mnemonic's "&" takes no room.
int captionWidth(const QFontMetrics &metrics, const QString &caption, bool mnemonics)
{
    QString shown = caption;
    if (mnemonics) {
        shown.replace(QLatin1String("&&"), QString(QChar(0xfffc)));
        shown.remove(QLatin1Char('&'));
        shown.replace(QChar(0xfffc), QLatin1Char('&'));
    }
    int widest = 0;
    for (const QString &line : shown.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

bool isPlainLabel(const QLabel &label)
{
    if (label.text().isEmpty() || label.wordWrap())
        return false;
    return label.textFormat() == Qt::PlainText || (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()));
}

QString labelFault(const QLabel &label)
{
    if (!isPlainLabel(label))
        return {};
    const int room = label.contentsRect().width() - 2 * label.margin() - std::max(0, label.indent());
    const int needed = captionWidth(label.fontMetrics(), label.text(), label.buddy() != nullptr);
    if (needed <= room)
        return {};
    return QStringLiteral("label \"%1\" needs %2 of %3 px").arg(label.text()).arg(needed).arg(room);
}

QString buttonFault(const QAbstractButton &button)
{
    if (button.text().isEmpty())
        return {};
    int needed = captionWidth(button.fontMetrics(), button.text(), true);
    int room = button.width();
    if (qobject_cast<const QCheckBox *>(&button) || qobject_cast<const QRadioButton *>(&button)) {
        needed = button.sizeHint().width();
    } else if (qobject_cast<const QPushButton *>(&button)) {
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
    }
    if (needed <= room)
        return {};
    return QStringLiteral("button \"%1\" needs %2 of %3 px").arg(button.text()).arg(needed).arg(room);
}

QStringList headingFaults(const QHeaderView &header)
{
    QStringList faults;
    if (header.orientation() != Qt::Horizontal || !header.model())
        return faults;
    const int margin = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int section = 0; section < header.count(); ++section) {
        if (header.isSectionHidden(section) || header.sectionSize(section) == 0)
            continue;
        const QString heading = header.model()->headerData(section, Qt::Horizontal).toString();
        QFont font = header.font();
        const QVariant own = header.model()->headerData(section, Qt::Horizontal, Qt::FontRole);
        if (own.canConvert<QFont>())
            font = own.value<QFont>();
        const int needed = captionWidth(QFontMetrics(font), heading, false) + margin;
        if (needed > header.sectionSize(section))
            faults << QStringLiteral("heading \"%1\" needs %2 of %3 px").arg(heading).arg(needed).arg(header.sectionSize(section));
    }
    return faults;
}

// Every heading, label and button of the window whose text does not fit the room it is given.
QStringList cutTexts(QWidget &window)
{
    QStringList faults;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QString fault;
        if (auto *label = qobject_cast<QLabel *>(w))
            fault = labelFault(*label);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            fault = buttonFault(*button);
        else if (auto *header = qobject_cast<QHeaderView *>(w))
            faults << headingFaults(*header);
        if (!fault.isEmpty())
            faults << QStringLiteral("%1: %2").arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                             : w->objectName(),
                                                   fault);
    }
    return faults;
}

// Texts that a grid, list or tree draws over each other.
QStringList overlappingTexts(QWidget &window)
{
    QStringList faults;
    for (QAbstractItemView *view : window.findChildren<QAbstractItemView *>()) {
        if (!view->isVisibleTo(&window))
            continue;
        const QList<DrawnTexts::Text> texts = DrawnTexts::of(*view->viewport());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                const QRectF both = texts[i].box.adjusted(1, 1, -1, -1).intersected(texts[j].box.adjusted(1, 1, -1, -1));
                if (both.height() > 2 && both.width() > 2)
                    faults << QStringLiteral("%1: \"%2\" over \"%3\"").arg(view->objectName(), texts[i].text, texts[j].text);
            }
        }
    }
    return faults;
}

} // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    // The test runs on the screen it is about.
    void screenIsSmall() { QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 720)); }

    // The screens that work on one event carry its picker in their heading band, after the caption.
    void eventPickerInTheBand_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picker");
        QTest::newRow("gifts received") << "btnGiftsReceived" << "cboParties";
        QTest::newRow("thank-you gifts") << "btnGiftsGiven" << "cboParties";
        QTest::newRow("invitations") << "btnInvite" << "cboParty";
        QTest::newRow("RSVPs") << "btnRSVPs" << "cboParties";
        QTest::newRow("table assignments") << "btnTableAssignments" << "cboParties";
    }
    void eventPickerInTheBand()
    {
        QFETCH(QString, button);
        QFETCH(QString, picker);
        MailingFixture f;
        registerProgramScreens();
        const qint32 partyId = f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah"));
        f.window->setEventID(partyId);
        f.window->show();
        f.window->abrMDI_ToolClick(button);
        QWidget *screen = f.window->activeScreen();
        QVERIFY(screen);
        QCoreApplication::processEvents();
        QWidget *band = nullptr;
        for (QLabel *label : screen->findChildren<QLabel *>()) {
            if (label->objectName().startsWith(QLatin1String("lblHeader")))
                band = label;
        }
        QVERIFY(band);
        auto *box = screen->findChild<QWidget *>(picker);
        QVERIFY(box);
        const QRect bandArea(band->mapTo(screen, QPoint()), band->size());
        const QRect boxArea(box->mapTo(screen, QPoint()), box->size());
        QVERIFY2(bandArea.contains(boxArea), qPrintable(QStringLiteral("band %1,%2 %3x%4, picker %5,%6 %7x%8")
                                                           .arg(bandArea.x()).arg(bandArea.y()).arg(bandArea.width()).arg(bandArea.height())
                                                           .arg(boxArea.x()).arg(boxArea.y()).arg(boxArea.width()).arg(boxArea.height())));
    }

    // Every "Options" link has one look: 9.75 pt bold and underlined; in the title bar's text colour
    // on a heading band, in the title bar's colour elsewhere.
    void optionsLinkHasOneLook_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("onBand");
        QTest::newRow("events") << "btnEvents" << false;
        QTest::newRow("invitations") << "btnInvite" << true;
        QTest::newRow("RSVPs") << "btnRSVPs" << true;
        QTest::newRow("table assignments") << "btnTableAssignments" << true;
        QTest::newRow("gifts received") << "btnGiftsReceived" << true;
        QTest::newRow("finances") << "btnFinances" << false;
        QTest::newRow("labels") << "btnLabels" << false;
        QTest::newRow("envelopes") << "btnEnvelopes" << false;
        QTest::newRow("card manager") << "btnCardManagement" << false;
        QTest::newRow("holiday card occasions") << "btnOccasions" << false;
    }
    void optionsLinkHasOneLook()
    {
        QFETCH(QString, button);
        QFETCH(bool, onBand);
        MailingFixture f;
        registerProgramScreens();
        const qint32 partyId = f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah"));
        f.window->setEventID(partyId);
        f.window->show();
        f.window->abrMDI_ToolClick(button);
        QWidget *screen = f.window->activeScreen();
        QVERIFY(screen);
        auto *link = screen->findChild<QLabel *>(QStringLiteral("lblViewOptions"));
        QVERIFY(link);
        QCOMPARE(link->font().pointSizeF(), 9.75);
        QVERIFY(link->font().bold());
        QVERIFY(link->text().contains(QLatin1String("text-decoration:underline")));
        const QColor ink = QApplication::palette().color(QPalette::Active, onBand ? QPalette::HighlightedText : QPalette::Highlight);
        QVERIFY2(link->text().contains(ink.name()), qPrintable(link->text()));
        QCOMPARE(link->parentWidget()->objectName().startsWith(QLatin1String("lblHeader")), onBand);
    }

    void everyScreenWhole_data()
    {
        QTest::addColumn<QString>("button");
        for (const char *button : {"btnHome", "btnMyFamily", "btnFamilyandFriends", "btnBusinesses", "btnEvents", "btnInvite",
                                   "btnRSVPs", "btnTableAssignments", "btnFinances", "btnWeddingPros", "btnGiftsReceived",
                                   "btnGiftsGiven", "btnCalendar", "btnCheckLists", "btnCardManagement",
                                   "btnOccasions", "btnReports", "btnEnvelopes", "btnLabels", "btnStationery",
                                   "btnBackupAndRestore", "btnOptions", "btnImport"})
            QTest::newRow(button) << QString::fromLatin1(button);
    }
    void everyScreenWhole()
    {
        QFETCH(QString, button);
        MailingFixture f;
        registerProgramScreens();
        const qint32 partyId = f.trackedEvent(QStringLiteral("Noa's Bat Mitzvah Weekend in Jerusalem"));
        f.household(partyId, QStringLiteral("Ann"), QStringLiteral("Adler"), QStringLiteral("1 Elm St"), QStringLiteral("Albany"));
        // A task of today with a time, long enough to wrap in its calendar day.
        f.c().execute(QStringLiteral("INSERT INTO TaskList (PartyID, TaskSubject, Task, DueDate, TimeDue, Done) VALUES (?, ?, ?, ?, ?, 0)"),
                      {partyId, QStringLiteral("David's Bar Mitzvah"), QStringLiteral("Order the flowers"), Clock::current().today(),
                       QTime(11, 0)});
        f.window->setEventID(partyId);
        f.window->show();
        f.window->abrMDI_ToolClick(button);
        QWidget *screen = f.window->activeScreen();
        QVERIFY(screen);
        QCoreApplication::processEvents();
        const QRect available = f.window->screen()->availableGeometry();
        QVERIFY2(available.contains(f.window->frameGeometry()),
                 qPrintable(QStringLiteral("the window takes %1,%2 %3x%4").arg(f.window->frameGeometry().x())
                                .arg(f.window->frameGeometry().y()).arg(f.window->frameGeometry().width())
                                .arg(f.window->frameGeometry().height())));
        const QStringList faults = cutTexts(*f.window) + overlappingTexts(*f.window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // The worksheet dialog, opened from the master budget's Budget cell in German, fits the screen
    // and shows its item names, amounts, headings, labels and buttons whole.
    void worksheetDialogWhole()
    {
        const DefaultLocale german(QStringLiteral("de_DE"));
        MailingFixture f;
        registerProgramScreens();
        const qint32 partyId = f.party(QStringLiteral("Hochzeit von Lea und Jonas"), QDate(2027, 6, 5), 2);
        f.c().execute(QStringLiteral("UPDATE Parties SET TrackBudget = -1 WHERE PartyID = ?"), {partyId});
        f.c().execute(QStringLiteral("INSERT INTO ExpenseCategories (PartyID, Category, VendorRequired) VALUES (?, 'Blumen', 0)"),
                      {partyId});
        const qint64 category = f.c().lastInsertId();
        f.c().execute(QStringLiteral("INSERT INTO BusinessPartyAssignments (CategoryID, BusinessID, WorksheetType, Selected, Tax, Tip) "
                                     "VALUES (?, 1, 0, 0, 19, 10)"),
                      {category});
        const qint64 worksheet = f.c().lastInsertId();
        for (const auto &[item, price] : {std::pair{"Blumenschmuck für die Tische", "1000"}, std::pair{"Hochzeitsbogen mit Pfingstrosen", "1250.50"}})
            f.c().execute(QStringLiteral("INSERT INTO ExpenseItems (BusinessAssignmentID, Item, Description, Price, Qty, PaidBy) "
                                         "VALUES (?, ?, 'Rosen', ?, 1, 'Brauteltern')"),
                          {worksheet, QString::fromUtf8(item), QVariant::fromValue(*Money::parse(QString::fromLatin1(price)))});
        f.window->setEventID(partyId);
        f.window->show();
        f.window->abrMDI_ToolClick(QStringLiteral("btnFinances"));
        auto *screen = qobject_cast<frmMasterBudget *>(f.window->activeScreen());
        QVERIFY(screen);
        QCoreApplication::processEvents();
        auto *grid = screen->findChild<QTableView *>(QStringLiteral("vsfBudget"));
        QVERIFY(grid);
        const QRect cell = grid->visualRect(grid->model()->index(0, MasterBudgetModel::Budget));
        QPoint button;
        for (int x = cell.right(); x > cell.left() && button.isNull(); --x) {
            bool onButton = false;
            screen->toolTipAt(QPoint(x, cell.center().y()), &onButton);
            if (onButton)
                button = QPoint(x, cell.center().y());
        }
        QVERIFY(!button.isNull());
        QStringList faults;
        bool opened = false;
        ModalHandler handler([&](QDialog &dialog) {
            opened = true;
            QCoreApplication::processEvents();
            if (!dialog.screen()->availableGeometry().contains(dialog.frameGeometry()))
                faults << QStringLiteral("the dialog reaches beyond the screen");
            faults << cutTexts(dialog);
            for (const DrawnTexts::Text &text : DrawnTexts::of(*dialog.findChild<QTableView *>(QStringLiteral("vsfItems"))->viewport()))
                if (text.text.contains(QChar(0x2026)))
                    faults << QStringLiteral("cell \"%1\" shortened").arg(text.text);
        });
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, button);
        QVERIFY(opened);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }
};

QTEST_MAIN(TestSmallScreen)

#include "tst_smallscreen.moc"
