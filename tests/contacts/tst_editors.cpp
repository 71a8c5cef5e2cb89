#include "app/saveonleaving.h"
#include "widgets/dateeditors.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

class EditorsTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("display pattern") << "MM/dd/yyyy" << "03/15/2027" << QDate(2027, 3, 15);
        QTest::newRow("single digits") << "MM/dd/yyyy" << "3/5/2027" << QDate(2027, 3, 5);
        QTest::newRow("two-digit year") << "MM/dd/yyyy" << "3/5/27" << QDate(2027, 3, 5);
        QTest::newRow("two-digit year, last century") << "MM/dd/yyyy" << "3/5/64" << QDate(1964, 3, 5);
        QTest::newRow("day first") << "dd.MM.yyyy" << "15.03.2027" << QDate(2027, 3, 15);
        QTest::newRow("no such day") << "MM/dd/yyyy" << "02/30/2027" << QDate();
        QTest::newRow("not a date") << "MM/dd/yyyy" << "soon" << QDate();
        QTest::newRow("blanks") << "MM/dd/yyyy" << "   " << QDate();
        QTest::newRow("month name") << "dd MMM yyyy" << "14 Mar 1978" << QDate(1978, 3, 14);
        QTest::newRow("month name, single-digit day") << "dd MMM yyyy" << "4 Mar 1978" << QDate(1978, 3, 4);
        QTest::newRow("month name, numeric") << "dd MMM yyyy" << "14/03/1978" << QDate(1978, 3, 14);
        QTest::newRow("month name, numeric with dashes") << "dd MMM yyyy" << "14-3-78" << QDate(1978, 3, 14);
        QTest::newRow("month name, numeric with dots") << "dd MMM yyyy" << "4.3.2027" << QDate(2027, 3, 4);
        QTest::newRow("month name, month first") << "dd MMM yyyy" << "03/14/1978" << QDate();
        QTest::newRow("month name, two numbers") << "dd MMM yyyy" << "14 03" << QDate();
        QTest::newRow("month name, ISO") << "dd MMM yyyy" << "1978-03-14" << QDate(1978, 3, 14);
        QTest::newRow("month first, ISO") << "MM/dd/yyyy" << "1978-03-14" << QDate(1978, 3, 14);
        QTest::newRow("month first, dashes") << "MM/dd/yyyy" << "3-14-1978" << QDate(1978, 3, 14);
        QTest::newRow("month first, day first typed") << "MM/dd/yyyy" << "14/03/1978" << QDate();
        QTest::newRow("three-digit year") << "MM/dd/yyyy" << "3/14/197" << QDate();
        QTest::newRow("year first") << "yyyy.MM.dd" << "1978/3/14" << QDate(1978, 3, 14);
        QTest::newRow("weekday and month names") << "ddd, d MMMM yyyy" << "14.03.1978" << QDate(1978, 3, 14);
    }
    void parse()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(DateField::parse(text, pattern), expected);
    }

    // The field holds a date or nothing; Escape brings back what it held, Enter stores.
    void dateFieldKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDate>("date");
        QTest::newRow("Escape restores") << "04/01/2030" << int(Qt::Key_Escape) << "12/24/2026" << QDate(2026, 12, 24);
        QTest::newRow("Enter stores a date") << "4/1/2030" << int(Qt::Key_Return) << "04/01/2030" << QDate(2030, 4, 1);
        QTest::newRow("Enter stores no date") << "" << int(Qt::Key_Enter) << "" << QDate();
        QTest::newRow("Enter falls back from no date") << "31/31/31" << int(Qt::Key_Return) << "12/24/2026"
                                                       << QDate(2026, 12, 24);
    }
    void dateFieldKeys()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, shown);
        QFETCH(QDate, date);
        DateField field;
        field.setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        field.setDate(QDate(2026, 12, 24));
        QCOMPARE(field.text(), QStringLiteral("12/24/2026"));
        field.setText(typed);
        QTest::keyClick(&field, Qt::Key(key));
        QCOMPARE(field.text(), shown);
        QCOMPARE(field.date(), date);
        QVERIFY(field.hasValidText());
    }

    // In a dialog the keys go on once the field has done its part: Enter stores and presses the
    // default button, Escape first puts back a changed text and then closes the dialog.
    void dateFieldKeysInADialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("result"); // -1: still open
        QTest::addColumn<QString>("shown");
        QTest::newRow("Enter stores and accepts") << "4/1/2030" << QList<int>{Qt::Key_Return} << int(QDialog::Accepted)
                                                  << "04/01/2030";
        QTest::newRow("keypad Enter") << "" << QList<int>{Qt::Key_Enter} << int(QDialog::Accepted) << "";
        QTest::newRow("Escape puts back first") << "4/1/2030" << QList<int>{Qt::Key_Escape} << -1 << "12/24/2026";
        QTest::newRow("Escape again closes") << "4/1/2030" << QList<int>{Qt::Key_Escape, Qt::Key_Escape}
                                             << int(QDialog::Rejected) << "12/24/2026";
    }
    void dateFieldKeysInADialog()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, keys);
        QFETCH(int, result);
        QFETCH(QString, shown);
        QDialog dialog;
        auto *field = new DateField(&dialog);
        field->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        field->setDate(QDate(2026, 12, 24));
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(field);
        layout->addWidget(ok);
        int finished = -1;
        connect(&dialog, &QDialog::finished, &dialog, [&finished](int code) { finished = code; });
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        field->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(field->hasFocus());
        field->setText(typed);
        for (const int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(finished, result);
        QCOMPARE(field->text(), shown);
    }

    // In a grid: Escape leaves the cell, Enter stores, an emptied cell stores no date and a text
    // that is no date leaves the cell as it was.
    void dateCell_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QVariant>("stored");
        const QVariant before = QDate(2020, 5, 20);
        QTest::newRow("Escape") << "01/02/2021" << int(Qt::Key_Escape) << before;
        QTest::newRow("Enter") << "01/02/2021" << int(Qt::Key_Return) << QVariant(QDate(2021, 1, 2));
        QTest::newRow("emptied") << "" << int(Qt::Key_Return) << QVariant();
        QTest::newRow("not a date") << "13/45/2021" << int(Qt::Key_Return) << before;
    }
    void dateCell()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QVariant, stored);
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QDate(2020, 5, 20), Qt::EditRole);
        QTableView view;
        DateCellDelegate delegate;
        delegate.setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        view.setItemDelegate(&delegate);
        view.setModel(&model);
        view.show();
        QApplication::setActiveWindow(&view);
        QCOMPARE(delegate.displayText(QDate(2020, 5, 20), QLocale()), QStringLiteral("05/20/2020"));
        view.setCurrentIndex(model.index(0, 0));
        view.edit(model.index(0, 0));
        auto *editor = view.findChild<DateField *>(QStringLiteral("dateCellEditor"));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("05/20/2020"));
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key(key));
        QCoreApplication::processEvents(); // the view commits Enter after the editor has seen the key
        const QVariant now = model.data(model.index(0, 0), Qt::EditRole);
        QCOMPARE(now.isValid() && !now.isNull(), stored.isValid());
        if (stored.isValid())
            QCOMPARE(now.toDate(), stored.toDate());
    }

    // A refused value keeps the focus in its editor and makes flush() answer false; an accepted
    // one lets the focus go. The changed flag follows text set by the program as well as typing.
    void saveOnLeaving()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *name = new QLineEdit(&form);
        auto *other = new QLineEdit(&form);
        layout->addWidget(name);
        layout->addWidget(other);
        SaveOnLeaving saving(&form);
        int runs = 0;
        saving.watch(name, [&] {
            ++runs;
            return !name->text().isEmpty();
        });
        form.show();
        QApplication::setActiveWindow(&form);

        QVERIFY(!saving.isChanged(name));
        name->setText(QStringLiteral("Ann"));
        QVERIFY(saving.isChanged(name));
        saving.setChanged(name, false);

        name->setFocus();
        QCOMPARE(QApplication::focusWidget(), name);
        QVERIFY(saving.flush());
        QCOMPARE(runs, 1);
        other->setFocus();
        QCOMPARE(runs, 2);
        QCOMPARE(QApplication::focusWidget(), other);
        QVERIFY(saving.flush()); // nothing watched has the focus
        QCOMPARE(runs, 2);

        name->setFocus();
        name->clear();
        QVERIFY(!saving.flush());
        QCOMPARE(QApplication::focusWidget(), name);
        other->setFocus(); // leaving with the refused value
        QVERIFY(saving.refusedEditor() == name);
        QVERIFY(!saving.flush()); // a switch asked for now is cancelled ...
        QCOMPARE(QApplication::focusWidget(), name); // ... and the editor has the focus back
        QVERIFY(!saving.refusedEditor());
        name->setText(QStringLiteral("Bo"));
        QVERIFY(saving.flush());
    }
};

QObject *createEditorsTest() { return new EditorsTest; }


#include "tst_editors.moc"
