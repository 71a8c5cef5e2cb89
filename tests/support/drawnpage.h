#pragma once

#include "reportdoc/pagemodel.h"
#include "reportdoc/richdocument.h"

#include <QImage>
#include <QPainter>

// Page n of a paged rich document drawn on white at dpi dots per inch, as the renderer draws it.
inline QImage drawnRichPage(const ReportDoc::RichDocument &document, double dpi, int page = 1)
{
    const double scale = dpi / ReportDoc::twipsPerInch;
    const ReportDoc::PageGeometry &geometry = document.geometry();
    QImage image(QSize(int(geometry.width * scale), int(geometry.height * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    document.drawPage(painter, page);
    return image;
}
