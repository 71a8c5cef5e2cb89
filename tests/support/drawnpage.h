#pragma once

#include "reportdoc/pagemodel.h"
#include "reportdoc/richdocument.h"

#include <QImage>
#include <QPainter>

// Page n of a paged rich document drawn on white at dpi dots per inch, as the renderer draws it,
// with a white border of that many twips around it (where nothing of the page may show).
inline QImage drawnRichPage(const ReportDoc::RichDocument &document, double dpi, int page = 1, double border = 0)
{
    const double scale = dpi / ReportDoc::twipsPerInch;
    const ReportDoc::PageGeometry &geometry = document.geometry();
    QImage image(QSize(int((geometry.width + 2 * border) * scale), int((geometry.height + 2 * border) * scale)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    document.drawPage(painter, page, QPointF(border, border));
    return image;
}
