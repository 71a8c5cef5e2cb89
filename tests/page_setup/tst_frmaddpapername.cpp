#include "page_setup/frmaddpapername.h"
#include "pagesetupfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

struct NameDialog
{
    frmAddPaperName form;

    NameDialog(qint32 partyId, qint32 paperType, qint32 kind = 0)
    {
        form.setArguments(partyId, paperType, kind);
        form.show();
    }
    QLineEdit *name() { return control<QLineEdit>(form, QStringLiteral("txtPaperName")); }
    QPushButton *ok() { return control<QPushButton>(form, QStringLiteral("cmdButton(0)")); }
    // Types a name and presses OK; returns the name the dialog gives back.
    QString add(const QString &text)
    {
        name()->setText(text);
        ok()->click();
        return form.EnteredName();
    }
};

} // namespace

class AddPaperNameTest : public QObject
{
    Q_OBJECT
private slots:
    void captions_data()
    {
        QTest::addColumn<int>("paperType");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::newRow("envelope") << 1 << "Add an Envelope Name" << "Envelope Name:";
        QTest::newRow("label") << 2 << "Add a Label Name" << "Label Name:";
        QTest::newRow("stationery") << 8 << "Add a Stationery Name" << "Stationery Name:";
    }
    void captions()
    {
        QFETCH(int, paperType);
        QFETCH(QString, title);
        QFETCH(QString, label);
        PageSetupDb t;
        NameDialog d(1, paperType, 2);
        QCOMPARE(d.form.windowTitle(), title);
        QCOMPARE(control<QLabel>(d.form, QStringLiteral("lblCaption"))->text(), label);
        QVERIFY(!d.ok()->isEnabled());
        d.name()->setText(QStringLiteral("   "));
        QVERIFY(!d.ok()->isEnabled());
        d.name()->setText(QStringLiteral(" x "));
        QVERIFY(d.ok()->isEnabled());
    }

    // Envelope and label names: an existing name (letter case aside) is reused, a new one added;
    // names are stored exactly as typed, quotes included, without surrounding blanks.
    void setUpNames_data()
    {
        QTest::addColumn<int>("paperType");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("newType");
        QTest::newRow("envelope, shipped name in other case") << 1 << "  thank you notes " << "thank you notes" << false;
        QTest::newRow("envelope, new name with quotes") << 1 << R"(Mom's "Best" Cards)" << R"(Mom's "Best" Cards)" << true;
        QTest::newRow("label, shipped name") << 2 << "Name Badges" << "Name Badges" << false;
        QTest::newRow("label, new name") << 2 << "Bentsher covers'); DROP TABLE LabelTypes; --"
                                         << "Bentsher covers'); DROP TABLE LabelTypes; --" << true;
    }
    void setUpNames()
    {
        QFETCH(int, paperType);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, newType);
        PageSetupDb t;
        const qint32 party = t.party(QStringLiteral("Ari's Bar Mitzvah"));
        const QString types = paperType == 1 ? QStringLiteral("EnvelopeTypes") : QStringLiteral("LabelTypes");
        const QString setups = paperType == 1 ? QStringLiteral("EnvelopeSetup") : QStringLiteral("LabelSetup");
        const QString key = paperType == 1 ? QStringLiteral("EnvelopeTypeID") : QStringLiteral("LabelTypeID");
        const int before = t.count(types);
        NameDialog d(party, paperType);
        QCOMPARE(d.add(typed), stored);
        QVERIFY(!d.form.isVisible());
        QCOMPARE(t.count(types), before + (newType ? 1 : 0));
        const QVariant description = t.value(QStringLiteral("SELECT t.Description FROM %1 s JOIN %2 t ON t.%3 = s.%3 "
                                                            "WHERE s.PartyID = ?").arg(setups, types, key),
                                             {party});
        QCOMPARE(description.toString().compare(stored, Qt::CaseInsensitive), 0);
        if (newType)
            QCOMPARE(description.toString(), stored);
    }

    // A name the party already has is refused: the message, an emptied box, nothing added.
    void duplicateNames_data()
    {
        QTest::addColumn<int>("paperType");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("envelope") << 1 << 0 << "You already have an envelope named Invitations.  Please enter another name for paper.";
        QTest::newRow("label") << 2 << 0 << "You already have a label named Invitations.  Please enter another name for paper.";
        QTest::newRow("stationery") << 8 << 2
                                    << "You already have a stationery named Invitations.  Please enter another name for the stationery.";
    }
    void duplicateNames()
    {
        QFETCH(int, paperType);
        QFETCH(int, kind);
        QFETCH(QString, message);
        PageSetupDb t;
        const qint32 party = t.party(QStringLiteral("Ari's Bar Mitzvah"));
        NameDialog first(party, paperType, kind);
        QCOMPARE(first.add(QStringLiteral("Invitations")), QStringLiteral("Invitations"));
        const int envelopes = t.count(QStringLiteral("EnvelopeSetup")) + t.count(QStringLiteral("LabelSetup"))
                              + t.count(QStringLiteral("StationerySetup"));
        NameDialog second(party, paperType, kind);
        QCOMPARE(second.add(QStringLiteral("invitations")), QString());
        QCOMPARE(t.prompts.texts(), QStringList({QString(message).replace(QStringLiteral("Invitations"), QStringLiteral("invitations"))}));
        QCOMPARE(t.prompts.shown.first().icon, Prompts::Icon::Warning);
        QVERIFY(second.form.isVisible());
        QVERIFY(second.name()->text().isEmpty());
        QVERIFY(!second.ok()->isEnabled());
        QCOMPARE(t.count(QStringLiteral("EnvelopeSetup")) + t.count(QStringLiteral("LabelSetup"))
                     + t.count(QStringLiteral("StationerySetup")),
                 envelopes);
    }

    // Stationery of an event whose type has a stationery kind: the document alone, no template.
    void stationeryOfAKnownKind()
    {
        PageSetupDb t;
        const qint32 party = t.party(QStringLiteral("Ari's Bar Mitzvah"), 1);
        const int kinds = t.count(QStringLiteral("StationeryTypes"));
        NameDialog d(party, 8, frmAddPaperName::Parties);
        QCOMPARE(d.add(QStringLiteral("Thank-yous")), QStringLiteral("Thank-yous"));
        QCOMPARE(t.count(QStringLiteral("StationeryTypes")), kinds);
        const Recordset row = t.c.query(QStringLiteral("SELECT StationeryTypeID, TemplateID FROM StationerySetup "
                                                       "WHERE PartyID = ? AND DocumentName = ?"),
                                        {party, QStringLiteral("Thank-yous")});
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row.at(0, 0).toInt(), 3); // the first Bar Mitzvah kind
        QCOMPARE(row.at(0, 1).toInt(), 0);
    }

    // An event type without a kind gets one named after the document, with its first template;
    // a refused document name leaves neither behind.
    void stationeryOfANewKind()
    {
        PageSetupDb t;
        const qint32 party = t.party(QStringLiteral("Grandma's 80th"), 4);
        const int kinds = t.count(QStringLiteral("StationeryTypes"));
        const int templates = t.count(QStringLiteral("StationeryTemplates"));
        t.c.execute(QStringLiteral("INSERT INTO StationerySetup (PartyID, StationeryTypeID, DocumentName) VALUES (?, 1, ?)"),
                    {party, QStringLiteral("Menu")});
        NameDialog refused(party, 8, frmAddPaperName::Parties);
        QCOMPARE(refused.add(QStringLiteral("Menu")), QString());
        QCOMPARE(t.count(QStringLiteral("StationeryTypes")), kinds);
        QCOMPARE(t.count(QStringLiteral("StationeryTemplates")), templates);

        NameDialog d(party, 8, frmAddPaperName::Parties);
        QCOMPARE(d.add(QStringLiteral("Party Favours")), QStringLiteral("Party Favours"));
        const Recordset row = t.c.query(QStringLiteral("SELECT s.TemplateID, y.Description, y.EventTypeID, m.Style, "
                                                       "m.StationeryTypeID = s.StationeryTypeID "
                                                       "FROM StationerySetup s JOIN StationeryTypes y ON y.StationeryTypeID = s.StationeryTypeID "
                                                       "JOIN StationeryTemplates m ON m.TemplateID = s.TemplateID "
                                                       "WHERE s.PartyID = ? AND s.DocumentName = ?"),
                                        {party, QStringLiteral("Party Favours")});
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row.at(0, 1).toString(), QStringLiteral("Party Favours"));
        QCOMPARE(row.at(0, 2).toInt(), 4);
        QCOMPARE(row.at(0, 3).toString(), QStringLiteral("Party Favours - Style 1"));
        QCOMPARE(row.at(0, 4).toInt(), 1);
    }

    // Forms and letters, greeting cards: the document belongs to the special list, of the type given.
    void stationeryOfTheSpecialLists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("flag");
        QTest::newRow("forms and letters") << int(frmAddPaperName::FormsAndLetters) << "IsFamilyAndFriends";
        QTest::newRow("greeting cards") << int(frmAddPaperName::GreetingCards) << "IsGreetingCard";
    }
    void stationeryOfTheSpecialLists()
    {
        QFETCH(int, kind);
        QFETCH(QString, flag);
        PageSetupDb t;
        const qint32 list = t.value(QStringLiteral("SELECT p.PartyID FROM Parties p JOIN EventTypes e ON e.EventTypeID = p.EventTypeID "
                                                   "WHERE e.%1 = -1").arg(flag))
                                .toInt();
        const int templates = t.count(QStringLiteral("StationeryTemplates"));
        NameDialog d(2, 8, kind);
        QCOMPARE(d.add(QStringLiteral("Yahrzeit letter")), QStringLiteral("Yahrzeit letter"));
        const Recordset row = t.c.query(QStringLiteral("SELECT PartyID, StationeryTypeID, TemplateID FROM StationerySetup "
                                                       "WHERE DocumentName = ?"),
                                        {QStringLiteral("Yahrzeit letter")});
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row.at(0, 0).toInt(), list);
        QCOMPARE(row.at(0, 1).toInt(), 2);
        QCOMPARE(row.at(0, 2).toInt(), 0);
        QCOMPARE(t.count(QStringLiteral("StationeryTemplates")), templates);
    }

    void addReturnsNothingOnCancel()
    {
        PageSetupDb t;
        const qint32 party = t.party(QStringLiteral("Ari's Bar Mitzvah"));
        QTimer::singleShot(0, [] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            control<QLineEdit>(*modal, QStringLiteral("txtPaperName"))->setText(QStringLiteral("Never"));
            control<QPushButton>(*modal, QStringLiteral("cmdButton(1)"))->click();
        });
        QCOMPARE(frmAddPaperName::Add(party, 1), QString());
        QCOMPARE(t.value(QStringLiteral("SELECT count(*) FROM EnvelopeTypes WHERE Description = 'Never'")).toInt(), 0);
    }
};

QObject *createAddPaperNameTest()
{
    return new AddPaperNameTest;
}

#include "tst_frmaddpapername.moc"
