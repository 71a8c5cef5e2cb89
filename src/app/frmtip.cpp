/*
 * Shows one hint from a fixed list in a dialog, starting at a random one and stepping through the
 * rest in order. The constructor builds the widgets, ticks the start-up box and calls LoadTips, so
 * a hint is in place before the dialog is shown. ShowNextTip moves the position, which counts from
 * 1, and DisplayCurrentTip turns it into a list index. The random number comes from a replaceable
 * source shared by all dialogs.
 */
#include "app/frmtip.h"

#include "platform/settings.h"
#include "widgets/notices.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace {

// Empty until setRandomSource fills it; nextRandom then falls back to Qt's global generator.
std::function<double()> &randomSource()
{
    static std::function<double()> source;
    return source;
}

// ShowNextTip expects a value from 0 up to but not including 1, which generateDouble delivers; a
// replacement source should keep to the same range.
double nextRandom()
{
    if (randomSource())
        return randomSource()();
    // Seeded from the system at start: every dialog draws independently.
    return QRandomGenerator::global()->generateDouble();
}

} // namespace

QStringList frmTip::hints()
{
    return {
        QStringLiteral("You can use the Holiday Card screens to manage your holiday card mailing list.  You can even "
                       "design and print your own cards using the stationery editor in the printing section, and print "
                       "envelopes or labels for your cards also in the printing section"),
        QStringLiteral("You can use the Stationery screen to print a babysitter summary form."),
        QStringLiteral("You can use the Stationery screen to print a medical summary form. "),
        QStringLiteral("You can create table assignments and print place cards."),
        QStringLiteral("You can print envelopes for your greeting cards by going to the Printing / Envelopes screen and "
                       "selecting the Family and Friends list.   Select the contact and format your envelope"),
        QStringLiteral("You can use the Stationery screen to design and print greeting cards. "),
    };
}

// The first hint is drawn in the constructor, so a source has to be set before the dialog is
// created to affect it. An empty function brings back the system generator.
void frmTip::setRandomSource(std::function<double()> source)
{
    randomSource() = std::move(source);
}

frmTip::frmTip(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    auto *layout = new QGridLayout(this);
    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true); // Enter; Esc rejects the dialog, which closes it the same way
    cmdNextTip = new QPushButton(QStringLiteral("&Next Tip"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));

    auto *picture1 = new QFrame(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    // Without this the frame would not fill its own background, and the white palette colour would
    // not show.
    picture1->setAutoFillBackground(true);
    QPalette white = picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    picture1->setPalette(white);
    auto *inner = new QVBoxLayout(picture1);
    auto *label1 = new QLabel(QStringLiteral("Did you know..."), picture1);
    label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = label1->font();
    bold.setBold(true);
    label1->setFont(bold);
    lblTipText = new QLabel(picture1);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    inner->addWidget(label1);
    inner->addWidget(lblTipText, 1);

    layout->addWidget(chkLoadTipsAtStartup, 0, 0);
    layout->addWidget(cmdOK, 0, 1);
    layout->addWidget(cmdNextTip, 0, 2);
    layout->addWidget(picture1, 1, 0, 1, 3);
    // At 15 twips to the pixel, 5940 / 15 = 396 and 3435 / 15 = 229.
    resize(396, 229); // 5940 by 3435 twips

    // Connected before the box is ticked below: a new box is clear, so ticking it raises toggled,
    // and this handler does the storing.
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, [](bool checked) {
        Notices::showAny(Settings::setText(Settings::Keys::showTipsAtStartup, checked ? QStringLiteral("1") : QStringLiteral("0")).failure);
    });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdNextTip, &QPushButton::clicked, this, [this] { ShowNextTip(true); });

    // The box loads ticked, which stores the setting at once.
    chkLoadTipsAtStartup->setChecked(true);
    LoadTips();
}

bool frmTip::LoadTips()
{
    m_tips = hints();
    ShowNextTip(false);
    return true;
}

// With next set, the position goes up by one and wraps, so six clicks pass through all six hints
// before one repeats. Otherwise it is drawn at random: 0.5 * 6 + 1 = 4 picks the fourth hint, and
// 0.99 * 6 + 1 = 6.94 is cut to 6.
void frmTip::ShowNextTip(bool next)
{
    const qint32 count = qint32(m_tips.size());
    if (next) {
        ++m_position;
        // After hint 6 of 6 the position becomes 7 and returns to 1.
        if (count < m_position)
            m_position = 1;
    } else {
        // A whole number from 1 to the number of hints.
        m_position = qint32(nextRandom() * count + 1);
        // Needed when a replacement source returns 1.0: 1.0 * 6 + 1 = 7 would point past the last
        // hint. With an empty list the position becomes 0.
        if (m_position > count)
            m_position = count;
    }
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip()
{
    // The position counts from 1 and the list from 0, hence the - 1. A position outside the list,
    // as with no hints at all, leaves the label's text unchanged.
    if (!m_tips.isEmpty() && m_position >= 1 && m_position <= m_tips.size())
        lblTipText->setText(m_tips.at(m_position - 1));
}
