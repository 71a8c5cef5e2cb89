#pragma once

#include "contacts/frmaddguest.h"
#include "contacts/frmguests.h"
#include "names/namescontext.h"
#include "platform/cdbconnection.h"
#include "platform/connection.h"
#include "support/scriptedprompts.h"
#include "support/shippednamescontext.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// A fresh database with scripted prompts, helpers to write households and to open the screen.
struct GuestsDb
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    CDBConnection db;
    Connection &c = db.DBConnection();
    ShippedNamesContext context;

    GuestsDb() { NamesContext::install(&context); }
    ~GuestsDb() { NamesContext::install(nullptr); }

    qint32 household(const QString &category = QStringLiteral("Friends"))
    {
        c.execute(QStringLiteral("INSERT INTO GroupIDs (Category) VALUES (?)"), {category});
        return qint32(c.lastInsertId());
    }

    qint32 person(qint32 groupId, int type, const QString &first, const QString &last, const QString &suffix = QString(),
                  bool guestOf = false, const QString &title = QString())
    {
        c.execute(QStringLiteral("INSERT INTO GuestNames (GroupID, Type, GTitle, GFName, GLName, GSuffix, GuestOf) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {groupId, type, title, first, last, suffix, guestOf});
        return qint32(c.lastInsertId());
    }

    QVariant value(const QString &sql, const QVariantList &params = {}) { return c.scalar(sql, params); }
    int count(const QString &sql, const QVariantList &params = {}) { return c.scalar(sql, params).toInt(); }
};

// The screen, shown and active so that the focus moves as the user moves it.
inline std::unique_ptr<frmGuests> openGuests(bool myFamily = false)
{
    auto screen = std::make_unique<frmGuests>();
    screen->setIsMyFamily(myFamily);
    screen->resize(1100, 760);
    screen->show();
    screen->activateWindow();
    QApplication::setActiveWindow(screen.get());
    screen->Form_Load();
    return screen;
}

template <typename T>
T *child(QWidget &screen, const QString &name)
{
    T *w = screen.findChild<T *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// Runs the Add tool; fill sets the dialog's controls, then OK (or Cancel) is pressed.
inline void addThroughDialog(frmGuests &screen, const std::function<void(frmAddGuest &)> &fill, bool confirm = true)
{
    QTimer::singleShot(0, [fill, confirm] {
        frmAddGuest *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<frmAddGuest *>(w); d && d->isVisible())
                dialog = d;
        }
        if (!dialog)
            return;
        fill(*dialog);
        if (confirm)
            dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        else
            dialog->reject();
    });
    screen.callMember(ScreenMember::Add);
}

// Leaves the editor that has the focus by giving the focus to another control.
inline void leaveTo(QWidget *next)
{
    next->setFocus(Qt::OtherFocusReason);
}

// The household list, and its rows as a click picks them.
inline QListView *householdList(QWidget &screen)
{
    return child<QListView>(screen, QStringLiteral("lstPGuests"));
}

inline int householdCount(QWidget &screen)
{
    return householdList(screen)->model()->rowCount();
}

// The list's current row, -1 without one.
inline int householdRow(QWidget &screen)
{
    const QModelIndex current = householdList(screen)->currentIndex();
    return current.isValid() ? current.row() : -1;
}

inline void pickHousehold(QWidget &screen, int row)
{
    QListView *list = householdList(screen);
    list->setCurrentIndex(list->model()->index(row, 0));
}
