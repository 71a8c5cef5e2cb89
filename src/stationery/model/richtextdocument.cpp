#include "stationery/model/richtextdocument.h"

#include "reportdoc/rtf.h"
#include "reportdoc/textmetrics.h"

#include <QAbstractTextDocumentLayout>
#include <QAbstractUndoItem>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>


namespace {

// The picture names a document's text uses, each once however often it shows (a merge of many
// copies shows one picture in every copy; copying its bytes digests them).
QStringList richTextPictureNames(const QTextDocument &document)
{
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && !names.contains(format.toImageFormat().name()))
                names.append(format.toImageFormat().name());
        }
    }
    return names;
}

void richTextCopyPictures(const QTextDocument &from, QTextDocument &to, const QStringList &names)
{
    for (const QString &name : names) {
        const QByteArray bytes = ReportDoc::pictureBytes(from, name);
        if (!bytes.isEmpty())
            ReportDoc::addPicture(to, bytes);
    }
}

QString richTextWindowsWestern(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    if (decoder.isValid()) {
        const QString text = decoder.decode(bytes);
        if (!decoder.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

} // namespace

RichTextDocument::RichTextDocument(QObject *parent) : QObject(parent)
{
    prepare(*m_content.body);
    connectBody();
    applyPage();
}

RichTextDocument::~RichTextDocument() = default;

void RichTextDocument::prepare(QTextDocument &document)
{
    ReportDoc::prepareForTwips(document, QStringLiteral("Times New Roman"), 12);
    QTextOption option = document.defaultTextOption();
    option.setFlags(m_controlCharacters ? QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators
                                        : QTextOption::Flags());
    document.setDefaultTextOption(option);
    ReportDoc::drawScriptsInOneFaceWhileEdited(document);
}

void RichTextDocument::connectBody()
{
    QTextDocument *body = m_content.body.get();
    connect(body, &QTextDocument::undoCommandAdded, this, [this]() {
        m_undoKinds.append(m_nextKind);
        m_redoKinds.clear();
        m_nextKind = Input;
        emit undoStateChanged();
    });
    connect(body, &QTextDocument::contentsChanged, this, [this]() {
        if (!m_loading)
            emit changed();
    });
}

void RichTextDocument::setPage(const ReportDoc::PageGeometry &page)
{
    m_page = page;
    applyPage();
    emit pageChanged();
}

void RichTextDocument::applyPage()
{
    QTextDocument &body = *m_content.body;
    m_layoutDeferred = false;
    // The page is no undo step of the text; a new page starts a new undo history.
    body.setUndoRedoEnabled(false);
    m_undoKinds.clear();
    m_redoKinds.clear();
    {
        ReportDoc::LayoutPause pause(body); // laid out once, for the page and its margins
        pause.setPage(m_page);
    }
    body.setUndoRedoEnabled(true);
    emit undoStateChanged();
    const double textWidth = std::max(1.0, m_page.width - m_page.left - m_page.right);
    for (QTextDocument *part : {m_content.header.get(), m_content.footer.get()}) {
        if (part)
            part->setTextWidth(textWidth);
    }
}

int RichTextDocument::pageCount() const
{
    if (laidOutByRuns())
        return pageModel().pageCount();
    layOutWhenDeferred();
    return std::max(1, m_content.body->pageCount());
}

void RichTextDocument::deferLayout()
{
    // The layout does nothing while the page size is null.
    m_content.body->setPageSize(QSizeF(0, 0));
    m_layoutDeferred = true;
}

void RichTextDocument::layOutWhenDeferred() const
{
    if (!m_layoutDeferred)
        return;
    m_layoutDeferred = false;
    m_content.body->setPageSize(QSizeF(m_page.width, m_page.height));
}

ReportDoc::RichContent RichTextDocument::copyContent(int from, int to) const
{
    ReportDoc::RichContent copy;
    QTextDocument &body = *copy.body;
    ReportDoc::prepareForTwips(body, QStringLiteral("Times New Roman"), 12);
    richTextCopyPictures(*m_content.body, body, richTextPictureNames(*m_content.body));
    QStringList fixedNames;
    for (const ReportDoc::FixedPicture &fixed : m_content.fixed)
        fixedNames.append(fixed.name);
    richTextCopyPictures(*m_content.body, body, fixedNames);
    {
        // Laid out when its pages are, not at the insertion and again at the frame's format.
        ReportDoc::LayoutPause pause(body);
        if (to < 0) {
            QTextCursor(&body).insertFragment(QTextDocumentFragment(m_content.body.get()));
        } else {
            QTextCursor part(m_content.body.get());
            part.setPosition(from);
            part.setPosition(to, QTextCursor::KeepAnchor);
            QTextCursor into(&body);
            into.insertFragment(QTextDocumentFragment(part));
            // The first paragraph as the source's, without the break before a copy: the run starts
            // a document of its own, whose first page it starts anyway.
            QTextBlockFormat first = m_content.body->findBlock(from).blockFormat();
            first.setPageBreakPolicy(first.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
            into.setPosition(0);
            into.setBlockFormat(first);
        }
        body.rootFrame()->setFrameFormat(m_content.body->rootFrame()->frameFormat());
    }
    copy.fixed = m_content.fixed;
    auto copyPart = [](const QTextDocument *part) -> std::unique_ptr<QTextDocument> {
        if (!part)
            return nullptr;
        auto out = std::make_unique<QTextDocument>();
        ReportDoc::prepareForTwips(*out, QStringLiteral("Times New Roman"), 12);
        richTextCopyPictures(*part, *out, richTextPictureNames(*part));
        QTextCursor(out.get()).insertFragment(QTextDocumentFragment(part));
        return out;
    };
    copy.header = copyPart(m_content.header.get());
    copy.footer = copyPart(m_content.footer.get());
    return copy;
}

namespace {

// The page (from 0) of the laid-out document that the paragraph at position begins on: where a
// copy of a merge begins.
int pageOfMergedCopy(const ReportDoc::RichDocument &rich, int position)
{
    const QTextDocument &body = rich.body();
    const double top = body.documentLayout()->blockBoundingRect(body.findBlock(position)).top();
    return rich.pageAt(top + 1) - 1;
}

} // namespace

ReportDoc::Document RichTextDocument::pageModel() const
{
    if (laidOutByRuns())
        return pagesByRuns();
    ReportDoc::Document model;
    const auto rich = ReportDoc::RichDocument::forPages(copyContent(), m_page);
    for (int n = 1; n <= rich->pageCount(); ++n) {
        ReportDoc::Page page;
        page.size = QSizeF(m_page.width, m_page.height);
        page.items.append(ReportDoc::RichTextItem{QRectF(QPointF(0, 0), page.size), rich, n});
        model.pages.append(page);
    }
    for (const int start : m_copyStarts)
        model.documentStarts.append(pageOfMergedCopy(*rich, start));
    return model;
}

ReportDoc::Document RichTextDocument::pagesByRuns() const
{
    ReportDoc::Document model;
    QList<int> starts{0};
    starts.append(m_copyStarts);
    const QSizeF pageSize(m_page.width, m_page.height);
    for (qsizetype first = 0; first < starts.size(); first += m_copiesPerRun) {
        const qsizetype last = std::min(first + m_copiesPerRun, starts.size()); // the run's end, exclusive
        const int from = starts.at(first);
        // A copy ends with the paragraph before the next copy's first.
        const int to = last < starts.size() ? starts.at(last) - 1 : std::max(from, m_content.body->characterCount() - 1);
        ReportDoc::RichContent content = copyContent(from, to);
        content.fixed.clear();
        if (!m_copyFixed.isEmpty()) {
            // Each copy shows the first copy's fixed pictures on its own pages, moved down by the
            // run's pages before the copy's first.
            ReportDoc::RichDocument::layOutOnPages(content, m_page);
            QAbstractTextDocumentLayout *layout = content.body->documentLayout();
            for (qsizetype k = first; k < last; ++k) {
                const double top = layout->blockBoundingRect(content.body->findBlock(starts.at(k) - from)).top();
                const double shift = std::floor((top + 1) / m_page.height) * m_page.height;
                for (ReportDoc::FixedPicture picture : m_copyFixed) {
                    picture.rect.translate(0, shift);
                    content.fixed.append(picture);
                }
            }
        }
        const auto rich = ReportDoc::RichDocument::forPages(std::move(content), m_page);
        // The run's copies begin on pages of their own, the first on the run's first page.
        const int runBegins = model.pageCount();
        if (first > 0)
            model.documentStarts.append(runBegins);
        for (qsizetype k = first + 1; k < last; ++k)
            model.documentStarts.append(runBegins + pageOfMergedCopy(*rich, starts.at(k) - from));
        for (int n = 1; n <= rich->pageCount(); ++n) {
            ReportDoc::Page page;
            page.size = pageSize;
            page.items.append(ReportDoc::RichTextItem{QRectF(QPointF(0, 0), page.size), rich, n});
            model.pages.append(page);
        }
    }
    return model;
}

void RichTextDocument::adopt(ReportDoc::RichContent content)
{
    m_loading = true;
    m_copyStarts.clear();
    m_copyFixed.clear();
    m_copiesPerRun = 0;
    QTextDocument &body = *m_content.body;
    body.clear();
    richTextCopyPictures(*content.body, body, richTextPictureNames(*content.body));
    QStringList fixedNames;
    for (const ReportDoc::FixedPicture &fixed : content.fixed)
        fixedNames.append(fixed.name);
    richTextCopyPictures(*content.body, body, fixedNames);
    QTextCursor cursor(&body);
    cursor.insertFragment(QTextDocumentFragment(content.body.get()));
    // A fragment keeps the first block's format only when it is the whole document's.
    QTextCursor first(&body);
    first.setBlockFormat(content.body->begin().blockFormat());
    m_content.fixed = content.fixed;
    m_content.header = std::move(content.header);
    m_content.footer = std::move(content.footer);
    for (QTextDocument *part : {m_content.header.get(), m_content.footer.get()}) {
        if (part)
            prepare(*part);
    }
    m_headerFooterFlags = (m_content.header ? HasHeader : 0) | (m_content.footer ? HasFooter : 0);
    if (m_headerFooterFlags)
        m_headerFooterFlags |= OnFirstPage;
    renumberFields();
    applyPage();
    body.clearUndoRedoStacks();
    m_undoKinds.clear();
    m_redoKinds.clear();
    m_nextKind = Input;
    m_loading = false;
    emit undoStateChanged();
}

void RichTextDocument::clear()
{
    adopt(ReportDoc::RichContent());
}

bool RichTextDocument::insertContent(ReportDoc::RichContent content, QTextCursor &caret)
{
    if (breaksField(caret.selectionStart(), caret.selectionEnd()))
        return false;
    QTextDocument &body = *m_content.body;
    richTextCopyPictures(*content.body, body, richTextPictureNames(*content.body));
    setNextKind(Input);
    caret.insertFragment(QTextDocumentFragment(content.body.get()));
    renumberFields();
    return true;
}

bool RichTextDocument::readHtml(const QByteArray &bytes, ReportDoc::RichContent &content)
{
    QString html = QString::fromUtf8(bytes);
    content.body->setHtml(html);
    ReportDoc::scaleBlockIndents(*content.body, ReportDoc::twipsPerFormatUnit);
    // Relative picture names resolve against the image folder; the pictures are taken in.
    QList<std::pair<int, QString>> pictures;
    for (QTextBlock block = content.body->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                pictures.append({it.fragment().position(), format.toImageFormat().name()});
        }
    }
    for (const auto &[position, name] : pictures) {
        const QUrl url(name);
        QString path = url.isLocalFile() ? url.toLocalFile() : name;
        if (QFileInfo(path).isRelative() && !m_imagePath.isEmpty())
            path = QDir(m_imagePath).filePath(path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString picture = ReportDoc::addPicture(*content.body, file.readAll());
        if (picture.isEmpty())
            continue;
        QTextCursor cursor(content.body.get());
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        QTextImageFormat format = cursor.charFormat().toImageFormat();
        const QImage image = ReportDoc::pictureImage(*content.body, picture);
        format.setName(picture);
        if (format.width() <= 0)
            format.setWidth(image.width());
        if (format.height() <= 0)
            format.setHeight(image.height());
        cursor.setCharFormat(format);
    }
    // The page attributes: @page { size: W H; margin: T R B L } in points.
    static const QRegularExpression pageRule(
        QStringLiteral("@page\\s*\\{\\s*size:\\s*([\\d.]+)pt\\s+([\\d.]+)pt;\\s*margin:\\s*([\\d.]+)pt\\s+([\\d.]+)pt\\s+([\\d.]+)pt\\s+([\\d.]+)pt"));
    const QRegularExpressionMatch match = pageRule.match(html);
    if (match.hasMatch()) {
        const double width = match.captured(1).toDouble() * 20, height = match.captured(2).toDouble() * 20;
        const double top = match.captured(3).toDouble() * 20, right = match.captured(4).toDouble() * 20;
        const double bottom = match.captured(5).toDouble() * 20, left = match.captured(6).toDouble() * 20;
        m_attributes = {width, height, left, top, right, bottom};
    }
    return true;
}

QByteArray RichTextDocument::writeHtml(const QString &pictureFolder, const QString &pictureLink) const
{
    const std::unique_ptr<QTextDocument> shown(m_content.body->clone());
    ReportDoc::scaleBlockIndents(*shown, 1.0 / ReportDoc::twipsPerFormatUnit);
    QString html = shown->toHtml();
    const QStringList names = richTextPictureNames(*m_content.body);
    int number = 0;
    QStringList written;
    for (const QString &name : names) {
        if (written.contains(name))
            continue;
        written.append(name);
        const QByteArray bytes = ReportDoc::pictureBytes(*m_content.body, name);
        const QString file = QStringLiteral("image%1.%2").arg(++number).arg(ReportDoc::pictureKind(bytes) == "png" ? "png" : "jpg");
        if (!pictureFolder.isEmpty()) {
            QDir().mkpath(pictureFolder);
            QFile out(QDir(pictureFolder).filePath(file));
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
        }
        html.replace(QStringLiteral("src=\"%1\"").arg(name), QStringLiteral("src=\"%1/%2\"").arg(pictureLink, file));
    }
    if (m_attributes[0] > 0 || m_attributes[1] > 0) {
        auto pt = [](double twips) { return QString::number(twips / 20.0, 'f', 2) + QLatin1String("pt"); };
        const QString rule = QStringLiteral("<style type=\"text/css\">@page { size: %1 %2; margin: %3 %4 %5 %6; }</style>")
                                 .arg(pt(m_attributes[0]), pt(m_attributes[1]), pt(m_attributes[3]), pt(m_attributes[4]),
                                      pt(m_attributes[5]), pt(m_attributes[2]));
        html.replace(QStringLiteral("</head>"), rule + QStringLiteral("</head>"));
    }
    return html.toUtf8();
}

bool RichTextDocument::load(const QByteArray &bytes, int format, bool insert, QTextCursor *caret)
{
    m_error.clear();
    ReportDoc::RichContent content;
    m_attributes = {};
    switch (format) {
    case PlainText: {
        QString text;
        QByteArray data = bytes;
        if (data.startsWith("\xEF\xBB\xBF"))
            data.remove(0, 3);
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(data);
        if (utf8.hasError())
            text = richTextWindowsWestern(data);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        content.body->setPlainText(text);
        QTextCursor all(content.body.get());
        all.select(QTextCursor::Document);
        QTextCharFormat plain;
        plain.setFontFamilies(QStringList{QStringLiteral("Times New Roman")});
        plain.setFontPointSize(12);
        all.mergeCharFormat(plain);
        break;
    }
    case Html:
        readHtml(bytes, content);
        break;
    case CompleteCopy:
    case Rtf:
    case WordDoc: {
        ReportDoc::RtfReader reader;
        if (!reader.read(QString::fromLatin1(bytes), content)) {
            m_error = reader.error();
            return false;
        }
        m_attributes = reader.pageAttributes();
        break;
    }
    default:
        m_error = QStringLiteral("The format is not known.");
        return false;
    }
    if (insert && caret)
        return insertContent(std::move(content), *caret);
    adopt(std::move(content));
    if (format == CompleteCopy) {
        ReportDoc::PageGeometry page = m_page;
        double *values[6] = {&page.width, &page.height, &page.left, &page.top, &page.right, &page.bottom};
        for (int i = 0; i < 6; ++i) {
            if (m_attributes[i] > 0)
                *values[i] = m_attributes[i];
        }
        setPage(page);
    }
    return true;
}

QByteArray RichTextDocument::save(int format) const
{
    const bool attributes = std::any_of(m_attributes.begin(), m_attributes.end(), [](double v) { return v > 0; });
    const ReportDoc::PageGeometry page{m_attributes[0], m_attributes[1], m_attributes[2], m_attributes[3], m_attributes[4], m_attributes[5]};
    switch (format) {
    case PlainText: {
        QString text = m_content.body->toPlainText();
        text.remove(QChar::ObjectReplacementCharacter);
        return text.toUtf8();
    }
    case Html:
        return writeHtml(QString(), QString());
    case CompleteCopy:
        return ReportDoc::RtfWriter().write(*m_content.body, header(), footer(), m_content.fixed, &m_page).toLatin1();
    case WordDoc:
    case Rtf:
    default:
        return ReportDoc::RtfWriter()
            .write(*m_content.body, header(), footer(), m_content.fixed, attributes ? &page : nullptr)
            .toLatin1();
    }
}

bool RichTextDocument::loadFile(const QString &name, qint64 offset, int format, bool insert, QTextCursor *caret)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    if (offset > 0 && !file.seek(offset)) {
        m_error = file.errorString();
        return false;
    }
    return load(file.readAll(), format, insert, caret);
}

bool RichTextDocument::saveFile(const QString &name, qint64 offset, int format)
{
    QByteArray bytes;
    if (format == Html) {
        const QFileInfo info(name);
        const QString folder = info.completeBaseName() + QLatin1String("_files");
        bytes = writeHtml(info.dir().filePath(folder), QString::fromLatin1(QUrl::toPercentEncoding(folder)));
    } else {
        bytes = save(format);
    }
    if (offset > 0) {
        QFile file(name);
        if (!file.open(QIODevice::ReadWrite) || !file.seek(offset) || file.write(bytes) != bytes.size()
            || !file.resize(offset + bytes.size())) {
            m_error = file.errorString();
            return false;
        }
        return true;
    }
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    file.write(bytes);
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

QString RichTextDocument::rtf() const
{
    return ReportDoc::RtfWriter().write(*m_content.body, header(), footer(), m_content.fixed, nullptr);
}

bool RichTextDocument::setRtf(const QString &rtf)
{
    if (rtf.isEmpty()) {
        clear();
        return true;
    }
    return load(rtf.toLatin1(), Rtf);
}

double RichTextDocument::loadSaveAttribute(int index) const
{
    return index >= 0 && index < 6 ? m_attributes[index] : 0;
}

void RichTextDocument::setLoadSaveAttribute(int index, double value)
{
    if (index >= 0 && index < 6)
        m_attributes[index] = value;
}

bool RichTextDocument::setViewImagePath(const QString &folder)
{
    if (!folder.isEmpty() && !QFileInfo(folder).isReadable()) {
        m_imagePath.clear();
        return false;
    }
    m_imagePath = folder;
    m_content.body->setBaseUrl(folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(folder));
    return true;
}

QString RichTextDocument::imageFilters()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    return QStringLiteral("Image files (%1)|%1|All files (*.*)|*.*").arg(patterns.join(QLatin1Char(';')));
}

// Fields ------------------------------------------------------------------------------------

void RichTextDocument::renumberFields()
{
    // Ids follow the document order; a field's characters keep theirs.
    int next = 0;
    int previous = 0;
    QTextDocument &body = *m_content.body;
    QList<std::tuple<int, int, int>> changes; // position, length, new id
    for (QTextBlock block = body.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int id = fragment.charFormat().property(ReportDoc::RichProperty::FieldId).toInt();
            if (id <= 0) {
                previous = 0;
                continue;
            }
            if (id != previous)
                ++next;
            previous = id;
            if (id != next)
                changes.append({fragment.position(), fragment.length(), next});
        }
    }
    if (changes.isEmpty())
        return;
    const bool wasLoading = m_loading;
    m_loading = true;
    const bool undo = body.isUndoRedoEnabled();
    body.setUndoRedoEnabled(false);
    // One edit block: the layout hears of the changes once, not once per field.
    QTextCursor cursor(&body);
    cursor.beginEditBlock();
    for (const auto &[position, length, id] : changes) {
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setProperty(ReportDoc::RichProperty::FieldId, id);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
    body.setUndoRedoEnabled(undo);
    m_loading = wasLoading;
}

std::pair<int, int> RichTextDocument::fieldRange(int id) const
{
    int start = -1, end = -1;
    if (id <= 0)
        return {start, end};
    for (QTextBlock block = m_content.body->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().property(ReportDoc::RichProperty::FieldId).toInt() != id)
                continue;
            if (start < 0)
                start = fragment.position();
            end = fragment.position() + fragment.length();
        }
        if (start >= 0)
            break;
    }
    return {start, end};
}

bool RichTextDocument::insertField(QTextCursor &caret, const QString &text)
{
    if (text.isEmpty() || breaksField(caret.selectionStart(), caret.selectionEnd()))
        return false;
    int id = 0;
    for (int next = nextField(0); next != 0; next = nextField(next))
        id = std::max(id, next);
    QTextCharFormat format = caret.charFormat();
    format.setProperty(ReportDoc::RichProperty::FieldId, id + 1);
    format.setProperty(ReportDoc::RichProperty::FieldData, QString());
    setNextKind(Input);
    caret.insertText(text, format);
    renumberFields();
    // The text typed after it goes outside it.
    QTextCharFormat outside = format;
    outside.clearProperty(ReportDoc::RichProperty::FieldId);
    outside.clearProperty(ReportDoc::RichProperty::FieldData);
    caret.setCharFormat(outside);
    return true;
}

int RichTextDocument::nextField(int afterId) const
{
    int best = 0;
    for (QTextBlock block = m_content.body->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const int id = it.fragment().charFormat().property(ReportDoc::RichProperty::FieldId).toInt();
            if (id > afterId && (best == 0 || id < best))
                best = id;
        }
    }
    return best;
}

int RichTextDocument::fieldAt(int position) const
{
    const QTextBlock block = m_content.body->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position >= fragment.position() && position < fragment.position() + fragment.length())
            return fragment.charFormat().property(ReportDoc::RichProperty::FieldId).toInt();
    }
    return 0;
}

QString RichTextDocument::fieldText(int id) const
{
    const auto [start, end] = fieldRange(id);
    if (start < 0)
        return QString();
    QTextCursor cursor(m_content.body.get());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

QString RichTextDocument::fieldData(int id) const
{
    const auto [start, end] = fieldRange(id);
    if (start < 0)
        return QString();
    QTextCursor cursor(m_content.body.get());
    cursor.setPosition(start + 1);
    return cursor.charFormat().property(ReportDoc::RichProperty::FieldData).toString();
}

void RichTextDocument::setFieldData(int id, const QString &data)
{
    const auto [start, end] = fieldRange(id);
    if (start < 0)
        return;
    QTextCursor cursor(m_content.body.get());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setProperty(ReportDoc::RichProperty::FieldData, data);
    setNextKind(Formatting);
    cursor.mergeCharFormat(format);
}

bool RichTextDocument::deleteField(int id)
{
    const auto [start, end] = fieldRange(id);
    if (start < 0)
        return false;
    QTextCursor cursor(m_content.body.get());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setNextKind(Deletion);
    cursor.removeSelectedText();
    return true;
}

int RichTextDocument::findField(const QString &name) const
{
    int found = 0;
    for (int id = nextField(0); id != 0; id = nextField(id)) {
        if (fieldData(id) == name)
            found = id;
    }
    return found;
}

bool RichTextDocument::breaksField(int from, int to) const
{
    for (int id = nextField(0); id != 0; id = nextField(id)) {
        const auto [start, end] = fieldRange(id);
        if (from == to) {
            if (from > start && from < end)
                return true;
        } else if (from < end && to > start && !(from <= start && to >= end)) {
            return true;
        }
    }
    return false;
}

// Undo ---------------------------------------------------------------------------------------

int RichTextDocument::undoKind() const
{
    const int steps = m_content.body->availableUndoSteps();
    if (steps <= 0)
        return NoUndo;
    return m_undoKinds.isEmpty() ? Input : m_undoKinds.last();
}

// Qt does not count an undone format change as a redo step, so the kinds kept here say what
// can be redone.
int RichTextDocument::redoKind() const
{
    return m_redoKinds.isEmpty() ? NoUndo : 9 + m_redoKinds.last();
}

void RichTextDocument::undo(QTextCursor *caret)
{
    QTextDocument &body = *m_content.body;
    if (body.availableUndoSteps() <= 0)
        return;
    const int kind = m_undoKinds.isEmpty() ? Input : m_undoKinds.takeLast();
    const QList<int> redo = m_redoKinds;
    if (caret)
        body.undo(caret);
    else
        body.undo();
    m_redoKinds = redo;
    m_redoKinds.append(kind);
    emit undoStateChanged();
}

void RichTextDocument::redo(QTextCursor *caret)
{
    QTextDocument &body = *m_content.body;
    if (m_redoKinds.isEmpty())
        return;
    const int kind = m_redoKinds.takeLast();
    const QList<int> redo = m_redoKinds;
    if (caret)
        body.redo(caret);
    else
        body.redo();
    m_redoKinds = redo;
    m_undoKinds.append(kind);
    emit undoStateChanged();
}

// Header and footer ----------------------------------------------------------------------

int RichTextDocument::headerFooter() const
{
    return m_headerFooterFlags;
}

void RichTextDocument::setHeaderFooter(int flags)
{
    auto make = [this](std::unique_ptr<QTextDocument> &part, bool wanted) {
        if (wanted && !part) {
            part = std::make_unique<QTextDocument>();
            prepare(*part);
            connect(part.get(), &QTextDocument::contentsChanged, this, [this]() {
                if (!m_loading)
                    emit changed();
            });
        } else if (!wanted) {
            part.reset();
        }
    };
    make(m_content.header, flags & HasHeader);
    make(m_content.footer, flags & HasFooter);
    m_headerFooterFlags = flags;
    applyPage();
    emit pageChanged();
}

// Pictures -------------------------------------------------------------------------------------

// The bytes a document keeps for a picture: PNG and JPEG as they came, any other picture Qt reads
// as PNG (the stored text holds PNG or JPEG only). Empty, with the reason in m_error, when the
// bytes are no picture that can be read.
QByteArray RichTextDocument::pictureBytesToKeep(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray kind = reader.format();
    QImage image;
    if (!reader.read(&image)) {
        m_error = reader.errorString();
        return QByteArray();
    }
    if (kind == "png" || kind == "jpeg" || kind == "jpg")
        return bytes;
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG")) {
        m_error = QStringLiteral("The picture cannot be converted to PNG.");
        return QByteArray();
    }
    return png;
}

QByteArray RichTextDocument::readPictureFile(const QString &fileName)
{
    m_error.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return QByteArray();
    }
    return file.readAll();
}

bool RichTextDocument::insertPicture(QTextCursor &caret, const QByteArray &bytes)
{
    m_error.clear();
    if (breaksField(caret.selectionStart(), caret.selectionEnd())) {
        m_error = QStringLiteral("A picture cannot be placed inside a merge field");
        return false;
    }
    QImage image;
    const QString name = storePicture(bytes, image);
    if (name.isEmpty())
        return false;
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(image.width());
    format.setHeight(image.height());
    setNextKind(Input);
    caret.insertImage(format);
    return true;
}

// A fixed picture put on the page or taken off it, as a step of the main text's undo history.
class RichTextFixedPictureStep : public QAbstractUndoItem
{
public:
    RichTextFixedPictureStep(RichTextDocument &document, int index, const ReportDoc::FixedPicture &picture, bool inserted)
        : m_document(document), m_index(index), m_picture(picture), m_inserted(inserted)
    {
    }
    void undo() override { m_document.placeFixedPicture(m_index, m_picture, !m_inserted); }
    void redo() override { m_document.placeFixedPicture(m_index, m_picture, m_inserted); }

private:
    RichTextDocument &m_document;
    int m_index;
    ReportDoc::FixedPicture m_picture;
    bool m_inserted;
};

bool RichTextDocument::insertFixedPicture(const QByteArray &bytes, const QPointF &position)
{
    m_error.clear();
    QImage image;
    const QString name = storePicture(bytes, image);
    if (name.isEmpty())
        return false;
    const ReportDoc::FixedPicture picture{QRectF(position, QSizeF(image.size()) * ReportDoc::twipsPerFormatUnit), name};
    const int index = int(m_content.fixed.size());
    placeFixedPicture(index, picture, true);
    setNextKind(Input);
    m_content.body->appendUndoItem(new RichTextFixedPictureStep(*this, index, picture, true));
    return true;
}

bool RichTextDocument::removeFixedPicture(int index)
{
    if (index < 0 || index >= m_content.fixed.size())
        return false;
    const ReportDoc::FixedPicture picture = m_content.fixed.at(index);
    placeFixedPicture(index, picture, false);
    setNextKind(Deletion);
    m_content.body->appendUndoItem(new RichTextFixedPictureStep(*this, index, picture, false));
    return true;
}

void RichTextDocument::placeFixedPicture(int index, const ReportDoc::FixedPicture &picture, bool present)
{
    if (present)
        m_content.fixed.insert(std::clamp<qsizetype>(index, 0, m_content.fixed.size()), picture);
    else if (index >= 0 && index < m_content.fixed.size())
        m_content.fixed.removeAt(index);
    emit pageChanged();
    if (!m_loading)
        emit changed();
}

QString RichTextDocument::storePicture(const QByteArray &bytes, QImage &image)
{
    const QByteArray kept = pictureBytesToKeep(bytes);
    if (kept.isEmpty())
        return {};
    const QString name = ReportDoc::addPicture(*m_content.body, kept);
    if (name.isEmpty()) {
        m_error = QStringLiteral("The picture cannot be read");
        return {};
    }
    image = ReportDoc::pictureImage(*m_content.body, name);
    return name;
}

bool RichTextDocument::holdsContent() const
{
    const auto holds = [](const QTextDocument *text) { return text && !text->isEmpty(); };
    return holds(m_content.body.get()) || holds(header()) || holds(footer()) || !m_content.fixed.isEmpty();
}

// Merging ------------------------------------------------------------------------------------

namespace {

// Puts text into the last field whose data is fieldData of a text document from the block at
// position from on, in the field's format.
void richTextFillField(QTextDocument &document, const QString &fieldData, const QString &text, int from = 0)
{
    int start = -1;
    int end = -1;
    int lastId = 0;
    for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const int id = format.property(ReportDoc::RichProperty::FieldId).toInt();
            if (id <= 0 || format.property(ReportDoc::RichProperty::FieldData).toString() != fieldData)
                continue;
            if (id != lastId) {
                start = fragment.position();
                lastId = id;
            }
            end = fragment.position() + fragment.length();
        }
    }
    if (start < 0)
        return;
    QTextCursor cursor(&document);
    cursor.setPosition(start + 1);
    const QTextCharFormat format = cursor.charFormat();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    cursor.insertText(shown, format);
}

} // namespace

std::unique_ptr<RichTextDocument> RichTextDocument::merged(const QString &fieldData, const QStringList &texts,
                                                           double runHeight) const
{
    auto out = std::make_unique<RichTextDocument>();
    out->load(save(CompleteCopy), CompleteCopy);
    out->setPage(m_page);
    if (texts.isEmpty())
        return out;
    QTextDocument &body = *out->m_content.body;
    out->m_loading = true;
    body.setUndoRedoEnabled(false);
    // A merge is printed from the copy of its text that its pages lay out; its own text is laid
    // out only when asked for its page count.
    out->deferLayout();
    const std::unique_ptr<QTextDocument> unfilled(body.clone());
    QList<int> copyStarts;
    richTextFillField(body, fieldData, texts.first());
    // Each copy's first paragraph keeps its own format (the block it goes into was made in the
    // format of the copy before's last one) and starts a new page.
    QTextBlockFormat firstFormat = unfilled->begin().blockFormat();
    firstFormat.setPageBreakPolicy(firstFormat.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    const QTextCharFormat firstCharFormat = unfilled->begin().charFormat();
    {
        // The copies go in as one edit.
        QTextCursor copies(&body);
        copies.beginEditBlock();
        const QTextDocumentFragment copy(unfilled.get());
        for (qsizetype k = 1; k < texts.size(); ++k) {
            QTextCursor end(&body);
            end.movePosition(QTextCursor::End);
            end.insertBlock();
            const int start = end.position();
            copyStarts.append(start);
            end.insertFragment(copy);
            QTextCursor first(&body);
            first.setPosition(start);
            first.setBlockFormat(firstFormat);
            first.setBlockCharFormat(firstCharFormat);
            richTextFillField(body, fieldData, texts.at(k), start);
        }
        out->renumberFields();
        copies.endEditBlock();
    }
    // A merge longer than the layout places at once is laid out a run of copies at a time; a
    // shorter one at once, as any document. The longest run leaves room many times over for copies
    // longer than this document (a longer name).
    const double copyHeight = std::max(1, pageCount()) * std::max(1.0, m_page.height);
    const auto perRun = qsizetype(std::max(1.0, std::floor(std::min(runHeight, longestMergeRun) / copyHeight)));
    out->m_copyStarts = copyStarts;
    out->m_copyFixed = out->m_content.fixed;
    if (perRun < texts.size())
        out->m_copiesPerRun = perRun;
    else
        out->repeatFixedPictures(copyStarts);
    body.setUndoRedoEnabled(true);
    out->m_loading = false;
    return out;
}

// Every copy of a merge shows the fixed pictures on its own pages where the first copy shows them
// on its: each moved down by the pages before the copy's first.
void RichTextDocument::repeatFixedPictures(const QList<int> &copyStarts)
{
    if (m_content.fixed.isEmpty() || copyStarts.isEmpty())
        return;
    layOutWhenDeferred();
    QTextDocument &body = *m_content.body;
    QAbstractTextDocumentLayout *layout = body.documentLayout();
    const double height = m_page.height;
    const QList<ReportDoc::FixedPicture> first = m_content.fixed;
    for (const int start : copyStarts) {
        const double top = layout->blockBoundingRect(body.findBlock(start)).top();
        const double shift = std::floor((top + 1) / height) * height;
        for (ReportDoc::FixedPicture picture : first) {
            picture.rect.translate(0, shift);
            m_content.fixed.append(picture);
        }
    }
}

// Find, replace, paragraphs --------------------------------------------------------------------

bool RichTextDocument::touchesField(const QTextCursor &selection) const
{
    if (selection.document() != m_content.body.get())
        return false;
    const int from = selection.selectionStart();
    const int to = selection.selectionEnd();
    for (int id = nextField(0); id != 0; id = nextField(id)) {
        const auto [start, end] = fieldRange(id);
        if (from < end && to > start)
            return true;
    }
    return false;
}

namespace {
QTextDocument::FindFlags richTextFindFlags(const RichTextDocument::Search &search)
{
    QTextDocument::FindFlags flags;
    if (search.matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (search.wholeWords)
        flags |= QTextDocument::FindWholeWords;
    return flags;
}
} // namespace

QTextCursor RichTextDocument::find(const QTextCursor &from, const Search &search) const
{
    QTextDocument *text = from.document();
    if (!text || search.text.isEmpty())
        return QTextCursor();
    const QTextDocument::FindFlags flags = richTextFindFlags(search);
    const int start = from.selectionEnd();
    for (QTextCursor match = text->find(search.text, start, flags); !match.isNull();
         match = text->find(search.text, match.selectionEnd(), flags)) {
        if (!touchesField(match))
            return match;
    }
    for (QTextCursor match = text->find(search.text, 0, flags); !match.isNull() && match.selectionStart() < start;
         match = text->find(search.text, match.selectionEnd(), flags)) {
        if (!touchesField(match))
            return match;
    }
    return QTextCursor();
}

bool RichTextDocument::isMatch(const QTextCursor &selection, const Search &search) const
{
    if (!selection.hasSelection() || search.text.isEmpty())
        return false;
    QTextCursor from(selection.document());
    from.setPosition(selection.selectionStart());
    const QTextCursor match = selection.document()->find(search.text, from, richTextFindFlags(search));
    return match.selectionStart() == selection.selectionStart() && match.selectionEnd() == selection.selectionEnd();
}

bool RichTextDocument::replaceMatch(QTextCursor &match, const QString &with)
{
    if (!match.hasSelection() || touchesField(match))
        return false;
    QTextCursor first(match.document());
    first.setPosition(match.selectionStart());
    first.movePosition(QTextCursor::NextCharacter);
    QTextCharFormat format = first.charFormat();
    format.clearProperty(ReportDoc::RichProperty::FieldId);
    format.clearProperty(ReportDoc::RichProperty::FieldData);
    setNextKind(Input);
    match.insertText(with, format);
    return true;
}

int RichTextDocument::replaceAll(QTextDocument *text, const Search &search, const QString &with)
{
    if (!text || search.text.isEmpty())
        return 0;
    const QTextDocument::FindFlags flags = richTextFindFlags(search);
    QTextCursor step(text);
    int count = 0;
    int position = 0;
    for (QTextCursor match = text->find(search.text, position, flags); !match.isNull();
         match = text->find(search.text, position, flags)) {
        position = match.selectionEnd();
        if (touchesField(match))
            continue;
        if (count == 0) {
            setNextKind(Input);
            step.beginEditBlock();
        }
        replaceMatch(match, with);
        position = match.position();
        ++count;
    }
    if (count > 0)
        step.endEditBlock();
    return count;
}

void RichTextDocument::setParagraphFormat(QTextCursor &selection, const QTextBlockFormat &changes)
{
    setNextKind(Formatting);
    selection.mergeBlockFormat(changes);
}

std::optional<RichTextDocument::TableAttributes> RichTextDocument::tableAttributes(const QTextCursor &caret) const
{
    QTextTable *table = tableAt(caret);
    if (!table)
        return std::nullopt;
    const QTextTableFormat format = table->format();
    const int column = table->cellAt(caret).column();
    const QList<QTextLength> widths = format.columnWidthConstraints();
    TableAttributes attributes;
    attributes.borders = format.border() > 0;
    if (column >= 0 && column < widths.size() && widths.at(column).type() == QTextLength::FixedLength)
        attributes.columnWidth = widths.at(column).rawValue() * ReportDoc::twipsPerFormatUnit;
    else
        attributes.columnWidth = std::max(1.0, m_page.width - m_page.left - m_page.right) / std::max(1, table->columns());
    return attributes;
}

bool RichTextDocument::setTableAttributes(const QTextCursor &caret, const TableAttributes &attributes)
{
    QTextTable *table = tableAt(caret);
    if (!table)
        return false;
    QTextTableFormat format = table->format();
    format.setBorder(attributes.borders ? 1 : 0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    if (attributes.columnWidth > 0) {
        const int column = table->cellAt(caret).column();
        const double even = std::max(1.0, m_page.width - m_page.left - m_page.right) / std::max(1, table->columns());
        QList<QTextLength> widths = format.columnWidthConstraints();
        while (widths.size() > table->columns())
            widths.removeLast();
        for (int c = 0; c < table->columns(); ++c) {
            if (c >= widths.size())
                widths.append(QTextLength(QTextLength::FixedLength, even / ReportDoc::twipsPerFormatUnit));
            else if (widths.at(c).type() != QTextLength::FixedLength)
                widths[c] = QTextLength(QTextLength::FixedLength, even / ReportDoc::twipsPerFormatUnit);
        }
        widths[column] = QTextLength(QTextLength::FixedLength, attributes.columnWidth / ReportDoc::twipsPerFormatUnit);
        format.setColumnWidthConstraints(widths);
    }
    setNextKind(Formatting);
    table->setFormat(format);
    return true;
}

// Tables -----------------------------------------------------------------------------------

QTextTable *RichTextDocument::tableAt(const QTextCursor &caret)
{
    return caret.currentTable();
}

int RichTextDocument::tableId(const QTextCursor &caret) const
{
    QTextTable *table = tableAt(caret);
    if (!table)
        return 0;
    int number = 0;
    QTextFrame *root = m_content.body->rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (auto *t = qobject_cast<QTextTable *>(it.currentFrame())) {
            ++number;
            if (t == table)
                return number;
        }
    }
    return 0;
}

namespace {

// The cells of a row (Qt::Horizontal) or column just inserted keep their text as far from their
// edges as the cells beside them.
void richTextPadLikeNeighbours(QTextTable &table, int at, Qt::Orientation line)
{
    const int count = line == Qt::Horizontal ? table.columns() : table.rows();
    const int neighbour = at > 0 ? at - 1 : at + 1;
    if (neighbour >= (line == Qt::Horizontal ? table.rows() : table.columns()))
        return;
    for (int i = 0; i < count; ++i) {
        QTextTableCell cell = line == Qt::Horizontal ? table.cellAt(at, i) : table.cellAt(i, at);
        const QTextTableCell beside = line == Qt::Horizontal ? table.cellAt(neighbour, i) : table.cellAt(i, neighbour);
        if (!cell.isValid() || !beside.isValid())
            continue;
        const QTextTableCellFormat from = beside.format().toTableCellFormat();
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        format.setLeftPadding(from.leftPadding());
        format.setRightPadding(from.rightPadding());
        format.setTopPadding(from.topPadding());
        format.setBottomPadding(from.bottomPadding());
        cell.setFormat(format);
    }
}

} // namespace

bool RichTextDocument::canInsertTable(const QTextCursor &caret) const
{
    return !tableAt(caret) && !breaksField(caret.selectionStart(), caret.selectionEnd());
}

bool RichTextDocument::insertTable(QTextCursor &caret, int rows, int columns)
{
    if (rows < 1 || columns < 1 || !canInsertTable(caret))
        return false;
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    const double width = std::max(1.0, m_page.width - m_page.left - m_page.right) / ReportDoc::twipsPerFormatUnit;
    QList<QTextLength> widths;
    for (int c = 0; c < columns; ++c)
        widths.append(QTextLength(QTextLength::FixedLength, width / columns));
    format.setColumnWidthConstraints(widths);
    setNextKind(Input);
    caret.beginEditBlock();
    QTextTable *table = caret.insertTable(rows, columns, format);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            cellFormat.setLeftPadding(108.0 / ReportDoc::twipsPerFormatUnit);
            cellFormat.setRightPadding(108.0 / ReportDoc::twipsPerFormatUnit);
            cell.setFormat(cellFormat);
        }
    }
    caret.endEditBlock();
    caret = table->cellAt(0, 0).firstCursorPosition();
    return true;
}

bool RichTextDocument::insertRow(QTextCursor &caret, int where)
{
    return insertTableLine(caret, where, Qt::Horizontal);
}

bool RichTextDocument::insertColumn(QTextCursor &caret, int where)
{
    return insertTableLine(caret, where, Qt::Vertical);
}

bool RichTextDocument::insertTableLine(QTextCursor &caret, int where, Qt::Orientation line)
{
    QTextTable *table = tableAt(caret);
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(caret);
    const int at = (line == Qt::Horizontal ? cell.row() : cell.column()) + (where == 1 ? 0 : 1);
    setNextKind(Input);
    caret.beginEditBlock();
    if (line == Qt::Horizontal)
        table->insertRows(at, 1);
    else
        table->insertColumns(at, 1);
    richTextPadLikeNeighbours(*table, at, line);
    caret.endEditBlock();
    return true;
}

bool RichTextDocument::deleteRows(QTextCursor &caret)
{
    QTextTable *table = tableAt(caret);
    if (!table)
        return false;
    int firstRow = table->cellAt(caret).row(), rows = 1;
    if (caret.hasComplexSelection()) {
        int firstColumn = 0, columns = 0;
        caret.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    } else if (caret.hasSelection()) {
        const int a = table->cellAt(caret.selectionStart()).row();
        const int b = table->cellAt(caret.selectionEnd()).row();
        if (a >= 0 && b >= 0) {
            firstRow = std::min(a, b);
            rows = std::abs(b - a) + 1;
        }
    }
    setNextKind(Deletion);
    if (firstRow == 0 && rows >= table->rows()) {
        // The whole table goes, and the caret stays where it stood.
        QTextCursor whole(m_content.body.get());
        whole.setPosition(table->firstPosition() - 1);
        whole.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
        whole.removeSelectedText();
        caret = whole;
        return true;
    }
    table->removeRows(firstRow, rows);
    return true;
}

bool RichTextDocument::canDeleteColumn(const QTextCursor &caret) const
{
    QTextTable *table = tableAt(caret);
    return table && table->columns() > 1;
}

bool RichTextDocument::deleteColumn(QTextCursor &caret)
{
    if (!canDeleteColumn(caret))
        return false;
    QTextTable *table = tableAt(caret);
    setNextKind(Deletion);
    table->removeColumns(table->cellAt(caret).column(), 1);
    return true;
}

void RichTextDocument::selectTable(QTextCursor &caret)
{
    QTextTable *table = tableAt(caret);
    if (!table)
        return;
    caret.setPosition(table->cellAt(0, 0).firstPosition());
    caret.setPosition(table->cellAt(table->rows() - 1, table->columns() - 1).lastPosition(), QTextCursor::KeepAnchor);
}

void RichTextDocument::selectRow(QTextCursor &caret)
{
    QTextTable *table = tableAt(caret);
    if (!table)
        return;
    const int row = table->cellAt(caret).row();
    caret.setPosition(table->cellAt(row, 0).firstPosition());
    caret.setPosition(table->cellAt(row, table->columns() - 1).lastPosition(), QTextCursor::KeepAnchor);
}

void RichTextDocument::selectCell(QTextCursor &caret)
{
    QTextTable *table = tableAt(caret);
    if (!table)
        return;
    const QTextTableCell cell = table->cellAt(caret);
    caret.setPosition(cell.firstPosition());
    caret.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
}

void RichTextDocument::setControlCharacters(bool shown)
{
    m_controlCharacters = shown;
    for (QTextDocument *part : {m_content.body.get(), m_content.header.get(), m_content.footer.get()}) {
        if (!part)
            continue;
        QTextOption option = part->defaultTextOption();
        option.setFlags(shown ? QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators
                              : QTextOption::Flags());
        part->setDefaultTextOption(option);
    }
}
