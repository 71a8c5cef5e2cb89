#pragma once

#include "platform/modelapi.h"
#include "reportdoc/pagemodel.h"
#include "reportdoc/richdocument.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextCursor>

#include <array>
#include <optional>
#include <memory>

KELVORA_MODEL_API_BEGIN

class QImage;
class QTextBlockFormat;
class QTextDocument;
class QTextTable;

// The document side of the rich-text editor: a main text with its header, footer and fixed
// pictures, the page it is laid out on (in twips, for the twips device, so its line and page
// breaks are those of every preview, print and PDF), merge fields, tables, the kinds of its undo
// steps and its file formats. It needs no widget.
class RichTextDocument : public QObject
{
    Q_OBJECT
public:
    // File and memory formats.
    enum Format { PlainText = 1, CompleteCopy = 3, Html = 4, Rtf = 5, WordDoc = 9 };
    // Kinds of undo steps; redo kinds are 10, 11 and 12.
    enum UndoKind { NoUndo = 0, Input = 1, Deletion = 2, Formatting = 3 };
    // Header and footer flags.
    enum HeaderFooterFlag { HasHeader = 1, HasFooter = 2, OnFirstPage = 4 };

    explicit RichTextDocument(QObject *parent = nullptr);
    ~RichTextDocument() override;

    QTextDocument *body() const { return m_content.body.get(); }
    QTextDocument *header() const { return m_content.header.get(); }
    QTextDocument *footer() const { return m_content.footer.get(); }
    const QList<ReportDoc::FixedPicture> &fixedPictures() const { return m_content.fixed; }

    // Page size and margins, twips.
    const ReportDoc::PageGeometry &page() const { return m_page; }
    void setPage(const ReportDoc::PageGeometry &page);
    int pageCount() const;
    // The pages as the page model holds them: one page per page, each its rich item.
    ReportDoc::Document pageModel() const;

    // Replaces the document, or with insert puts the content in at the caret. A text that is not
    // in its format (RTF, Word DOC) leaves the document as it was and returns false.
    bool load(const QByteArray &bytes, int format = Rtf, bool insert = false, QTextCursor *caret = nullptr);
    QByteArray save(int format = Rtf) const;
    bool loadFile(const QString &name, qint64 offset, int format, bool insert = false, QTextCursor *caret = nullptr);
    // Writes from offset on (what lies before stays); false when the file cannot be written.
    bool saveFile(const QString &name, qint64 offset, int format = Rtf);
    QString rtf() const;
    bool setRtf(const QString &rtf);
    void clear();
    // Page attributes carried into a saved file and out of a loaded one (0 to 5: width, height,
    // left, top, right and bottom margin; 0 when a file carried none).
    double loadSaveAttribute(int index) const;
    void setLoadSaveAttribute(int index, double value);
    // The folder relative picture names resolve against; false when it cannot be read.
    bool setViewImagePath(const QString &folder);
    QString viewImagePath() const { return m_imagePath; }
    static QString imageFilters();

    // Merge fields: runs of text that carry a field id and data.
    bool insertField(QTextCursor &caret, const QString &text);
    int nextField(int afterId) const;
    int fieldAt(int position) const; // the field holding the character at position, or 0
    QString fieldText(int id) const;
    QString fieldData(int id) const;
    void setFieldData(int id, const QString &data);
    // The field's characters, [start, end) as document positions; (-1, -1) when there is none.
    std::pair<int, int> fieldRange(int id) const;
    bool deleteField(int id);
    // The last field whose data equals name exactly, or 0.
    int findField(const QString &name) const;
    // The merged document: one copy of the main text per text, each copy but the first after a page
    // break, in each copy the last field whose data is fieldData showing that copy's text (CR LF
    // as line breaks); page, header, footer and fixed pictures as this document's. Pictures are held
    // once, whatever the number of copies. No texts: one unfilled copy. A merge whose copies are
    // estimated taller than runHeight twips (by this document's pages) lays its pages out a run of
    // copies at a time, each run about that tall at most: Qt's text layout places nothing beyond
    // 33.5 million twips of a document's pages.
    static constexpr double longestMergeRun = 4'000'000; // about 250 Letter pages
    std::unique_ptr<RichTextDocument> merged(const QString &fieldData, const QStringList &texts,
                                             double runHeight = longestMergeRun) const;
    // True when an edit of [from, to) (an insertion when equal) would cut into a field.
    bool breaksField(int from, int to) const;
    // True when any character of the selection belongs to a field of the main text.
    bool touchesField(const QTextCursor &selection) const;

    // Undo steps and their kinds. Edits say their kind before they happen.
    void setNextKind(int kind) { m_nextKind = kind; }
    int undoKind() const;
    int redoKind() const;
    void undo(QTextCursor *caret = nullptr);
    void redo(QTextCursor *caret = nullptr);

    // Header and footer.
    int headerFooter() const;
    void setHeaderFooter(int flags);

    // Pictures: as a character at the caret, or fixed on the page at a place in document twips.
    // Any picture Qt reads goes in (kept as PNG unless it is PNG or JPEG); false, with the reason
    // in error(), for bytes that are no such picture or a place inside a merge field.
    bool insertPicture(QTextCursor &caret, const QByteArray &bytes);
    bool insertFixedPicture(const QByteArray &bytes, const QPointF &position);
    // Takes the fixed picture of that index in fixedPictures() off the page; one undo step, as is
    // an insertion.
    bool removeFixedPicture(int index);
    // A picture file's bytes; empty, with the reason in error(), when it cannot be read.
    QByteArray readPictureFile(const QString &fileName);

    // Tables: id is the table's number in document order from 1, 0 when the caret is in none.
    static QTextTable *tableAt(const QTextCursor &caret);
    int tableId(const QTextCursor &caret) const;
    bool canInsertTable(const QTextCursor &caret) const;
    bool insertTable(QTextCursor &caret, int rows, int columns);
    bool insertRow(QTextCursor &caret, int where);    // 1 above, 2 below
    bool insertColumn(QTextCursor &caret, int where); // 1 left, 2 right
    bool deleteRows(QTextCursor &caret);
    bool canDeleteColumn(const QTextCursor &caret) const;
    bool deleteColumn(QTextCursor &caret);
    static void selectTable(QTextCursor &caret);
    static void selectRow(QTextCursor &caret);
    static void selectCell(QTextCursor &caret);

    // Find and replace in one of the document's texts (main text, header or footer). A match that
    // reaches into a merge field is passed over: a field is replaced or cut only as a whole.
    struct Search
    {
        QString text;
        bool matchCase = false;
        bool wholeWords = false;
    };
    // The next match after the selection of from, going on from the start of the text when the end
    // is reached; a null cursor when there is none.
    QTextCursor find(const QTextCursor &from, const Search &search) const;
    // True when the selection of the cursor is a match of the search.
    bool isMatch(const QTextCursor &selection, const Search &search) const;
    // Replaces the selected match, in the format of its first character; false when it touches a field.
    bool replaceMatch(QTextCursor &match, const QString &with);
    // Replaces every match in the text in one undo step; returns how many were replaced.
    int replaceAll(QTextDocument *text, const Search &search, const QString &with);

    // Merges the given paragraph attributes into every paragraph the selection touches (one step).
    void setParagraphFormat(QTextCursor &selection, const QTextBlockFormat &changes);
    // The table at the caret: its borders and the width of the caret's column (twips).
    struct TableAttributes
    {
        bool borders = false;
        double columnWidth = 0;
    };
    std::optional<TableAttributes> tableAttributes(const QTextCursor &caret) const;
    // Sets the borders; a width greater than 0 fixes the caret's column to it (every other column
    // keeps the width it is shown with).
    bool setTableAttributes(const QTextCursor &caret, const TableAttributes &attributes);

    // Control characters shown (tabs, spaces, paragraph marks).
    bool controlCharacters() const { return m_controlCharacters; }
    void setControlCharacters(bool shown);

    // True when the document holds anything: text, a picture, a table, a field, a fixed picture,
    // a header or a footer.
    bool holdsContent() const;

    QString error() const { return m_error; }

signals:
    // The content changed (not when it was loaded).
    void changed();
    void pageChanged();
    // What can be undone or redone changed: a step added, undone or redone, or the history cleared.
    void undoStateChanged();

private:
    friend class RichTextFixedPictureStep;
    // Puts the picture at index into the fixed pictures, or takes it out, for an undo step.
    void placeFixedPicture(int index, const ReportDoc::FixedPicture &picture, bool present);
    void adopt(ReportDoc::RichContent content);
    void prepare(QTextDocument &document);
    void applyPage();
    // Holds the main text's layout until its page count is asked for or a page is set.
    void deferLayout();
    void layOutWhenDeferred() const;
    void connectBody();
    void renumberFields();
    void repeatFixedPictures(const QList<int> &copyStarts);
    bool insertContent(ReportDoc::RichContent content, QTextCursor &caret);
    // Inserts a row (Qt::Horizontal) or column beside the caret's: before it for where 1.
    bool insertTableLine(QTextCursor &caret, int where, Qt::Orientation line);
    // A copy of the parts for their pages; with from and to, of the main text's characters
    // [from, to) alone (whole paragraphs), the header, footer and pictures as the whole's.
    ReportDoc::RichContent copyContent(int from = 0, int to = -1) const;
    // The pages of a merge too long to lay out at once, laid out a run of copies at a time.
    ReportDoc::Document pagesByRuns() const;
    // Whether the merge is laid out a run of copies at a time.
    bool laidOutByRuns() const { return m_copiesPerRun > 0 && m_copiesPerRun <= m_copyStarts.size(); }
    bool readHtml(const QByteArray &bytes, ReportDoc::RichContent &content);
    QByteArray writeHtml(const QString &pictureFolder, const QString &pictureLink) const;
    QByteArray pictureBytesToKeep(const QByteArray &bytes);
    // Stores a picture's bytes with the body: its name there and its image, or an empty name (the
    // error set when the bytes are no picture).
    QString storePicture(const QByteArray &bytes, QImage &image);

    ReportDoc::RichContent m_content;
    ReportDoc::PageGeometry m_page;
    std::array<double, 6> m_attributes{};
    QString m_imagePath;
    QString m_error;
    int m_nextKind = Input;
    QList<int> m_undoKinds;
    QList<int> m_redoKinds;
    bool m_loading = false;
    mutable bool m_layoutDeferred = false;
    bool m_controlCharacters = false;
    int m_headerFooterFlags = 0;
    // A merge's copies: where each copy after the first starts in the main text, the first copy's
    // fixed pictures, and how many copies one layout takes (0: all of them).
    QList<int> m_copyStarts;
    QList<ReportDoc::FixedPicture> m_copyFixed;
    qsizetype m_copiesPerRun = 0;
};

KELVORA_MODEL_API_END
