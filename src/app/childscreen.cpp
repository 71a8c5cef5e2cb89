/*
 * Holds what the screens share: their setup on construction, their heading band, the tool states
 * they report, and the table of factories from which they are made by name. A subsystem puts a
 * factory into the table with setFactory, and create later looks the name up and calls it. The
 * screen's name is kept as its objectName. Tool states are kept in the screen itself and also
 * passed to the main window when there is one.
 */
#include "app/childscreen.h"

#include "app/frmmdi.h"
#include "app/mainwindowtables.h"
#include "app/programkeys.h"
#include "widgets/readernames.h"
#include "widgets/textdirectionstyle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>

#include <stdexcept>

QString memberName(ScreenMember member)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators points out a
    // new member without a name here. A value outside the enumeration falls through to the null
    // string below.
    switch (member) {
    case ScreenMember::Add: return QStringLiteral("Add");
    case ScreenMember::Delete: return QStringLiteral("Delete");
    case ScreenMember::email: return QStringLiteral("email");
    case ScreenMember::Details: return QStringLiteral("Details");
    case ScreenMember::VisitWebSite: return QStringLiteral("VisitWebSite");
    case ScreenMember::InviteAll: return QStringLiteral("InviteAll");
    case ScreenMember::UnInviteAll: return QStringLiteral("UnInviteAll");
    case ScreenMember::SelectAll: return QStringLiteral("SelectAll");
    case ScreenMember::UnSelectAll: return QStringLiteral("UnSelectAll");
    case ScreenMember::MenuSelections: return QStringLiteral("MenuSelections");
    case ScreenMember::TimeLine: return QStringLiteral("TimeLine");
    case ScreenMember::AddTable: return QStringLiteral("AddTable");
    case ScreenMember::DeleteTable: return QStringLiteral("DeleteTable");
    case ScreenMember::PrintUpcomingBirthdays: return QStringLiteral("PrintUpcomingBirthdays");
    case ScreenMember::PrintUpcomingAnniversaries: return QStringLiteral("PrintUpcomingAnniversaries");
    case ScreenMember::PrintUpcomingTasks: return QStringLiteral("PrintUpcomingTasks");
    case ScreenMember::PrintUpcomingHolidays: return QStringLiteral("PrintUpcomingHolidays");
    case ScreenMember::PrintEventJournal: return QStringLiteral("PrintEventJournal");
    case ScreenMember::PrintEventNotes: return QStringLiteral("PrintEventNotes");
    case ScreenMember::PrintEventAliyot: return QStringLiteral("PrintEventAliyot");
    case ScreenMember::PrintEventCandlelightingList: return QStringLiteral("PrintEventCandlelightingList");
    case ScreenMember::PrintEventRoles: return QStringLiteral("PrintEventRoles");
    case ScreenMember::PrintEventFoodVolunteers: return QStringLiteral("PrintEventFoodVolunteers");
    case ScreenMember::HideMenus: return QStringLiteral("HideMenus");
    case ScreenMember::PrintTasks: return QStringLiteral("PrintTasks");
    case ScreenMember::PrintCalendar: return QStringLiteral("PrintCalendar");
    case ScreenMember::PrintStationery: return QStringLiteral("PrintStationery");
    case ScreenMember::PreviewReport: return QStringLiteral("PreviewReport");
    case ScreenMember::PrintEnvelope: return QStringLiteral("PrintEnvelope");
    case ScreenMember::PrintLabels: return QStringLiteral("PrintLabels");
    case ScreenMember::PrintData: return QStringLiteral("PrintData");
    }
    return QString();
}

ChildScreen::ChildScreen(const QString &screenName, QWidget *parent) : QWidget(parent)
{
    // screenName() reads the objectName back, so code that renames the widget also changes the
    // name under which the screen is known.
    setObjectName(screenName);
    setWindowTitle(MainWindowTables::screenCaption(screenName));
    // Screens shown without the program's start (the picture tool) show Hebrew as the program does.
    TextDirectionStyle::install();
    ProgramKeys::install();
}

// The base version does nothing, so a screen overrides it just for the members it carries out and
// a call for another one has no effect.
void ChildScreen::callMember(ScreenMember member)
{
    Q_UNUSED(member);
}

namespace {

// The table is a local static, built at the first call, so a factory can be registered even while
// other static objects are still being initialised.
QHash<QString, ChildScreens::Factory> &factories()
{
    static QHash<QString, ChildScreens::Factory> table;
    return table;
}

} // namespace

namespace ChildScreens {

void setFactory(const QString &screenName, Factory factory)
{
    // An empty factory is removed, not stored, so whatever create finds in the table can be
    // called. Supplying a name a second time replaces the earlier factory.
    if (factory)
        factories().insert(screenName, std::move(factory));
    else
        factories().remove(screenName);
}

ChildScreen *create(const QString &screenName)
{
    const auto found = factories().constFind(screenName);
    if (found == factories().constEnd())
        throw std::invalid_argument("No screen is named " + screenName.toStdString() + ".");
    return (*found)();
}

} // namespace ChildScreens

QLabel *ChildScreen::addHeader(QBoxLayout *layout, QWidget *screen, const QString &caption)
{
    auto *header = new QLabel(caption, screen);
    header->setObjectName(QStringLiteral("lblHeader"));
    // Without this the label would not paint its Window colour, and the band would show the
    // screen's background.
    header->setAutoFillBackground(true);
    QPalette colours = header->palette();
    // The colours are read from the Active group but set for all groups, so the heading keeps its
    // highlight colours when the window is inactive or the label disabled.
    colours.setColor(QPalette::Window, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Active, QPalette::HighlightedText));
    header->setPalette(colours);
    QFont font = header->font();
    font.setPointSizeF(13.5);
    font.setBold(true);
    header->setFont(font);
    layout->addWidget(header);
    return header;
}

// The heading must already have its final text and font, because the width of the caption is
// measured once, here. Call it once for a heading, as it gives the label its layout.
QHBoxLayout *ChildScreen::addHeaderPicker(QLabel *header, QWidget *picker)
{
    auto *row = new QHBoxLayout(header);
    // The left margin keeps the picker clear of the caption, which the label paints itself: a
    // caption 200 pixels wide puts the picker at 224.
    row->setContentsMargins(header->fontMetrics().horizontalAdvance(header->text()) + 24, 2, 8, 2);
    picker->setParent(header);
    // Set explicitly, since a child of the heading would otherwise take over its large bold font.
    picker->setFont(QApplication::font());
    // The picker sits in the heading, not beside a caption: a screen reader hears the heading's words.
    ReaderNames::giveHiddenCaption(picker, header->text());
    row->addWidget(picker);
    // The heading holds the picker whole from the first layout on, not only once its own layout ran.
    header->setMinimumHeight(picker->sizeHint().height() + 4);
    return row;
}

void ChildScreen::setTool(const QString &toolName, bool enabled)
{
    // The state is kept before the main window is asked for, so toolEnabled answers correctly even
    // when there is no main window.
    m_tools.insert(toolName, enabled);
    if (frmMDI *mdi = frmMDI::instance()) {
        if (enabled)
            mdi->EnableTool(toolName);
        else
            mdi->DisableTool(toolName);
    }
}
