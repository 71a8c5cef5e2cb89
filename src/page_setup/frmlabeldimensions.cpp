/*
 * Draws a fixed picture that explains the measurements of a label sheet, and shows it in a small
 * modal window with an OK button. The picture paints a grey sheet, lays white labels on it and
 * then adds arrows and captions for margins, label size, pitches and counts. Sheet and label
 * positions derive from a few constants in paintEvent(), so the arrows follow the labels when
 * those change, while caption offsets are tuned by hand to the present sizes.
 */
#include "page_setup/frmlabeldimensions.h"
#include "platform/twips.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A line with an arrow head at each end.
void measure(QPainter &p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    // Each end serves once as the tip, with the other end giving the direction. Shortening the
    // line to 5 keeps its start at the tip, and turning it by 25 degrees either way gives the two
    // strokes of the head.
    for (const auto &[tip, back] : {std::pair{from, to}, std::pair{to, from}}) {
        QLineF head(tip, back);
        head.setLength(5);
        QLineF left = head;
        left.setAngle(head.angle() + 25);
        QLineF right = head;
        right.setAngle(head.angle() - 25);
        p.drawLine(left);
        p.drawLine(right);
    }
}

} // namespace

LabelDimensionsPicture::LabelDimensionsPicture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picDimensions"));
    setFixedSize(393, 193);
}

void LabelDimensionsPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);

    // The sheet's top-left corner, its right and bottom edges running off the picture.
    const QRectF sheet(62, 26, 306, 152);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(sheet);

    // Picture pixels, not real label sizes. A label's pitch is its size plus the gap: 104 + 14 =
    // 118 across and 40 + 26 = 66 down.
    const double top = 22, left = 22, width = 104, height = 40, hGap = 14, vGap = 26;
    p.setBrush(Qt::white);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF label(sheet.left() + left + col * (width + hGap), sheet.top() + top + row * (height + vGap), width,
                               height);
            // Columns start at x 84, 202 and 320, all left of the sheet's right edge at 368. Rows
            // start at y 48, 114 and 180, so the third falls below the bottom edge at 178 and is
            // skipped.
            if (label.left() >= sheet.right() || label.top() >= sheet.bottom())
                continue;
            // The third column would reach x 424, so it is cut at 367, one pixel inside the sheet,
            // which leaves the sheet's border visible.
            p.drawRoundedRect(label.intersected(sheet.adjusted(0, 0, -1, -1)), 6, 6);
        }
    }

    QFont font = p.font();
    // Sized in pixels because the caption positions are pixels too; a point size would change with
    // the screen's resolution.
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(QPen(Qt::black, 1));
    const double x0 = sheet.left() + left, y0 = sheet.top() + top;

    // Top margin: sheet edge to the first row.
    measure(p, QPointF(x0 + 30, sheet.top()), QPointF(x0 + 30, y0));
    p.drawText(QPointF(x0 + 34, sheet.top() + 14), QStringLiteral("Top margin"));
    // Left margin: sheet edge to the first column.
    measure(p, QPointF(sheet.left(), y0 + 30), QPointF(x0, y0 + 30));
    p.drawText(QRectF(0, y0 + 18, sheet.left() - 4, 28), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Left\nmargin"));
    // Height and width of one label.
    measure(p, QPointF(x0 + 8, y0 + 2), QPointF(x0 + 8, y0 + height - 2));
    p.drawText(QPointF(x0 + 12, y0 + 24), QStringLiteral("Height"));
    measure(p, QPointF(x0 + 2, y0 + height - 8), QPointF(x0 + width - 2, y0 + height - 8));
    p.drawText(QPointF(x0 + 58, y0 + height - 12), QStringLiteral("Width"));
    // Horizontal pitch: left edge to left edge across.
    const double yPitch = y0 + height + vGap / 2;
    // Drawn at y 101, halfway down the gap between the first two rows, so the arrow crosses no
    // label.
    measure(p, QPointF(x0, yPitch), QPointF(x0 + width + hGap, yPitch));
    p.drawText(QPointF(x0 + 8, yPitch - 2), QStringLiteral("Horizontal pitch"));
    // Vertical pitch: top edge to top edge down.
    const double xPitch = x0 + width + hGap + 40;
    measure(p, QPointF(xPitch, y0), QPointF(xPitch, y0 + height + vGap));
    p.drawText(QPointF(xPitch + 4, y0 + height / 2 + 14), QStringLiteral("Vertical pitch"));
    // Counts along the bottom and right edges.
    p.drawText(QRectF(sheet.left(), sheet.bottom() + 1, sheet.width(), 14), Qt::AlignCenter, QStringLiteral("Number across"));
    // The text is centred on an origin moved beside the middle of the right edge, then turned
    // clockwise to read downwards. The saved state confines the move and the turn to this caption.
    p.save();
    p.translate(sheet.right() + 14, sheet.center().y());
    p.rotate(90);
    p.drawText(QRectF(-60, -12, 120, 14), Qt::AlignCenter, QStringLiteral("Number down"));
    p.restore();
}

frmLabelDimensions::frmLabelDimensions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLabelDimensions"));
    setWindowTitle(QStringLiteral("Label Dimensions"));
    // CustomizeWindowHint drops the default window decorations, leaving just the title and close
    // button named here.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new LabelDimensionsPicture(this), 0, Qt::AlignHCenter);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdButton"));
    ok->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // With 1440 twips to the inch, 6120 by 4005 twips would be 408 by 267 pixels at 96 dpi.
    setFixedSize(Twips(6120).wholePixels(Twips::screenDpi), Twips(4005).wholePixels(Twips::screenDpi));
}
