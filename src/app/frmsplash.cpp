/*
 * Draws one fixed-size window that serves either as the start-up splash or as the modal About box,
 * chosen by m_about. Display builds it and calls loadWindow, which fills in the texts and centres
 * it, before it is shown. The splash lives on the heap behind the shared pointer in splashWindow
 * until closeSplash deletes it; the About box lives on the stack and never enters that pointer. A
 * caller about to block the event loop can call paintNow after Display to get the splash drawn
 * first.
 */
#include "app/frmsplash.h"

#include "app/model/programend.h"
#include "platform/prompts.h"
#include "version.h"
#include "widgets/notices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace {

// The one reference to the open splash. A QPointer turns null by itself when the window is
// deleted, so current() cannot return a dangling pointer.
QPointer<frmSplash> &splashWindow()
{
    static QPointer<frmSplash> window;
    return window;
}

// The splash picture: drawn, so that it needs no image file beside the program.
class SplashPicture final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient background(0, 0, width(), height());
        background.setColorAt(0.0, QColor(0x1b, 0x2a, 0x4a));
        background.setColorAt(1.0, QColor(0x3c, 0x1f, 0x5c));
        p.fillRect(rect(), background);
        p.setPen(QPen(QColor(0xd9, 0xb2, 0x4c), 2));
        // drawRect puts its right and bottom lines one pixel beyond the rectangle, hence 7 there
        // against 6 at the left and top. At a width of 502 the lines lie at x = 6 and x = 495,
        // each 6 pixels from the outermost pixel on its side.
        p.drawRect(rect().adjusted(6, 6, -7, -7));
        QFont title(QStringLiteral("Times New Roman"));
        // The window has a fixed size in pixels, so the fonts of the picture are sized in pixels
        // too.
        title.setPixelSize(64);
        title.setBold(true);
        p.setFont(title);
        p.setPen(QColor(0xf4, 0xe4, 0xb8));
        // The title is centred in a rectangle moved up by 40 and the subtitle in one moved down by
        // 40, which sets their centres 80 pixels apart.
        p.drawText(rect().adjusted(0, -40, 0, -40), Qt::AlignCenter, QString::fromLatin1(Version::productName));
        QFont subtitle(QStringLiteral("Arial"));
        subtitle.setPixelSize(16);
        p.setFont(subtitle);
        p.drawText(rect().adjusted(0, 40, 0, 40), Qt::AlignCenter, QStringLiteral("Celebrations planner"));
    }
};

// The size is a double because the callers pass half points (10.5 and 7.5). The transparent
// background lets the gradient show behind the text.
QLabel *whiteLabel(QWidget *parent, const char *name, double points, bool bold)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

} // namespace

frmSplash::frmSplash(bool about) : m_about(about)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QString::fromLatin1(Version::productName));
    // Fixed, without caption, caption buttons or control box, so not movable; no task bar entry.
    setWindowFlags((about ? Qt::Dialog : Qt::SplashScreen) | Qt::FramelessWindowHint);
    // At 15 twips to the pixel, 7530 / 15 = 502 and 5160 / 15 = 344.
    setFixedSize(502, 344); // 7530 by 5160 twips

    vseSplash = new SplashPicture(this);
    vseSplash->setObjectName(QStringLiteral("vseSplash"));
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(vseSplash);

    cmdOK = new QPushButton(tr("OK"), vseSplash);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFixedSize(101, 28);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    lblVersion = whiteLabel(vseSplash, "lblVersion", 10.5, true);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCopyright = whiteLabel(vseSplash, "lblCopyright", 7.5, false);
    lblWarning = whiteLabel(vseSplash, "lblWarning", 7.5, false);
    lblWarning->setWordWrap(true);

    auto *grid = new QGridLayout(vseSplash);
    // Everything stays inside the frame drawn 7 pixels in from each edge.
    grid->setContentsMargins(12, 10, 22, 12);
    grid->addWidget(cmdOK, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(lblVersion, 0, 1, Qt::AlignRight | Qt::AlignTop);
    grid->setRowStretch(1, 1);
    grid->addWidget(lblCopyright, 2, 0, 1, 2);
    grid->addWidget(lblWarning, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
}

void frmSplash::loadWindow()
{
    // The splash hides the button, so it offers the user nothing to close it with.
    cmdOK->setVisible(m_about);
    lblWarning->setText(QString::fromUtf8(Version::comments));
    lblVersion->setText(versionText());
    lblCopyright->setText(QString::fromUtf8(Version::copyright));
    // Subtracting the window's own centre gives its top left corner. With an available area of
    // 1920 by 1080 at the origin, (959, 539) - (250, 171) places it at (709, 368). Without a
    // screen the position is left alone.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString frmSplash::versionText()
{
    return QStringLiteral("Version %1.%2.%3").arg(Version::major).arg(Version::minor).arg(Version::patch);
}

void frmSplash::Display(bool About)
{
    try {
        if (About) {
            frmSplash box(true);
            box.loadWindow();
            box.exec();
            return;
        }
        // An earlier splash goes first, so at most one is open and its hourglass is released
        // before the new one is set.
        closeSplash();
        auto *splash = new frmSplash(false);
        splash->m_hourglass.emplace();
        splash->loadWindow();
        splashWindow() = splash;
        splash->show();
    } catch (const std::exception &e) {
        // The splash and its hourglass are gone before the message appears. The About branch
        // shares this handler, so an error there also reaches ProgramEnd.
        closeSplash();
        Notices::tellFailure(e, Prompts::Icon::Critical, QString::fromLatin1(Version::productName));
        ProgramEnd::now(1);
    }
}

void frmSplash::paintNow()
{
    // A window system maps a new window some time after show(); painting before it is exposed
    // draws nothing, and the window would stay black through the wait.
    constexpr qint64 splashExposeWaitMs = 2000;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // User input is left out, so no click or key is acted on while start-up is still under
        // way; it stays queued for later.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The handle is null until the native window exists, so it is asked for again in each
        // round.
        const QWindow *window = windowHandle();
        if ((window && window->isExposed()) || waited.elapsed() >= splashExposeWaitMs)
            break;
        QThread::msleep(5);
    }
    // repaint draws at once, where update would only queue a paint event that a blocked event loop
    // would not deliver.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QGuiApplication::sync(); // the window system has drawn what it was sent
}

// QDialog routes Esc and a close request through reject, so doing nothing here keeps the splash
// open against both.
void frmSplash::reject()
{
    if (m_about)
        QDialog::reject();
}

frmSplash *frmSplash::current()
{
    return splashWindow().data();
}

void frmSplash::closeSplash()
{
    frmSplash *splash = splashWindow().data();
    // The reference is cleared before the window is taken down, so a call to current() or
    // closeSplash() during hide or delete finds no splash.
    splashWindow() = nullptr;
    if (!splash)
        return;
    splash->m_hourglass.reset();
    splash->hide();
    delete splash;
}
