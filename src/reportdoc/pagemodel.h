#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <variant>

// The laid-out pages of a report, envelope, label sheet or stationery run: pages of placed items,
// every length in twips (1440 to the inch) from the page's top left corner. The report engine
// writes it; one renderer draws it on the screen, the printer and PDF, and the exports walk it.
namespace ReportDoc {

class RichDocument;

inline constexpr double twipsPerInch = 1440.0;
inline constexpr double twipsPerPoint = 20.0;

struct FontSpec
{
    QString name = QStringLiteral("Arial");
    double size = 10.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;

    bool operator==(const FontSpec &) const = default;
};

enum class HAlign { Left = 0, Right = 1, Center = 2 };
enum class VAlign { Top = 0, Middle = 1, Bottom = 2 };

// Text in a box. The lines are the text as it was broken to the box's width when it was placed;
// the renderer draws them as they stand, so every device shows the same lines.
struct TextItem
{
    QRectF rect;
    QString text;
    QStringList lines;
    FontSpec font;
    QColor color = Qt::black;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    int angle = 0;      // tenths of a degree, counter-clockwise, about the box's centre
    QColor background;  // invalid: transparent
};

enum class LineStyle { Solid = 1, Dash = 2, Dot = 3, DashDot = 4, DashDotDot = 5 };

struct LineItem
{
    QPointF from;
    QPointF to;
    QColor color = Qt::black;
    double width = 15.0; // twips
    LineStyle style = LineStyle::Solid;
};

// A filled and/or outlined rectangle (section backgrounds, field borders).
struct BoxItem
{
    QRectF rect;
    QColor fill;   // invalid: not filled
    QColor border; // invalid: no outline
    double borderWidth = 15.0;
};

enum class ImageSizing { Clip = 0, Stretch = 1, Zoom = 2 };

struct ImageItem
{
    QRectF rect;
    QImage image;
    ImageSizing sizing = ImageSizing::Clip;
};

// Rich text: a shared document that is never changed once built, and what of it the item shows:
// the whole text cut to the box (page 0), or page n of a paged document with its header, footer
// and fixed pictures (the box is then the page).
struct RichTextItem
{
    QRectF rect;
    std::shared_ptr<const RichDocument> document;
    int page = 0;
};

struct CheckBoxItem
{
    QRectF rect; // the square
    bool checked = false;
};

using Item = std::variant<TextItem, LineItem, BoxItem, ImageItem, RichTextItem, CheckBoxItem>;

struct Page
{
    QSizeF size; // twips, as the page is printed (width, height)
    QList<Item> items;

    // The texts of the page's text items in the order they were placed.
    QStringList texts() const;
    // The first text item whose text equals text, or nullptr.
    const TextItem *findText(const QString &text) const;
};

struct Document
{
    QString title;
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
};

} // namespace ReportDoc
