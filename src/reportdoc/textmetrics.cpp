#include "reportdoc/textmetrics.h"

#include <QHash>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace ReportDoc {

namespace {

QString fontKey(const FontSpec &spec)
{
    return spec.name + QLatin1Char('|') + QString::number(spec.size) + QLatin1Char('|')
           + QLatin1Char(spec.bold ? 'b' : '-') + QLatin1Char(spec.italic ? 'i' : '-')
           + QLatin1Char(spec.underline ? 'u' : '-') + QLatin1Char(spec.strikeout ? 's' : '-');
}

struct MetricsCache
{
    FontSpec lastSpec;
    const QFontMetricsF *last = nullptr;
    QHash<QString, QFontMetricsF *> all;

    ~MetricsCache() { qDeleteAll(all); }

    const QFontMetricsF &get(const FontSpec &spec)
    {
        if (last && spec == lastSpec)
            return *last;
        const QString key = fontKey(spec);
        QFontMetricsF *metrics = all.value(key);
        if (!metrics) {
            metrics = new QFontMetricsF(twipsFont(spec));
            all.insert(key, metrics);
        }
        lastSpec = spec;
        last = metrics;
        return *metrics;
    }
};

MetricsCache &cache()
{
    static MetricsCache instance;
    return instance;
}

QStringList paragraphsOf(const QString &text)
{
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normal.endsWith(QLatin1Char('\n')))
        normal.chop(1);
    return normal.split(QLatin1Char('\n'));
}

QString withoutTrailingBlanks(QString line)
{
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}

constexpr char16_t addressBreak = 0x200B; // a zero-width space: a place to break, drawn as nothing

// An e-mail address or web name too wide for the line breaks before one of its dots or its '@'
// rather than anywhere: each word wider than width gets a zero-width space at those places.
// Narrower words keep their dots whole ("J.R.R." never breaks while it fits).
QString withAddressBreaks(const QString &paragraph, const QFontMetricsF &metrics, double width)
{
    QString marked;
    marked.reserve(paragraph.size() + 8);
    qsizetype start = 0;
    while (start < paragraph.size()) {
        qsizetype end = start;
        while (end < paragraph.size() && !paragraph.at(end).isSpace())
            ++end;
        const QString word = paragraph.mid(start, end - start);
        if (metrics.horizontalAdvance(word) > width) {
            for (qsizetype i = 0; i < word.size(); ++i) {
                const QChar c = word.at(i);
                if (i > 0 && i + 1 < word.size() && (c == QLatin1Char('.') || c == QLatin1Char('@')))
                    marked += QChar(addressBreak);
                marked += c;
            }
        } else {
            marked += word;
        }
        while (end < paragraph.size() && paragraph.at(end).isSpace())
            marked += paragraph.at(end++);
        start = end;
    }
    return marked;
}

} // namespace

QFont twipsFont(const FontSpec &spec)
{
    QFont font(spec.name);
    font.setPixelSize(std::max(1, int(std::lround(spec.size * twipsPerPoint))));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeout);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

const QFontMetricsF &twipsMetrics(const FontSpec &spec)
{
    return cache().get(spec);
}

double textWidth(const QString &text, const FontSpec &spec)
{
    const QFontMetricsF &metrics = twipsMetrics(spec);
    double widest = 0;
    for (const QString &line : paragraphsOf(text))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

double textHeight(const FontSpec &spec)
{
    return twipsMetrics(spec).height();
}

double lineSpacing(const FontSpec &spec)
{
    return twipsMetrics(spec).lineSpacing();
}

QStringList breakLines(const QString &text, const FontSpec &spec, double width)
{
    if (text.isEmpty())
        return {};
    const QFontMetricsF &metrics = twipsMetrics(spec);
    const bool plain = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    if (plain && (width <= 0 || metrics.horizontalAdvance(text) <= width))
        return {text};

    QStringList lines;
    for (const QString &paragraph : paragraphsOf(text)) {
        if (width <= 0 || metrics.horizontalAdvance(paragraph) <= width) {
            lines.append(paragraph);
            continue;
        }
        const QString marked = withAddressBreaks(paragraph, metrics, width);
        QTextLayout layout(marked, twipsFont(spec));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append(withoutTrailingBlanks(marked.mid(line.textStart(), line.textLength()).remove(QChar(addressBreak))));
        }
        layout.endLayout();
    }
    return lines;
}

int TwipsDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
        return 1440 * 100;
    case PdmWidthMM:
    case PdmHeightMM:
        return 2540;
    case PdmNumColors:
        return std::numeric_limits<int>::max();
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 1440;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

const TwipsDevice &twipsDevice()
{
    static const TwipsDevice device;
    return device;
}

} // namespace ReportDoc
