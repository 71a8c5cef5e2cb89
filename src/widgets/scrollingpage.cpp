#include "widgets/scrollingpage.h"

#include <QScrollBar>

#include <algorithm>

ScrollingPage::ScrollingPage(QWidget *page, QWidget *parent, Scrolls scrolls) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    if (scrolls == Scrolls::UpAndDown)
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(page);
}

QSize ScrollingPage::sizeHint() const
{
    const QSize page = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
    return {std::max(page.width(), minimumSizeHint().width()), page.height()};
}

QSize ScrollingPage::minimumSizeHint() const
{
    // as wide as the page at its narrowest beside the scroll bar (where it scrolls sideways too,
    // forty letters); three lines high
    const int lines = 3 * fontMetrics().height();
    const int pageWidth = widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width();
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        return {pageWidth, lines};
    return {std::min(pageWidth, 40 * fontMetrics().averageCharWidth()), lines + horizontalScrollBar()->sizeHint().height()};
}
