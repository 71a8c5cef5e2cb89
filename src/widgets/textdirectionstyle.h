#pragma once

#include "widgets/screensapi.h"

#include <QProxyStyle>

KELVORA_SCREENS_API_BEGIN

// The program's style: the platform's, except that the text of every cell and entry of a grid, list
// or tree is laid out in the direction of its first strong letter (a Hebrew text right to left, so
// that "ב'" ends it), whatever the direction of the window. Where the cell stands, its alignment,
// check box and picture stay as the window lays them out. A multi-line text box lays its text out
// in the direction of its first strong letter too, flush right for Hebrew, as a one-line box does
// (one-line boxes and drop-down lists lay out their texts so already). An entry of a list wider
// than the list, in the other direction than the list's, is cut to what shows, its start kept. A
// one-line box the program fills shows its text from the start. A page heading of a tool box and a
// grid that has the focus show a focus frame round them. A text of Arabic script (Urdu, Persian) that
// the screens' font would draw in several faces, its letters unjoined where they change face, is
// drawn in a font that takes all its letters from one (ReportDoc::fontDrawingScriptInOneFace): in
// labels, headings, buttons, drop-down lists, their entries, the cells of grids, lists and trees,
// tool tips, and one-line and multi-line boxes.
class TextDirectionStyle final : public QProxyStyle
{
public:
    TextDirectionStyle();

    // Makes it the application's style, once; later calls do nothing.
    static void install();

    void polish(QWidget *widget) override;
    using QProxyStyle::polish;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;

private:
    static void followTextDirection(class QPlainTextEdit &box);
    static void showStartOfFilledText(class QLineEdit &line);
    static void drawScriptInOneFace(QWidget &box);
    void drawFocusFrame(const QStyleOption &option, int inset, QPainter *painter, const QWidget *widget) const;
    void drawItemViewText(const class QStyleOptionViewItem &item, QPainter *painter, const QWidget *widget) const;
};

KELVORA_SCREENS_API_END
