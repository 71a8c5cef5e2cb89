#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

// A paint device that keeps what is drawn on it as text: each run of text with its font and the box
// it takes in the device's pixels (from the top of its ascent to the bottom of its descent). Nothing
// else drawn is kept. A widget rendered on it tells which texts it drew where.
class DrawnTexts final : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QFont font;
        QPointF baseline; // the start of the run on its baseline
        QRectF box;
    };

    explicit DrawnTexts(const QSize &size) : m_size(size) {}
    ~DrawnTexts() override = default;

    // The texts a widget draws of itself (and of its children).
    static QList<Text> of(QWidget &widget)
    {
        DrawnTexts device(widget.size());
        widget.render(&device);
        return device.texts();
    }

    const QList<Text> &texts() const { return m_engine.texts; }
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine final : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &point, const QTextItem &item) override
        {
            const QFontMetricsF metrics(item.font());
            const QRectF local(point.x(), point.y() - metrics.ascent(), item.width(), metrics.ascent() + metrics.descent());
            texts.append({item.text(), item.font(), state->transform().map(point), state->transform().mapRect(local)});
        }
        Type type() const override { return QPaintEngine::User; }
        QList<Text> texts;
    };

    QSize m_size;
    mutable Engine m_engine;
};
