#include "reportdoc/richdocument.h"

#include "reportdoc/rtf.h"
#include "reportdoc/textmetrics.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace ReportDoc {

namespace {

QByteArray richDigestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QUrl richPictureUrl(const QString &name)
{
    return QUrl(name);
}

// The document keeps one resource per name whatever its kind, so the bytes go under a name of
// their own.
QUrl richPictureBytesUrl(const QString &name)
{
    return QUrl(name + QLatin1String(".bytes"));
}

} // namespace

QByteArray pictureKind(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "jpeg";
    return QByteArray();
}

QImage PictureStore::image(const QByteArray &bytes)
{
    const QByteArray kind = pictureKind(bytes);
    if (kind.isEmpty())
        return QImage();
    const QByteArray key = richDigestOf(bytes);
    if (const auto it = m_images.constFind(key); it != m_images.constEnd())
        return *it;
    QImage image;
    image.loadFromData(bytes, kind.constData());
    if (!image.isNull())
        m_images.insert(key, image);
    return image;
}

QString addPicture(QTextDocument &document, const QByteArray &bytes, PictureStore *store)
{
    const QByteArray kind = pictureKind(bytes);
    if (kind.isEmpty())
        return QString();
    const QString name = QStringLiteral("picture:%1.%2")
                             .arg(QString::fromLatin1(richDigestOf(bytes).toHex()), QLatin1String(kind == "png" ? "png" : "jpg"));
    const QUrl url = richPictureUrl(name);
    if (document.resource(QTextDocument::UserResource, richPictureBytesUrl(name)).isValid())
        return name;
    PictureStore own;
    const QImage image = (store ? *store : own).image(bytes);
    if (image.isNull())
        return QString();
    document.addResource(QTextDocument::ImageResource, url, image);
    document.addResource(QTextDocument::UserResource, richPictureBytesUrl(name), bytes);
    return name;
}

QByteArray pictureBytes(const QTextDocument &document, const QString &name)
{
    return document.resource(QTextDocument::UserResource, richPictureBytesUrl(name)).toByteArray();
}

QImage pictureImage(const QTextDocument &document, const QString &name)
{
    const QVariant value = document.resource(QTextDocument::ImageResource, richPictureUrl(name));
    if (value.userType() == QMetaType::QImage)
        return value.value<QImage>();
    if (value.userType() == QMetaType::QPixmap)
        return value.value<QPixmap>().toImage();
    return QImage();
}

RichContent::RichContent() : body(std::make_unique<QTextDocument>())
{
}
RichContent::RichContent(RichContent &&) noexcept = default;
RichContent &RichContent::operator=(RichContent &&) noexcept = default;
RichContent::~RichContent() = default;

LayoutPause::LayoutPause(QTextDocument &document) : m_document(document), m_size(document.pageSize())
{
    // The layout does nothing while the page size is null.
    m_document.setPageSize(QSizeF(0, 0));
}

LayoutPause::~LayoutPause()
{
    m_document.setPageSize(m_size);
}

void LayoutPause::setPage(const PageGeometry &page)
{
    m_size = QSizeF(page.width, page.height);
    QTextFrameFormat root = m_document.rootFrame()->frameFormat();
    root.setLeftMargin(page.left / twipsPerFormatUnit);
    root.setRightMargin(page.right / twipsPerFormatUnit);
    root.setTopMargin(page.top / twipsPerFormatUnit);
    root.setBottomMargin(page.bottom / twipsPerFormatUnit);
    m_document.rootFrame()->setFrameFormat(root);
}

void prepareForTwips(QTextDocument &document, const QString &family, double points)
{
    const LayoutPause pause(document);
    document.documentLayout()->setPaintDevice(const_cast<TwipsDevice *>(&twipsDevice()));
    document.setUseDesignMetrics(true);
    document.setDocumentMargin(0);
    QFont font(family);
    font.setPointSizeF(points);
    document.setDefaultFont(font);
}

bool isRtf(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

std::shared_ptr<const RichDocument> RichDocument::forBox(const QString &content, double width, PictureStore *store)
{
    RichContent parts = richContentOf(content, store);
    return std::shared_ptr<const RichDocument>(new RichDocument(std::move(parts), false, PageGeometry(), width));
}

std::shared_ptr<const RichDocument> RichDocument::forPages(const QString &rtf, const PageGeometry &page,
                                                           PictureStore *store)
{
    RichContent parts;
    if (!RtfReader(store).read(rtf, parts))
        parts = richContentOf(rtf, store);
    return forPages(std::move(parts), page);
}

std::shared_ptr<const RichDocument> RichDocument::forPages(RichContent content, const PageGeometry &page)
{
    return std::shared_ptr<const RichDocument>(new RichDocument(std::move(content), true, page, page.width));
}

RichDocument::RichDocument(RichContent content, bool paged, const PageGeometry &page, double width)
    : m_content(std::move(content)), m_paged(paged), m_page(page), m_width(width)
{
    layOut();
}

RichDocument::~RichDocument() = default;

void RichDocument::layOut()
{
    const double points = m_paged ? 12 : 10;
    // Fonts a text names stay; the default applies where it names none.
    auto prepare = [&](QTextDocument &document) { prepareForTwips(document, QStringLiteral("Times New Roman"), points); };
    QTextDocument &body = *m_content.body;
    LayoutPause pause(body);
    prepare(body);
    if (!m_paged) {
        pause.setPageSize(QSizeF(std::max(1.0, m_width), -1));
        return;
    }
    pause.setPage(m_page);
    const double textWidth = std::max(1.0, m_page.width - m_page.left - m_page.right);
    for (QTextDocument *part : {m_content.header.get(), m_content.footer.get()}) {
        if (!part)
            continue;
        LayoutPause partPause(*part);
        prepare(*part);
        partPause.setPageSize(QSizeF(textWidth, -1));
    }
}

double RichDocument::width() const
{
    return m_paged ? m_page.width : m_width;
}

double RichDocument::height() const
{
    if (m_paged)
        return pageCount() * m_page.height;
    return m_content.body->size().height();
}

int RichDocument::pageCount() const
{
    return m_paged ? std::max(1, m_content.body->pageCount()) : 1;
}

QPointF RichDocument::headerOrigin() const
{
    return QPointF(m_page.left, std::min(720.0, m_page.top / 2));
}

QPointF RichDocument::footerOrigin() const
{
    const double height = m_content.footer ? m_content.footer->size().height() : 0;
    return QPointF(m_page.left, m_page.height - std::min(720.0, m_page.bottom / 2) - height);
}

int RichDocument::pageAt(double layoutY) const
{
    if (!m_paged || m_page.height <= 0)
        return 1;
    return std::clamp(int(std::floor(layoutY / m_page.height)) + 1, 1, pageCount());
}

double RichDocument::pageTop(int page) const
{
    return m_paged ? (page - 1) * m_page.height : 0.0;
}

void RichDocument::drawPage(QPainter &painter, int page) const
{
    if (!m_paged || page < 1 || page > pageCount())
        return;
    const double top = pageTop(page);
    painter.save();
    const QRectF sheet(0, 0, m_page.width, m_page.height);
    painter.setClipRect(sheet, Qt::IntersectClip);
    painter.save();
    painter.translate(0, -top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, top, m_page.width, m_page.height);
    context.palette.setColor(QPalette::Text, Qt::black);
    m_content.body->documentLayout()->draw(&painter, context);
    painter.restore();
    auto drawPart = [&](QTextDocument *part, const QPointF &origin) {
        if (!part)
            return;
        painter.save();
        painter.translate(origin);
        QAbstractTextDocumentLayout::PaintContext partContext;
        partContext.palette.setColor(QPalette::Text, Qt::black);
        part->documentLayout()->draw(&painter, partContext);
        painter.restore();
    };
    drawPart(m_content.header.get(), headerOrigin());
    drawPart(m_content.footer.get(), footerOrigin());
    for (const FixedPicture &fixed : m_content.fixed) {
        if (pageAt(fixed.rect.top()) != page && !(page == pageCount() && fixed.rect.top() >= top))
            continue;
        const QImage image = pictureImage(*m_content.body, fixed.name);
        if (!image.isNull())
            painter.drawImage(fixed.rect.translated(0, -top), image);
    }
    painter.restore();
}

void RichDocument::drawBox(QPainter &painter, const QSizeF &box) const
{
    painter.save();
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, 0), box);
    context.palette.setColor(QPalette::Text, Qt::black);
    painter.setClipRect(context.clip, Qt::IntersectClip);
    m_content.body->documentLayout()->draw(&painter, context);
    painter.restore();
}

QList<RichDocument::Part> RichDocument::partsOn(int page) const
{
    QList<Part> out;
    const QTextDocument &body = *m_content.body;
    QAbstractTextDocumentLayout *layout = body.documentLayout();
    const bool all = !m_paged || page <= 0;
    QTextFrame *root = body.rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            const auto *table = qobject_cast<QTextTable *>(child);
            if (!table)
                continue;
            if (all || !rowsOn(*table, page).isEmpty())
                out.append(Part{table, -1});
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (all || pageAt(layout->blockBoundingRect(block).top() + 1) == page)
            out.append(Part{nullptr, block.blockNumber()});
    }
    return out;
}

QList<int> RichDocument::rowsOn(const QTextTable &table, int page) const
{
    QList<int> rows;
    const QTextDocument &body = *m_content.body;
    QAbstractTextDocumentLayout *layout = body.documentLayout();
    for (int r = 0; r < table.rows(); ++r) {
        if (!m_paged || page <= 0) {
            rows.append(r);
            continue;
        }
        const QTextBlock first = body.findBlock(table.cellAt(r, 0).firstPosition());
        if (pageAt(layout->blockBoundingRect(first).top() + 1) == page)
            rows.append(r);
    }
    return rows;
}

} // namespace ReportDoc
