#include "stationery/richtextcontrol.h"

#include "stationery/richtextreader.h"

#include "stationery/richtextdialogs.h"

#include "platform/localetext.h"
#include "platform/numbervalidator.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "reportdoc/renderer.h"
#include "reportdoc/rtf.h"
#include "widgets/notices.h"
#include "widgets/readernames.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QLocale>
#include <QDoubleValidator>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

namespace {

constexpr double richEditCellPadding = 108.0; // twips either side of a table cell's text
constexpr int richEditFixedIndex = 0; // item data: a fixed picture's index in the document's list
const char *const richEditRtfMime = "text/rtf";

QPointF richEditHeaderOrigin(const ReportDoc::PageGeometry &page)
{
    return QPointF(page.left, std::min(720.0, page.top / 2));
}

QPointF richEditFooterOrigin(const ReportDoc::PageGeometry &page, double footerHeight)
{
    return QPointF(page.left, page.height - std::min(720.0, page.bottom / 2) - footerHeight);
}

} // namespace

// One editable text of the view: the main text, the header or the footer.
class RichTextEditItem : public QGraphicsTextItem
{
public:
    RichTextEditItem(RichTextControl *control, QTextDocument *document) : m_control(control)
    {
        setDocument(document);
        setTextInteractionFlags(Qt::TextEditorInteraction);
        // The view may have reset the layout's device; the text is laid out for the twips device.
        ReportDoc::prepareForTwips(*document, document->defaultFont().family(), document->defaultFont().pointSizeF());
    }

    void baseKeyPress(QKeyEvent *event) { QGraphicsTextItem::keyPressEvent(event); }

    // The main text's item spans its pages, so the frame drawn around it while it has the focus
    // frames the whole page, not only the part the text fills.
    QRectF boundingRect() const override
    {
        const QRectF text = QGraphicsTextItem::boundingRect();
        if (document() != m_control->document().body())
            return text;
        const ReportDoc::PageGeometry &page = m_control->document().page();
        return text.united(QRectF(0, 0, page.width, page.height * m_control->document().pageCount()));
    }
    void pageChanged() { prepareGeometryChange(); }
    // A click anywhere on the main text's pages, below its last line too, is the text's.
    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(boundingRect());
        return path;
    }
    bool contains(const QPointF &point) const override { return boundingRect().contains(point); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        m_control->handleKey(event);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        QGraphicsTextItem::mouseReleaseEvent(event);
        m_control->reportCaret();
        if (document() != m_control->document().body())
            return;
        const QTextCursor cursor = textCursor();
        if (cursor.hasSelection())
            return;
        const int id = m_control->document().fieldAt(cursor.position());
        const int before = cursor.position() > 0 ? m_control->document().fieldAt(cursor.position() - 1) : 0;
        const auto [start, end] = m_control->document().fieldRange(id);
        if (id > 0 && start < cursor.position() && before == id)
            emit m_control->fieldClicked(id);
        Q_UNUSED(end);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QGraphicsTextItem::focusInEvent(event);
        m_control->reportCaret();
    }

private:
    RichTextControl *m_control;
};

// The page sheets behind the text, the header and footer of the other pages and the grid lines.
class RichTextSheets : public QGraphicsItem
{
public:
    explicit RichTextSheets(RichTextControl *control) : m_control(control) { setZValue(-1); }
    void resized() { prepareGeometryChange(); }

    QRectF boundingRect() const override
    {
        const ReportDoc::PageGeometry &page = m_control->document().page();
        return QRectF(-200, -200, page.width + 400, page.height * m_control->document().pageCount() + 400);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const RichTextDocument &document = m_control->document();
        const ReportDoc::PageGeometry &page = document.page();
        const int pages = document.pageCount();
        const bool sheets = m_control->viewMode() != RichTextControl::Normal;
        for (int n = 0; n < pages; ++n) {
            const QRectF sheet(0, n * page.height, page.width, page.height);
            painter->fillRect(sheet, Qt::white);
            if (sheets) {
                painter->setPen(QPen(Qt::darkGray, 0));
                painter->drawRect(sheet);
            } else if (n > 0) {
                painter->setPen(QPen(Qt::gray, 0, Qt::DotLine));
                painter->drawLine(sheet.topLeft(), sheet.topRight());
            }
            if (!sheets || n == 0)
                continue;
            // The header and footer of every page after the first, as printed.
            auto drawPart = [&](QTextDocument *part, const QPointF &origin) {
                if (!part)
                    return;
                painter->save();
                painter->translate(origin + QPointF(0, n * page.height));
                QAbstractTextDocumentLayout::PaintContext context;
                context.palette.setColor(QPalette::Text, Qt::black);
                part->documentLayout()->draw(painter, context);
                painter->restore();
            };
            drawPart(document.header(), richEditHeaderOrigin(page));
            if (document.footer())
                drawPart(document.footer(), richEditFooterOrigin(page, document.footer()->size().height()));
        }
        if (m_control->gridLines())
            drawGridLines(painter);
    }

private:
    void drawGridLines(QPainter *painter)
    {
        QTextDocument *body = m_control->document().body();
        QAbstractTextDocumentLayout *layout = body->documentLayout();
        painter->setPen(QPen(Qt::gray, 0, Qt::DotLine));
        QTextFrame *root = body->rootFrame();
        for (auto it = root->begin(); !it.atEnd(); ++it) {
            auto *table = qobject_cast<QTextTable *>(it.currentFrame());
            if (!table || table->format().border() > 0)
                continue;
            const QRectF outer = layout->frameBoundingRect(table);
            for (int r = 0; r < table->rows(); ++r) {
                const double top = layout->blockBoundingRect(body->findBlock(table->cellAt(r, 0).firstPosition())).top();
                const double bottom = r + 1 < table->rows()
                                          ? layout->blockBoundingRect(body->findBlock(table->cellAt(r + 1, 0).firstPosition())).top()
                                          : outer.bottom();
                for (int c = 0; c < table->columns(); ++c) {
                    const double left = c == 0 ? outer.left()
                                               : layout->blockBoundingRect(body->findBlock(table->cellAt(r, c).firstPosition())).left()
                                                     - richEditCellPadding;
                    const double right = c + 1 < table->columns()
                                             ? layout->blockBoundingRect(body->findBlock(table->cellAt(r, c + 1).firstPosition())).left()
                                                   - richEditCellPadding
                                             : outer.right();
                    painter->drawRect(QRectF(left, top, right - left, bottom - top));
                }
            }
        }
    }

    RichTextControl *m_control;
};

RichTextControl::RichTextControl(QWidget *parent)
    : QWidget(parent), m_document(new RichTextDocument(this)), m_scene(new QGraphicsScene(this)),
      m_view(new QGraphicsView(m_scene, this)), m_sheets(new RichTextSheets(this)),
      m_ruler(new RichTextRuler), m_buttonBar(new RichTextButtonBar(this)), m_statusBar(new RichTextStatusBar)
{
    setObjectName(QStringLiteral("txcText"));
    m_ruler->setObjectName(QStringLiteral("txrRuler"));
    m_buttonBar->setObjectName(QStringLiteral("txbFormat"));
    m_statusBar->setObjectName(QStringLiteral("txsStatus"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    m_view->setBackgroundBrush(QColor(160, 160, 160));
    m_view->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_view->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_view);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_ruler->installEventFilter(this);
    for (QScrollBar *bar : {m_view->horizontalScrollBar(), m_view->verticalScrollBar()}) {
        connect(bar, &QScrollBar::rangeChanged, this, &RichTextControl::placeRuler);
        connect(bar, &QScrollBar::valueChanged, this, &RichTextControl::placeRuler);
    }
    m_scene->addItem(m_sheets);
    m_body = new RichTextEditItem(this, m_document->body());
    m_scene->addItem(m_body);
    m_body->setFocus();
    connect(m_document, &RichTextDocument::changed, this, &RichTextControl::changed);
    connect(m_document, &RichTextDocument::pageChanged, this, &RichTextControl::rebuildSheets);
    connect(m_document->body(), &QTextDocument::contentsChanged, this, [this]() {
        m_scene->update();
        reportCaret();
    });
    connect(this, &RichTextControl::fieldClicked, this, [this](int id) { setCurrentField(id); });
    rebuildSheets();
    updateScale();
    readRichTextPage(this);
}

void RichTextControl::setPageName(const QString &name)
{
    m_view->setAccessibleName(name);
}

RichTextControl::~RichTextControl()
{
    for (QScrollBar *bar : {m_view->horizontalScrollBar(), m_view->verticalScrollBar()})
        bar->disconnect(this);
    m_view->removeEventFilter(this);
    m_view->viewport()->removeEventFilter(this);
    if (m_ruler)
        m_ruler->removeEventFilter(this);
    // The bars are the host window's once it placed them; those it did not place go with the editor.
    for (QWidget *bar : {static_cast<QWidget *>(m_ruler.data()), static_cast<QWidget *>(m_buttonBar.data()),
                         static_cast<QWidget *>(m_statusBar.data())}) {
        if (bar && !bar->parent())
            delete bar;
    }
    // The items show documents the editor's document owns; they go first.
    m_scene->clear();
}

QTextDocument *RichTextControl::editedDocument() const
{
    if (m_activePart == HeaderPart && m_document->header())
        return m_document->header();
    if (m_activePart == FooterPart && m_document->footer())
        return m_document->footer();
    return m_document->body();
}

QTextCursor RichTextControl::textCursor() const
{
    if (m_activePart == HeaderPart && m_header)
        return m_header->textCursor();
    if (m_activePart == FooterPart && m_footer)
        return m_footer->textCursor();
    return m_body->textCursor();
}

void RichTextControl::setTextCursor(const QTextCursor &cursor)
{
    if (cursor.document() == m_document->header() && m_header)
        m_header->setTextCursor(cursor);
    else if (cursor.document() == m_document->footer() && m_footer)
        m_footer->setTextCursor(cursor);
    else
        m_body->setTextCursor(cursor);
    reportCaret();
}

int RichTextControl::selectionStart() const
{
    return textCursor().selectionStart();
}

void RichTextControl::setSelection(int start, int length)
{
    QTextCursor cursor(editedDocument());
    cursor.movePosition(QTextCursor::End);
    const int end = cursor.position();
    const int from = start < 0 ? end : std::min(start, end);
    cursor.setPosition(from);
    cursor.setPosition(length < 0 ? end : std::min(end, from + length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString RichTextControl::selectedText() const
{
    return textCursor().selectedText();
}

void RichTextControl::setViewMode(int mode)
{
    m_viewMode = std::clamp(mode, 0, 2);
    m_view->setAlignment(m_viewMode == CenteredPage ? (Qt::AlignHCenter | Qt::AlignTop) : (Qt::AlignLeft | Qt::AlignTop));
    if (m_viewMode == Normal && m_activePart != MainText)
        activatePart(MainText);
    rebuildSheets();
    placeRuler();
}

void RichTextControl::setZoom(int percent)
{
    m_zoom = std::clamp(percent, 10, 400);
    updateScale();
    reportCaret();
}

void RichTextControl::updateScale()
{
    const double scale = Twips(m_zoom / 100.0).pixels(logicalDpiX());
    m_view->setTransform(QTransform::fromScale(scale, scale));
    placeRuler();
}

bool RichTextControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto &key = *static_cast<QKeyEvent *>(event);
        if (takesTabKey(key) || deletesChosenPicture(key))
            return true;
    }
    const bool moved = event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show;
    if (moved && (watched == m_view->viewport() || watched == m_ruler.data()))
        placeRuler();
    return QWidget::eventFilter(watched, event);
}

// Tab and Shift+Tab belong to the text (the next cell, a tab character), not to the window's focus
// chain; Ctrl+Tab and Ctrl+Shift+Tab take the focus out of the editor.
bool RichTextControl::takesTabKey(QKeyEvent &event)
{
    const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
    if (!tab || (event.modifiers() & Qt::AltModifier))
        return false;
    const bool backwards = event.key() == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier);
    if (event.modifiers() & Qt::ControlModifier) {
        focusNextPrevChild(!backwards);
        return true;
    }
    if (!m_scene->focusItem())
        return false;
    QKeyEvent key(QEvent::KeyPress, backwards ? Qt::Key_Backtab : Qt::Key_Tab, event.modifiers(), event.text());
    handleKey(&key);
    return true;
}

// Delete or Backspace on a fixed picture chosen by a click takes it off the page.
bool RichTextControl::deletesChosenPicture(QKeyEvent &event)
{
    if (event.key() != Qt::Key_Delete && event.key() != Qt::Key_Backspace)
        return false;
    QGraphicsItem *focused = m_scene->focusItem();
    if (!focused || !focused->data(richEditFixedIndex).isValid())
        return false;
    m_currentField = 0; // the key is the picture's, not a field's
    m_document->removeFixedPicture(focused->data(richEditFixedIndex).toInt());
    m_body->setFocus();
    reportCaret();
    return true;
}

void RichTextControl::placeRuler()
{
    if (!m_ruler)
        return;
    const QPoint pageCorner = m_view->viewport()->mapToGlobal(m_view->mapFromScene(QPointF(0, 0)));
    m_ruler->setGeometryOf(m_document->page(), m_view->transform().m11(), m_ruler->mapFromGlobal(pageCorner).x());
}

void RichTextControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateScale();
}

void RichTextControl::setOverwriteMode(bool on)
{
    m_overwrite = on;
    reportCaret();
}

void RichTextControl::setGridLines(bool shown)
{
    m_gridLines = shown;
    m_scene->update();
}

QColor RichTextControl::textColor() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return cursor.charFormat().foreground().style() == Qt::NoBrush ? QColor(Qt::black) : cursor.charFormat().foreground().color();
    QColor found;
    bool first = true;
    QTextDocument *document = editedDocument();
    for (QTextBlock block = document->findBlock(cursor.selectionStart());
         block.isValid() && block.position() < cursor.selectionEnd(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= cursor.selectionStart() || fragment.position() >= cursor.selectionEnd())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QColor color = format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color();
            if (first) {
                found = color;
                first = false;
            } else if (color != found) {
                return QColor();
            }
        }
    }
    return found;
}

void RichTextControl::setTextColor(const QColor &color)
{
    QTextCursor cursor = textCursor();
    QTextCharFormat format;
    format.setForeground(color);
    m_document->setNextKind(RichTextDocument::Formatting);
    cursor.mergeCharFormat(format);
    setTextCursor(cursor);
}

double RichTextControl::scrollPosY() const
{
    const double scale = m_view->transform().m22();
    return m_view->mapToScene(QPoint(0, 0)).y() > 0 && scale > 0 ? m_view->mapToScene(QPoint(0, 0)).y() : 0.0;
}

bool RichTextControl::canCopy() const
{
    return textCursor().hasSelection();
}

bool RichTextControl::canPaste() const
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    return mime && (mime->hasText() || mime->hasFormat(QLatin1String(richEditRtfMime)));
}

void RichTextControl::clipboard(int operation)
{
    QTextCursor cursor = textCursor();
    const bool inBody = cursor.document() == m_document->body();
    switch (operation) {
    case Copy:
    case Cut: {
        if (!cursor.hasSelection())
            return;
        if (operation == Cut && inBody && m_document->breaksField(cursor.selectionStart(), cursor.selectionEnd()))
            return;
        auto *mime = new QMimeData;
        QString text = cursor.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        text.remove(QChar::ObjectReplacementCharacter);
        mime->setText(text);
        ReportDoc::RichContent part;
        ReportDoc::prepareForTwips(*part.body, QStringLiteral("Times New Roman"), 12);
        const QTextDocumentFragment fragment = cursor.selection();
        QTextCursor(part.body.get()).insertFragment(fragment);
        for (QTextBlock block = part.body->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat())
                    ReportDoc::addPicture(*part.body, ReportDoc::pictureBytes(*cursor.document(), format.toImageFormat().name()));
            }
        }
        mime->setData(QLatin1String(richEditRtfMime), ReportDoc::RtfWriter().write(part).toLatin1());
        QApplication::clipboard()->setMimeData(mime);
        if (operation == Cut) {
            m_document->setNextKind(RichTextDocument::Deletion);
            cursor.removeSelectedText();
            setTextCursor(cursor);
        }
        break;
    }
    case Paste:
        paste();
        break;
    case Delete:
        if (inBody) {
            const int end = cursor.hasSelection() ? cursor.selectionEnd() : cursor.position() + 1;
            if (m_document->breaksField(cursor.selectionStart(), end))
                return;
        }
        m_document->setNextKind(RichTextDocument::Deletion);
        if (cursor.hasSelection())
            cursor.removeSelectedText();
        else
            cursor.deleteChar();
        setTextCursor(cursor);
        break;
    default:
        break;
    }
}

void RichTextControl::paste()
{
    QTextCursor cursor = textCursor();
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return;
    const bool inBody = cursor.document() == m_document->body();
    if (inBody && m_document->breaksField(cursor.selectionStart(), cursor.selectionEnd()))
        return;
    if (inBody && mime->hasFormat(QLatin1String(richEditRtfMime))) {
        if (m_document->load(mime->data(QLatin1String(richEditRtfMime)), RichTextDocument::Rtf, true, &cursor))
            setTextCursor(cursor);
        return;
    }
    if (!mime->hasText())
        return;
    QTextCharFormat format = cursor.charFormat();
    format.clearProperty(ReportDoc::RichProperty::FieldId);
    format.clearProperty(ReportDoc::RichProperty::FieldData);
    m_document->setNextKind(RichTextDocument::Input);
    cursor.insertText(mime->text(), format);
    setTextCursor(cursor);
}

void RichTextControl::undo()
{
    QTextCursor cursor = textCursor();
    if (cursor.document() == m_document->body()) {
        m_document->undo(&cursor);
        setTextCursor(cursor);
    } else {
        cursor.document()->undo(&cursor);
        setTextCursor(cursor);
    }
}

void RichTextControl::redo()
{
    QTextCursor cursor = textCursor();
    if (cursor.document() == m_document->body()) {
        m_document->redo(&cursor);
        setTextCursor(cursor);
    } else {
        cursor.document()->redo(&cursor);
        setTextCursor(cursor);
    }
}

void RichTextControl::selectAll()
{
    setSelection(0, -1);
}

bool RichTextControl::insertField(const QString &text)
{
    if (m_activePart != MainText)
        activatePart(MainText);
    QTextCursor cursor = m_body->textCursor();
    if (!m_document->insertField(cursor, text))
        return false;
    m_body->setTextCursor(cursor);
    m_currentField = m_document->fieldAt(cursor.position() - 1);
    reportCaret();
    return true;
}

void RichTextControl::setCurrentField(int id)
{
    m_currentField = id;
    const auto [start, end] = m_document->fieldRange(id);
    if (id > 0 && start >= 0) {
        QTextCursor cursor(m_document->body());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        m_body->setTextCursor(cursor);
        reportCaret();
    }
}

bool RichTextControl::deleteCurrentField()
{
    if (m_currentField <= 0)
        return false;
    const bool deleted = m_document->deleteField(m_currentField);
    m_currentField = 0;
    return deleted;
}

bool RichTextControl::insertTable(int rows, int columns)
{
    QTextCursor cursor = textCursor();
    if (!m_document->insertTable(cursor, rows, columns))
        return false;
    setTextCursor(cursor);
    return true;
}

int RichTextControl::tableId() const
{
    return m_document->tableId(textCursor());
}

bool RichTextControl::canInsertTable() const
{
    return textCursor().document() == m_document->body() && m_document->canInsertTable(textCursor());
}

bool RichTextControl::insertRow(int where)
{
    QTextCursor cursor = textCursor();
    return m_document->insertRow(cursor, where);
}

bool RichTextControl::insertColumn(int where)
{
    QTextCursor cursor = textCursor();
    return m_document->insertColumn(cursor, where);
}

bool RichTextControl::deleteRows()
{
    QTextCursor cursor = textCursor();
    const bool done = m_document->deleteRows(cursor);
    setTextCursor(cursor);
    return done;
}

bool RichTextControl::canDeleteColumn() const
{
    return m_document->canDeleteColumn(textCursor());
}

bool RichTextControl::deleteColumn()
{
    QTextCursor cursor = textCursor();
    return m_document->deleteColumn(cursor);
}

void RichTextControl::selectTable()
{
    QTextCursor cursor = textCursor();
    RichTextDocument::selectTable(cursor);
    setTextCursor(cursor);
}

void RichTextControl::selectRow()
{
    QTextCursor cursor = textCursor();
    RichTextDocument::selectRow(cursor);
    setTextCursor(cursor);
}

void RichTextControl::selectCell()
{
    QTextCursor cursor = textCursor();
    RichTextDocument::selectCell(cursor);
    setTextCursor(cursor);
}

void RichTextControl::activatePart(int part)
{
    if (part == HeaderPart && !(m_document->headerFooter() & RichTextDocument::HasHeader))
        return;
    if (part == FooterPart && !(m_document->headerFooter() & RichTextDocument::HasFooter))
        return;
    m_activePart = part;
    rebuildSheets();
    RichTextEditItem *item = part == HeaderPart ? m_header : part == FooterPart ? m_footer : m_body;
    if (item) {
        item->setFocus();
        m_view->ensureVisible(item);
    }
    reportCaret();
}

void RichTextControl::focusText()
{
    m_view->setFocus(Qt::OtherFocusReason);
    if (m_scene->focusItem())
        return;
    RichTextEditItem *item = m_activePart == HeaderPart ? m_header : m_activePart == FooterPart ? m_footer : m_body;
    (item ? item : m_body)->setFocus(Qt::OtherFocusReason);
}

void RichTextControl::findDialog(int mode)
{
    RichTextFindDialog dialog(*this, mode, window());
    showRichTextDialog(dialog);
}

void RichTextControl::paragraphDialog()
{
    RichTextParagraphDialog dialog(*this, window());
    showRichTextDialog(dialog);
}

void RichTextControl::tableAttributesDialog()
{
    if (tableId() == 0)
        return;
    RichTextTableDialog dialog(*this, window());
    showRichTextDialog(dialog);
}

bool RichTextControl::insertImageAsCharacter(const QString &fileName)
{
    const QByteArray bytes = m_document->readPictureFile(fileName);
    QTextCursor cursor = textCursor();
    if (!m_document->error().isEmpty() || !m_document->insertPicture(cursor, bytes))
        return false;
    setTextCursor(cursor);
    return true;
}

bool RichTextControl::insertImageFixed(const QString &fileName, double left, double top)
{
    const QByteArray bytes = m_document->readPictureFile(fileName);
    return m_document->error().isEmpty() && m_document->insertFixedPicture(bytes, QPointF(left, top));
}

QStringList RichTextControl::pageLines(int page) const
{
    QStringList lines;
    QTextDocument *body = m_document->body();
    QAbstractTextDocumentLayout *layout = body->documentLayout();
    const double height = m_document->page().height;
    for (QTextBlock block = body->begin(); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        const QTextLayout *text = block.layout();
        for (int i = 0; text && i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            if (int(std::floor((rect.top() + line.y() + 1) / height)) + 1 == page)
                lines.append(block.text().mid(line.textStart(), line.textLength()).trimmed());
        }
    }
    return lines;
}

void RichTextControl::setRulerUnit(int unit)
{
    m_ruler->setUnit(unit);
}

void RichTextControl::rebuildSheets()
{
    const ReportDoc::PageGeometry &page = m_document->page();
    const bool pictureHadFocus = m_scene->focusItem() && m_scene->focusItem()->data(richEditFixedIndex).isValid();
    for (QGraphicsItem *item : m_scene->items()) {
        if (dynamic_cast<QGraphicsPixmapItem *>(item))
            delete item;
    }
    if (pictureHadFocus)
        m_body->setFocus();
    const bool pageView = m_viewMode != Normal;
    auto placePart = [&](RichTextEditItem *&item, QTextDocument *document, const QPointF &origin) {
        if (!document || !pageView) {
            delete item;
            item = nullptr;
            return;
        }
        if (!item || item->document() != document) {
            delete item;
            item = new RichTextEditItem(this, document);
            m_scene->addItem(item);
        }
        item->setPos(origin);
    };
    placePart(m_header, m_document->header(), richEditHeaderOrigin(page));
    placePart(m_footer, m_document->footer(),
              richEditFooterOrigin(page, m_document->footer() ? m_document->footer()->size().height() : 0));
    if (!pageView || (m_activePart == HeaderPart && !m_header) || (m_activePart == FooterPart && !m_footer))
        m_activePart = MainText;
    const QList<ReportDoc::FixedPicture> &fixedPictures = m_document->fixedPictures();
    for (qsizetype index = 0; index < fixedPictures.size(); ++index) {
        const ReportDoc::FixedPicture &fixed = fixedPictures.at(index);
        const QImage image = ReportDoc::pictureImage(*m_document->body(), fixed.name);
        auto *item = new QGraphicsPixmapItem(QPixmap::fromImage(image));
        // A click chooses the picture as a whole, for Delete to take it off the page.
        item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable);
        item->setData(richEditFixedIndex, int(index));
        item->setPos(fixed.rect.topLeft());
        item->setTransform(QTransform::fromScale(fixed.rect.width() / std::max(1, image.width()),
                                                 fixed.rect.height() / std::max(1, image.height())));
        item->setZValue(2);
        m_scene->addItem(item);
    }
    m_sheets->resized();
    m_body->pageChanged();
    m_scene->setSceneRect(QRectF(-200, -200, page.width + 400, page.height * m_document->pageCount() + 400));
    m_scene->update();
    updateScale();
}

void RichTextControl::reportCaret()
{
    const QTextCursor cursor = textCursor();
    const int position = cursor.position();
    const int anchor = cursor.anchor();
    int page = 1, line = 1;
    if (cursor.document() == m_document->body()) {
        QAbstractTextDocumentLayout *documentLayout = m_document->body()->documentLayout();
        const QRectF rect = documentLayout->blockBoundingRect(cursor.block());
        const QTextLayout *layout = cursor.block().layout();
        double y = rect.top();
        int lineInBlock = 0;
        if (layout && layout->lineCount() > 0) {
            const QTextLine textLine = layout->lineForTextPosition(cursor.positionInBlock());
            if (textLine.isValid()) {
                y += textLine.y();
                lineInBlock = textLine.lineNumber();
            }
        }
        const double pageHeight = m_document->page().height;
        page = int(std::floor((y + 1) / pageHeight)) + 1;
        // The line counts from the top of the caret's page, over the paragraphs before it.
        const double pageTop = (page - 1) * pageHeight;
        line = 1;
        for (int i = 0; i < lineInBlock; ++i)
            line += layout->lineAt(i).y() + rect.top() + 1 >= pageTop ? 1 : 0;
        for (QTextBlock block = cursor.block().previous(); block.isValid(); block = block.previous()) {
            const QRectF before = documentLayout->blockBoundingRect(block);
            if (before.bottom() <= pageTop)
                break;
            const QTextLayout *lines = block.layout();
            for (int i = 0; lines && i < lines->lineCount(); ++i)
                line += before.top() + lines->lineAt(i).y() + 1 >= pageTop ? 1 : 0;
        }
    }
    m_statusBar->show(page, m_document->pageCount(), line, cursor.positionInBlock() + 1, m_overwrite, m_zoom);
    m_buttonBar->showFormatOf(cursor);
    if (position != m_lastPosition || anchor != m_lastAnchor) {
        m_lastPosition = position;
        m_lastAnchor = anchor;
        emit caretMoved();
    }
}

bool RichTextControl::keyBreaksField(QKeyEvent *event) const
{
    const QTextCursor cursor = textCursor();
    if (cursor.document() != m_document->body())
        return false;
    const int from = cursor.selectionStart(), to = cursor.selectionEnd();
    if (event->key() == Qt::Key_Backspace)
        return m_document->breaksField(cursor.hasSelection() ? from : std::max(0, from - 1), to);
    if (event->key() == Qt::Key_Delete)
        return m_document->breaksField(from, cursor.hasSelection() ? to : to + 1);
    if (!event->text().isEmpty() && event->text().at(0).isPrint() == false && event->key() != Qt::Key_Return
        && event->key() != Qt::Key_Enter && event->key() != Qt::Key_Tab)
        return false;
    if (!event->text().isEmpty())
        return m_document->breaksField(from, to);
    return false;
}

bool RichTextControl::moveToNextCell(bool backwards)
{
    RichTextEditItem *item = m_activePart == HeaderPart && m_header ? m_header : m_activePart == FooterPart && m_footer ? m_footer : m_body;
    QTextCursor cursor = item->textCursor();
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(cursor);
    int index = cell.row() * table->columns() + cell.column() + cell.columnSpan() - 1 + (backwards ? -cell.columnSpan() : 1);
    if (backwards && index < 0)
        return true; // the first cell keeps the caret
    if (index >= table->rows() * table->columns()) {
        // Tab in the last cell adds a row and goes on in its first cell.
        if (!m_document->insertRow(cursor, 2))
            return true;
    }
    const QTextTableCell next = table->cellAt(index / table->columns(), index % table->columns());
    QTextCursor into = next.firstCursorPosition();
    into.setPosition(next.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    item->setTextCursor(into);
    return true;
}

void RichTextControl::handleKey(QKeyEvent *event)
{
    emit keyDown(event->key(), event->modifiers());
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_Insert) {
        if (modifiers == Qt::NoModifier)
            setOverwriteMode(!m_overwrite);
        else if (modifiers == Qt::ShiftModifier)
            paste();
        else if (modifiers == Qt::ControlModifier)
            clipboard(Copy);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        clipboard(Copy);
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        clipboard(Cut);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redo();
        return;
    }
    if ((event->key() == Qt::Key_Tab && modifiers == Qt::NoModifier) || event->key() == Qt::Key_Backtab) {
        if (moveToNextCell(event->key() == Qt::Key_Backtab)) {
            event->accept();
            reportCaret();
            return;
        }
    }
    if (keyBreaksField(event)) {
        event->accept();
        return;
    }
    RichTextEditItem *item = m_activePart == HeaderPart && m_header ? m_header : m_activePart == FooterPart && m_footer ? m_footer : m_body;
    QTextCursor cursor = item->textCursor();
    const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint() && !(modifiers & Qt::ControlModifier);
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        m_document->setNextKind(RichTextDocument::Deletion);
    } else if (typing) {
        m_document->setNextKind(RichTextDocument::Input);
        // Text typed at a field's edge goes outside it.
        QTextCharFormat format = cursor.charFormat();
        if (format.hasProperty(ReportDoc::RichProperty::FieldId)) {
            format.clearProperty(ReportDoc::RichProperty::FieldId);
            format.clearProperty(ReportDoc::RichProperty::FieldData);
            cursor.setCharFormat(format);
        }
        if (m_overwrite && !cursor.hasSelection() && !cursor.atBlockEnd()
            && (cursor.document() != m_document->body() || m_document->fieldAt(cursor.position()) == 0))
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        item->setTextCursor(cursor);
    }
    item->baseKeyPress(event);
    reportCaret();
}

// Ruler --------------------------------------------------------------------------------------

RichTextRuler::RichTextRuler(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(18);
}

void RichTextRuler::setUnit(int unit)
{
    m_unit = unit == 1 ? 1 : 2;
    update();
}

void RichTextRuler::setGeometryOf(const ReportDoc::PageGeometry &page, double scale, double pageLeft)
{
    m_page = page;
    m_scale = scale;
    m_pageLeft = pageLeft;
    update();
}

QSize RichTextRuler::sizeHint() const
{
    return QSize(400, 20);
}

void RichTextRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const double left = m_pageLeft;
    painter.fillRect(QRectF(left + m_page.left * m_scale, 2, (m_page.width - m_page.left - m_page.right) * m_scale, height() - 4),
                     Qt::white);
    const double step = m_unit == 1 ? Twips::perInch / 25.4 : Twips::perInch / 8; // millimetres or eighths of an inch
    const int major = m_unit == 1 ? 10 : 8;
    painter.setPen(palette().windowText().color());
    for (int i = 0; i * step <= m_page.width; ++i) {
        const double x = left + i * step * m_scale;
        const int tick = i % major == 0 ? height() / 2 : (i % (major / 2) == 0 ? height() / 3 : height() / 5);
        painter.drawLine(QPointF(x, height() - tick), QPointF(x, height()));
        if (i % major == 0 && i > 0)
            painter.drawText(QPointF(x + 2, height() / 2.0), LocaleText::number(i / major));
    }
}

// Button bar ---------------------------------------------------------------------------------

namespace {

// Four lines of text as the alignment lays them out: ragged on the right, centred, ragged on the
// left, or all of one length.
QIcon richTextAlignmentIcon(Qt::Alignment align, const QColor &ink)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(ink);
    const int lengths[4] = {14, 9, 14, 7};
    for (int line = 0; line < 4; ++line) {
        const int length = align == Qt::AlignJustify ? 14 : lengths[line];
        const int left = align == Qt::AlignRight ? 15 - length : align == Qt::AlignHCenter ? 1 + (14 - length) / 2 : 1;
        const int y = 3 + 3 * line;
        painter.drawLine(left, y, left + length - 1, y);
    }
    return QIcon(picture);
}

} // namespace

RichTextButtonBar::RichTextButtonBar(RichTextControl *editor, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_font(new QFontComboBox(this)), m_size(new QComboBox(this)),
      m_bold(new QToolButton(this)), m_italic(new QToolButton(this)), m_underline(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_font->setObjectName(QStringLiteral("cboFont"));
    m_size->setObjectName(QStringLiteral("cboSize"));
    m_size->setEditable(true);
    for (const int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72})
        m_size->addItem(QString::number(size));
    layout->addWidget(m_font);
    layout->addWidget(m_size);
    // Each style button shows its letter and is named, and described, by its word.
    const std::tuple<QToolButton *, const char *, QString> toggles[] = {
        {m_bold, "B", tr("Bold")}, {m_italic, "I", tr("Italic")}, {m_underline, "U", tr("Underline")}};
    for (const auto &[button, letter, word] : toggles) {
        button->setText(QLatin1String(letter));
        button->setAccessibleName(word);
        button->setToolTip(word);
        button->setCheckable(true);
        layout->addWidget(button);
    }
    ReaderNames::giveHiddenCaption(m_font, tr("Font"));
    ReaderNames::giveHiddenCaption(m_size, tr("Font Size"));
    const std::pair<Qt::Alignment, QString> aligns[] = {
        {Qt::AlignLeft, tr("Align Left")}, {Qt::AlignHCenter, tr("Center")}, {Qt::AlignRight, tr("Align Right")},
        {Qt::AlignJustify, tr("Justify")}};
    for (const auto &[align, tip] : aligns) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("cmdAlign(%1)").arg(m_align.size()));
        button->setText(tip);
        button->setToolTip(tip);
        button->setIcon(richTextAlignmentIcon(align, palette().color(QPalette::ButtonText)));
        button->setCheckable(true);
        connect(button, &QToolButton::clicked, this, [this, align = align]() {
            QTextCursor cursor = m_editor->textCursor();
            QTextBlockFormat format;
            format.setAlignment(align);
            m_editor->document().setNextKind(RichTextDocument::Formatting);
            cursor.mergeBlockFormat(format);
            m_editor->setTextCursor(cursor);
        });
        m_align.append(button);
        layout->addWidget(button);
    }
    layout->addStretch();
    // A font is applied when it is confirmed (Return, a choice from the list, or the focus leaving
    // the box), not at each letter typed; Return in either box gives the text the focus back.
    m_font->setInsertPolicy(QComboBox::NoInsert);
    connect(m_font->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) { m_typedFont = text; });
    connect(m_font, &QComboBox::activated, this, [this](int index) {
        applyChosenFont(m_typedFont.isNull() ? m_font->itemText(index) : m_typedFont);
    });
    connect(m_font->lineEdit(), &QLineEdit::editingFinished, this, [this]() {
        if (!m_typedFont.isNull())
            applyChosenFont(m_typedFont);
    });
    connect(m_font->lineEdit(), &QLineEdit::returnPressed, this, [this]() { m_editor->setFocus(); });
    m_size->setInsertPolicy(QComboBox::NoInsert);
    auto *sizes = new QDoubleValidator(1, ReportDoc::largestFontPoints, 1, m_size);
    sizes->setNotation(QDoubleValidator::StandardNotation);
    m_size->setValidator(sizes);
    connect(m_size, &QComboBox::textActivated, this, [this](const QString &text) { applyChosenSize(text); });
    connect(m_size->lineEdit(), &QLineEdit::returnPressed, this, [this]() {
        applyChosenSize(m_size->lineEdit()->text());
        m_editor->setFocus();
    });
    // A size is applied on leaving the box too, as a font is.
    connect(m_size->lineEdit(), &QLineEdit::editingFinished, this,
            [this]() { applyChosenSize(m_size->lineEdit()->text()); });
    // The line edit sends neither signal for a text its validator does not accept ("0", "900"): such
    // a size is refused in words and kept for correction, on Return and on leaving the box. The box
    // has the focus and hands its keys to its line edit.
    m_size->installEventFilter(this);
    connect(m_bold, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        apply(format);
    });
    connect(m_italic, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        apply(format);
    });
    connect(m_underline, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        apply(format);
    });
}

// The font named (a font's name, or the start of one), applied to the selection unless it is the one
// the box showed for it; a name of no font puts the shown one back in the box.
void RichTextButtonBar::applyChosenFont(const QString &name)
{
    const QString typed = name.trimmed(); // before the typed name, which name may be, is forgotten
    m_typedFont = QString();
    const QStringList families = QFontDatabase::families();
    auto known = std::find_if(families.cbegin(), families.cend(),
                              [&typed](const QString &family) { return family.compare(typed, Qt::CaseInsensitive) == 0; });
    if (known == families.cend() && !typed.isEmpty())
        known = std::find_if(families.cbegin(), families.cend(),
                             [&typed](const QString &family) { return family.startsWith(typed, Qt::CaseInsensitive); });
    if (known == families.cend() || *known == m_shownFamily) {
        showFormatOf(m_editor->textCursor());
        return;
    }
    QTextCharFormat format;
    format.setFontFamilies(QStringList{*known});
    apply(format);
}

// The size named, applied to the selection unless it is the one the box showed for it.
void RichTextButtonBar::applyChosenSize(const QString &text)
{
    m_keepTypedSize = false;
    bool ok = false;
    const double size = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || size <= 0 || size > ReportDoc::largestFontPoints || size == m_shownSize) {
        showFormatOf(m_editor->textCursor());
        return;
    }
    QTextCharFormat format;
    format.setFontPointSize(size);
    apply(format);
}

bool RichTextButtonBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_size && !m_tellingSize) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab)
                && refuseUnreadableSize())
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                return QWidget::eventFilter(watched, event);
            if (refuseUnreadableSize()) {
                m_size->setFocus(Qt::OtherFocusReason);
            } else if (!m_size->lineEdit()->hasAcceptableInput()) { // left empty: the shown size again
                m_keepTypedSize = false;
                showFormatOf(m_editor->textCursor());
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Tells that the box's text is no size it can apply and keeps it; false when the text is a size (or
// is the one shown, or empty, which puts the shown size back).
bool RichTextButtonBar::refuseUnreadableSize()
{
    const QString text = m_size->lineEdit()->text().trimmed();
    if (text.isEmpty() || m_size->lineEdit()->hasAcceptableInput())
        return false;
    bool ok = false;
    const double size = QLocale().toDouble(text, &ok);
    if (ok && size == m_shownSize)
        return false;
    m_tellingSize = true;
    Notices::inform(ok ? QStringLiteral("The font size must be a number from 1 to %1.").arg(ReportDoc::largestFontPoints)
                       : numericValueRequiredText(NumberValidator::Kind::Rate),
                    Prompts::Icon::Warning);
    m_tellingSize = false;
    m_keepTypedSize = true;
    m_size->lineEdit()->selectAll();
    return true;
}

void RichTextButtonBar::apply(const QTextCharFormat &format)
{
    QTextCursor cursor = m_editor->textCursor();
    m_editor->document().setNextKind(RichTextDocument::Formatting);
    cursor.mergeCharFormat(format);
    m_editor->setTextCursor(cursor);
}

void RichTextButtonBar::showFormatOf(const QTextCursor &cursor)
{
    const QTextCharFormat format = cursor.charFormat();
    // Text without a font of its own is drawn in the document's font: the boxes name that one.
    const QFont drawn = cursor.document() ? cursor.document()->defaultFont() : QFont();
    const QSignalBlocker fontBlock(m_font);
    const QStringList families = format.fontFamilies().toStringList();
    m_shownFamily = families.isEmpty() ? drawn.family() : families.first();
    m_font->setCurrentFont(QFont(m_shownFamily));
    m_font->setEditText(m_shownFamily);
    const QSignalBlocker sizeBlock(m_size);
    const double size = format.fontPointSize() > 0 ? format.fontPointSize() : drawn.pointSizeF() > 0 ? drawn.pointSizeF() : 12;
    m_shownSize = size;
    if (!m_keepTypedSize)
        m_size->setEditText(QLocale().toString(size));
    m_bold->setChecked(format.fontWeight() >= QFont::Bold);
    m_italic->setChecked(format.fontItalic());
    m_underline->setChecked(format.fontUnderline());
    const Qt::Alignment align = cursor.blockFormat().alignment();
    const Qt::Alignment options[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    for (int i = 0; i < m_align.size(); ++i)
        m_align[i]->setChecked(i == 0 ? !(align & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)) : bool(align & options[i]));
}

// Status bar ---------------------------------------------------------------------------------

RichTextStatusBar::RichTextStatusBar(QWidget *parent) : QWidget(parent), m_label(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_label);
    layout->addStretch();
}

void RichTextStatusBar::show(int page, int pages, int line, int column, bool overwrite, int zoom)
{
    m_label->setText(tr("Page %1 of %2    Line %3    Column %4    %5    %6%")
                         .arg(LocaleText::number(page), LocaleText::number(pages), LocaleText::number(line),
                              LocaleText::number(column), overwrite ? tr("Overwrite") : tr("Insert"), LocaleText::number(zoom)));
}

QString RichTextStatusBar::text() const
{
    return m_label->text();
}

// Read-only face ---------------------------------------------------------------------------

RichTextPreview::RichTextPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("txcDoc"));
}

void RichTextPreview::setPages(const ReportDoc::Document &pages)
{
    m_pages = pages;
    updateGeometry();
    update();
}

void RichTextPreview::setZoom(int percent)
{
    m_zoom = std::clamp(percent, 10, 400);
    updateGeometry();
    update();
}

QSize RichTextPreview::sizeHint() const
{
    const double scale = Twips(m_zoom / 100.0).pixels(logicalDpiX());
    double width = 0, height = 0;
    for (const ReportDoc::Page &page : m_pages.pages) {
        width = std::max(width, page.size.width() * scale);
        height += page.size.height() * scale + 10;
    }
    return QSize(int(width) + 20, int(height) + 10);
}

void RichTextPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(160, 160, 160));
    const double scale = Twips(m_zoom / 100.0).pixels(logicalDpiX());
    double top = 10;
    for (const ReportDoc::Page &page : m_pages.pages) {
        const double left = std::max(10.0, (width() - page.size.width() * scale) / 2);
        painter.save();
        painter.translate(left, top);
        painter.scale(scale, scale);
        painter.fillRect(QRectF(QPointF(0, 0), page.size), Qt::white);
        ReportDoc::paintPage(painter, page);
        painter.restore();
        top += page.size.height() * scale + 10;
    }
}
