#pragma once

#include "app/childscreen.h"
#include "app/frmmdi.h"
#include "app/mainwindowtables.h"
#include "platform/module3.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "support/recordingshell.h"
#include "support/scriptedprompts.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

#include <memory>
#include <stdexcept>

// What the test screens did, in order: "frmEvents: Form_Load", "frmEvents: PrintEventJournal", ...
struct ScreenLog
{
    static QStringList &entries()
    {
        static QStringList log;
        return log;
    }
    static void add(const QString &screen, const QString &what) { entries() << screen + QStringLiteral(": ") + what; }
    // The members called (entries after "Form_Load", without the screen's name).
    static QStringList members()
    {
        QStringList out;
        for (const QString &entry : entries()) {
            const QString what = entry.section(QStringLiteral(": "), 1);
            if (what.startsWith(QLatin1String("member ")))
                out << what.mid(7);
        }
        return out;
    }
};

// A screen that records its load, the properties the main window sets, the members it is asked to
// run and its closing. The family-and-friends one carries the controls that the My Family view
// changes; the events one and the home page hang their print menus from the Print tool as the real
// screens do.
class RecordingScreen final : public ChildScreen
{
    Q_OBJECT
    Q_PROPERTY(bool IsMyFamily READ isMyFamily WRITE setIsMyFamily)
    Q_PROPERTY(QString DateFormat READ dateFormat WRITE setDateFormat)
    Q_PROPERTY(QString TimeFormat READ timeFormat WRITE setTimeFormat)
    Q_PROPERTY(QString GridTimeFormat READ gridTimeFormat WRITE setGridTimeFormat)
public:
    // Set by tests: the next screens fail to load / refuse to close.
    static inline bool failLoad = false;
    static inline bool refuseClose = false;

    explicit RecordingScreen(const QString &name) : ChildScreen(name)
    {
        auto *layout = new QVBoxLayout(this);
        if (name == QLatin1String("frmGuests")) {
            auto *caption = new QLabel(QStringLiteral("Family and Friends"), this);
            caption->setObjectName(QStringLiteral("lblCaption"));
            auto *picker = new QWidget(this);
            picker->setObjectName(QStringLiteral("cboShowCtgry"));
            auto *list = new QListWidget(this);
            list->setObjectName(QStringLiteral("lstPGuests"));
            layout->addWidget(caption);
            layout->addWidget(picker);
            layout->addWidget(list);
        }
        editor = new QLineEdit(this);
        editor->setObjectName(QStringLiteral("txtEditor"));
        layout->addWidget(editor);
    }

    void Form_Load() override
    {
        ScreenLog::add(screenName(), QStringLiteral("Form_Load"));
        if (failLoad)
            throw std::runtime_error("Load failed on purpose");
        frmMDI *mdi = frmMDI::instance();
        if (screenName() == QLatin1String("frmEvents")) {
            QList<frmMDI::BandTool> tools;
            const char *names[] = {"btnEventJournal", "btnEventNotes", "btnAliyot", "btnCandleLighting", "btnFoodVolunteers", "btnRoles"};
            for (int i = 0; i < 6; ++i)
                tools.append({200 + i, QString::fromLatin1(names[i]), QString::fromLatin1(names[i])});
            mdi->AddBand(QStringLiteral("subBandPrint"), QString(), tools);
            mdi->SetToolDropDown(QStringLiteral("btnPrint"), QStringLiteral("subBandPrint"));
        } else if (screenName() == QLatin1String("frmOverview")) {
            mdi->SetToolDropDown(QStringLiteral("btnPrint"), QStringLiteral("subBndPrintOverview"));
        }
    }

    void callMember(ScreenMember member) override { ScreenLog::add(screenName(), QStringLiteral("member ") + memberName(member)); }

    bool isMyFamily() const { return m_isMyFamily; }
    void setIsMyFamily(bool value)
    {
        m_isMyFamily = value;
        ScreenLog::add(screenName(), QStringLiteral("IsMyFamily=") + (value ? QStringLiteral("true") : QStringLiteral("false")));
    }
    QString dateFormat() const { return m_date; }
    void setDateFormat(const QString &value)
    {
        m_date = value;
        ScreenLog::add(screenName(), QStringLiteral("DateFormat=") + value);
    }
    QString timeFormat() const { return m_time; }
    void setTimeFormat(const QString &value)
    {
        m_time = value;
        ScreenLog::add(screenName(), QStringLiteral("TimeFormat=") + value);
    }
    QString gridTimeFormat() const { return m_gridTime; }
    void setGridTimeFormat(const QString &value)
    {
        m_gridTime = value;
        ScreenLog::add(screenName(), QStringLiteral("GridTimeFormat=") + value);
    }

    QLineEdit *editor = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (refuseClose) {
            ScreenLog::add(screenName(), QStringLiteral("refused to close"));
            event->ignore();
            return;
        }
        ScreenLog::add(screenName(), QStringLiteral("closed"));
        frmMDI *mdi = frmMDI::instance();
        if (screenName() == QLatin1String("frmEvents"))
            mdi->RemoveBand(QStringLiteral("subBandPrint")); // the Print tool's drop-down name stays
        else if (screenName() == QLatin1String("frmOverview"))
            mdi->SetToolDropDown(QStringLiteral("btnPrint"), QString());
        event->accept();
    }

private:
    bool m_isMyFamily = false;
    QString m_date, m_time, m_gridTime;
};

// Watches for modal dialogs while it lives: records each one's objectName and closes it.
class ModalWatcher
{
public:
    ModalWatcher()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                shown << dialog->objectName();
                if (onShown)
                    onShown();
                dialog->accept();
            }
        });
        m_timer.start(5);
    }
    QStringList shown;
    std::function<void()> onShown;

private:
    QTimer m_timer;
};

// A fresh database, settings and clock, scripted prompts, a recording shell, fixed locale patterns,
// recording screens for every screen, and the main window (not loaded yet).
struct MainWindowFixture
{
    MainWindowFixture()
    {
        LocalePatterns::install(&patterns);
        ScreenLog::entries().clear();
        RecordingScreen::failLoad = false;
        RecordingScreen::refuseClose = false;
        for (const QString &screen : MainWindowTables::screens())
            ChildScreens::setFactory(screen, [screen] { return new RecordingScreen(screen); });
        Settings::setText(Settings::Keys::showTipsAtStartup, QStringLiteral("0"));
        window = std::make_unique<frmMDI>();
    }
    ~MainWindowFixture()
    {
        window.reset();
        for (const QString &screen : MainWindowTables::screens())
            ChildScreens::setFactory(screen, {});
        LocalePatterns::install(nullptr);
    }

    // Loads the window and forgets what the load did.
    frmMDI &loaded()
    {
        window->MDIForm_Load();
        ScreenLog::entries().clear();
        prompts.shown.clear();
        return *window;
    }

    // The screen tools that are visible, in the tool bar's order.
    QStringList visibleScreenTools() const
    {
        QStringList out;
        for (const char *name : {"btnAdd", "btnDelete", "btnEMail", "btnInternet", "btnDetail", "btnInviteAll",
                                 "btnUnInviteAll", "btnMenu", "btnTimeLine", "btnPrint"}) {
            if (window->tool(QString::fromLatin1(name))->isVisible())
                out << QString::fromLatin1(name);
        }
        return out;
    }

    TestDatabase database;
    ScriptedPrompts prompts;
    RecordingShell shell;
    FixedLocalePatterns patterns{{QStringLiteral("M/d/yy")}, {QStringLiteral("h:mm:ss tt")}};
    std::unique_ptr<frmMDI> window;
};
