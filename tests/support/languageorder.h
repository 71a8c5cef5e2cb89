#pragma once

#include <QString>
#include <QStringList>
#include <QTest>

// The rows of a test that lists people as the user's language sorts their names: the locale, and
// last names in the order that language sorts them (German files "Äpfelbaum" among the A's and
// "Öztürk" among the O's, French compares accents only after the letters, English reads "Çelik"
// as "Celik" and "de Vries" under D).
inline void addLanguageOrderRows(const char *namesColumn)
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>(namesColumn);
    QTest::newRow("German") << QStringLiteral("de_DE")
                            << QStringList{"Äpfelbaum", "Bäcker", "Brüning", "Öztürk", "Schäfer", "Schröder", "Yılmaz", "Zander"};
    QTest::newRow("French") << QStringLiteral("fr_FR") << QStringList{"Bâtard", "Béranger", "Bréchet", "Brûlé", "Écuyer", "Eiffel"};
    QTest::newRow("English") << QStringLiteral("en_US") << QStringList{"Çelik", "Cruz", "de Vries", "Dole", "Olsen", "Öztürk"};
}
