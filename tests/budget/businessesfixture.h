#pragma once

#include "app/frmmdi.h"
#include "budget/frmmasterbudget.h"
#include "budgetfixture.h"
#include "platform/module3.h"
#include "platform/settings.h"
#include "support/recordingshell.h"
#include "support/scriptedprompts.h"
#include "widgets/frmviewoptions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

// The budget fixture with business rows, and the main window with the budget's screens.
struct BusinessesDb : BudgetFixture
{
    qint32 business(const QString &name, bool visible = true)
    {
        c.execute(QStringLiteral("INSERT INTO Businesses (BusinessName, IsVisible) VALUES (?, ?)"), {name, visible ? -1 : 0});
        return qint32(c.lastInsertId());
    }
    qint32 businessCategory(const QString &name)
    {
        c.execute(QStringLiteral("INSERT INTO BusinessCategories (BusinessCategoryName) VALUES (?)"), {name});
        return qint32(c.lastInsertId());
    }
    void link(qint32 businessId, qint32 categoryId)
    {
        c.execute(QStringLiteral("INSERT INTO CategoriesToBusinesses (BusinessID, BusinessCategoryID) VALUES (?, ?)"), {businessId, categoryId});
    }
    qint32 contact(qint32 businessId, const QString &name, const QString &email = QString())
    {
        c.execute(QStringLiteral("INSERT INTO BusinessContacts (BusinessID, ContactName, EMail) VALUES (?, ?, ?)"), {businessId, name, email});
        return qint32(c.lastInsertId());
    }
    qint32 journal(qint32 businessId, const QString &at, const QString &subject)
    {
        c.execute(QStringLiteral("INSERT INTO BusinessJournal (BusinessID, EntryDate, Subject, Entry) VALUES (?, ?, ?, 'text')"),
                  {businessId, at, subject});
        return qint32(c.lastInsertId());
    }
    QString text(const QString &sql, const QVariantList &params = {}) { return c.scalar(sql, params).toString(); }
};

struct BusinessesWindow
{
    BusinessesWindow()
    {
        LocalePatterns::install(&patterns);
        Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
        registerBudgetScreens();
        window = std::make_unique<frmMDI>();
        window->MDIForm_Load();
        window->show();
        QApplication::setActiveWindow(window.get());
        prompts.shown.clear();
    }
    ~BusinessesWindow()
    {
        window.reset();
        for (const char *screen : {"frmMasterBudget", "frmBusinesses", "frmWedPros"})
            ChildScreens::setFactory(QString::fromLatin1(screen), {});
        frmViewOptions::setFunction({});
        LocalePatterns::install(nullptr);
    }
    template <typename Screen>
    Screen &open(const char *navigationTool)
    {
        window->ClickSlider(QString::fromLatin1(navigationTool));
        auto *screen = qobject_cast<Screen *>(window->activeScreen());
        if (!screen)
            qFatal("the screen of %s did not open", navigationTool);
        return *screen;
    }
    bool toolEnabled(const char *tool) const { return window->tool(QString::fromLatin1(tool))->isEnabled(); }

    BusinessesDb t; // first: the database the main window opens
    ScriptedPrompts prompts;
    RecordingShell shell;
    FixedLocalePatterns patterns{{QStringLiteral("M/d/yyyy")}, {QStringLiteral("h:mm:ss tt")}};
    std::unique_ptr<frmMDI> window;
};

// Puts text into a field as the user types it (the field has the focus).
inline void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        plain->setPlainText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->setEditText(text);
}
