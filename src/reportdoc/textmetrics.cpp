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
        QTextLayout layout(paragraph, twipsFont(spec));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append(withoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength())));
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
