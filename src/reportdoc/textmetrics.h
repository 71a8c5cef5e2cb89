#pragma once

#include "platform/modelapi.h"
#include "reportdoc/pagemodel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QString>
#include <QStringList>

KELVORA_MODEL_API_BEGIN


// Text measured in twips, the same way on every device: fonts are sized in pixels of one twip
// (a point is 20 of them) without hinting, so the engine that breaks lines and the renderer that
// draws them agree on any screen, printer or PDF.
namespace ReportDoc {

// The font for a spec, sized in twips.
QFont twipsFont(const FontSpec &spec);
// The font a text is drawn in: twipsFont, followed by a face that has every letter of a script
// whose letters the report's face lacks and its stand-ins draw from several faces (Arabic, Hebrew
// with its cantillation marks, Japanese ideographs with kana).
QFont twipsFont(const FontSpec &spec, const QString &text);
// Whether a font draws a text's letters of a script with a face of its own (Arabic, Hebrew, Japanese)
// in more than one face, as a font whose face has some of those letters only does: they then do
// not join, their marks stand beside them, or a name mixes two designs.
bool drawsScriptInSeveralFaces(const QFont &font, const QString &text);
// The font that draws such a text's letters of that script from one face: the font itself where it
// does, else the font followed by the script's face, which keeps the font's face for everything else
// and its line heights, else (where the font's face has some of the script's letters) the script's
// face followed by the font's. For the screens, whose font is the desktop's.
QFont fontDrawingScriptInOneFace(const QFont &font, const QString &text);
// Metrics of that font, in twips (cached per spec).
const QFontMetricsF &twipsMetrics(const FontSpec &spec);

// Width of one line of text (no line ends in it), the same as the metrics give, looked up when the
// font has measured the line before.
double lineWidth(const QString &line, const FontSpec &spec);
// Width of the widest line of text, and the height of one line (ascent plus descent).
double textWidth(const QString &text, const FontSpec &spec);
double textHeight(const FontSpec &spec);
// Distance from one line's top to the next's.
double lineSpacing(const FontSpec &spec);
// Distance from a line's top to its baseline.
double textAscent(const FontSpec &spec);

// The text broken into the lines that fit width: at line ends (CR LF, LF or CR) and, within a
// paragraph, at word boundaries. A word alone wider than width (an e-mail address, say) breaks
// before one of its inner dots or its '@', and anywhere only where none of those fits. A line end
// at the very end adds no line. width <= 0 breaks only at line ends.
QStringList breakLines(const QString &text, const FontSpec &spec, double width);

// The smallest size a report prints its texts at to keep a word whole.
inline constexpr double smallestWholeWordSize = 8;
// The text broken as breakLines breaks it, none of its words cut: where a word (the text between
// two places where a line may break; an e-mail or web address aside, which breaks at its dots) is
// wider than width, the font steps down by half points until every word fits, to
// smallestWholeWordSize at the least (a font already smaller keeps its size); a word that still
// does not fit ends in an ellipsis. The font is the one the lines fit in.
struct WholeWordLines
{
    QStringList lines;
    FontSpec font;
};
WholeWordLines breakLinesWhole(const QString &text, const FontSpec &spec, double width);

// A paint device of 1440 dots per inch with no paint engine: documents laid out for it measure
// in twips.
class TwipsDevice final : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override;
};
const TwipsDevice &twipsDevice();

} // namespace ReportDoc

KELVORA_MODEL_API_END
