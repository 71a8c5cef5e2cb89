#pragma once

#include "stationery/model/richtextdocument.h"
#include "widgets/screensapi.h"

#include <QColor>
#include <QPointer>
#include <QTextCursor>
#include <QWidget>

KELVORA_SCREENS_API_BEGIN

class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QToolButton;
class QFontComboBox;
class QComboBox;
class RichTextEditItem;
class RichTextSheets;
class RichTextRuler;
class RichTextButtonBar;
class RichTextStatusBar;

// The rich-text editor: the document of RichTextDocument shown on page-sized sheets at a zoom,
// laid out on the twips device as every print and preview lays it out, edited in place (caret,
// fields, tables, header and footer), with its ruler, button bar and status bar attached.
class RichTextControl : public QWidget
{
    Q_OBJECT
public:
    enum ViewMode { Normal = 0, PageLayout = 1, CenteredPage = 2 };
    enum ClipboardOperation { Cut = 1, Copy = 2, Paste = 3, Delete = 4 };
    enum Part { HeaderPart = 1, FooterPart = 2, MainText = 16 };

    explicit RichTextControl(QWidget *parent = nullptr);
    ~RichTextControl() override;

    RichTextDocument &document() { return *m_document; }
    const RichTextDocument &document() const { return *m_document; }

    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &cursor);
    int selectionStart() const;
    // Start -1 is the end; length -1 runs to the end.
    void setSelection(int start, int length);
    QString selectedText() const;

    // The name a reader hears the page by: the document's.
    void setPageName(const QString &name);

    int viewMode() const { return m_viewMode; }
    void setViewMode(int mode);
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    bool overwriteMode() const { return m_overwrite; }
    void setOverwriteMode(bool on);
    bool gridLines() const { return m_gridLines; }
    void setGridLines(bool shown);
    // The selection's text colour; invalid when it has no single colour.
    QColor textColor() const;
    void setTextColor(const QColor &color);
    // The vertical scroll position, in document twips.
    double scrollPosY() const;

    bool canCopy() const;
    bool canPaste() const;
    void clipboard(int operation);
    void undo();
    void redo();
    void selectAll();

    // Merge fields at the caret; the current field is the one last clicked (0: none).
    bool insertField(const QString &text);
    int currentField() const { return m_currentField; }
    void setCurrentField(int id);
    bool deleteCurrentField();

    // Tables at the caret.
    bool insertTable(int rows, int columns);
    int tableId() const;
    bool canInsertTable() const;
    bool insertRow(int where);
    bool insertColumn(int where);
    bool deleteRows();
    bool canDeleteColumn() const;
    bool deleteColumn();
    void selectTable();
    void selectRow();
    void selectCell();

    // Header and footer: activate part 1 (header), 2 (footer) or 16 (main text) for editing.
    void activatePart(int part);
    int activePart() const { return m_activePart; }
    // Gives the keyboard focus to the part being edited (or the picture chosen), as a click does.
    void focusText();

    // The editor's own dialogs: find (1) or replace (2), paragraph, and the table attributes of the
    // table at the caret (nothing outside a table). The last search is kept for the next opening.
    void findDialog(int mode);
    void paragraphDialog();
    void tableAttributesDialog();
    RichTextDocument::Search &lastSearch() { return m_lastSearch; }
    const RichTextDocument::Search &lastSearch() const { return m_lastSearch; }
    QString &lastReplacement() { return m_lastReplacement; }

    // Pictures from files: as a character at the caret, or fixed on the page; false with the
    // reason in document().error().
    bool insertImageAsCharacter(const QString &fileName);
    bool insertImageFixed(const QString &fileName, double left, double top);

    // Where the editing view lays out page n's first and last line (texts), for comparisons.
    QStringList pageLines(int page) const;

    RichTextRuler *ruler() const { return m_ruler; }
    RichTextButtonBar *buttonBar() const { return m_buttonBar; }
    RichTextStatusBar *statusBar() const { return m_statusBar; }
    void setRulerUnit(int unit); // 1 metric, 2 inches

    // Keys the editor acts on (for the window that hosts it and for tests).
    void handleKey(QKeyEvent *event);

signals:
    void changed();
    void caretMoved();
    void fieldClicked(int id);
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The ruler's page under the page shown in the view, wherever the view's scroll bars put it.
    void placeRuler();

private:
    friend class RichTextEditItem;
    void rebuildSheets();
    void updateScale();
    void reportCaret();
    bool keyBreaksField(QKeyEvent *event) const;
    bool takesTabKey(QKeyEvent &event);
    bool deletesChosenPicture(QKeyEvent &event);
    // Tab and Shift+Tab in a table: the caret to the next or the previous cell, a row added after the last.
    bool moveToNextCell(bool backwards);
    void paste();
    QTextDocument *editedDocument() const;

    RichTextDocument *m_document;
    QGraphicsScene *m_scene;
    QGraphicsView *m_view;
    RichTextSheets *m_sheets;
    RichTextEditItem *m_body;
    RichTextEditItem *m_header = nullptr;
    RichTextEditItem *m_footer = nullptr;
    QPointer<RichTextRuler> m_ruler;
    QPointer<RichTextButtonBar> m_buttonBar;
    QPointer<RichTextStatusBar> m_statusBar;
    int m_viewMode = CenteredPage;
    int m_zoom = 100;
    bool m_overwrite = false;
    bool m_gridLines = true;
    int m_currentField = 0;
    int m_activePart = MainText;
    int m_lastPosition = -1;
    int m_lastAnchor = -1;
    RichTextDocument::Search m_lastSearch;
    QString m_lastReplacement;
};

// The ruler: the text width of the page in inches (unit 2) or centimetres (unit 1).
class RichTextRuler : public QWidget
{
    Q_OBJECT
public:
    explicit RichTextRuler(QWidget *parent = nullptr);
    int unit() const { return m_unit; }
    void setUnit(int unit);
    // The page and the scale it is shown at; pageLeft is where the page's left edge lies, in the
    // ruler's own pixels.
    void setGeometryOf(const ReportDoc::PageGeometry &page, double scale, double pageLeft);
    double pageLeft() const { return m_pageLeft; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_unit = 2;
    ReportDoc::PageGeometry m_page;
    double m_scale = 1;
    double m_pageLeft = 0;
};

// Font, size, bold, italic, underline and alignment of the editor's selection.
class RichTextButtonBar : public QWidget
{
    Q_OBJECT
public:
    explicit RichTextButtonBar(RichTextControl *editor, QWidget *parent = nullptr);
    void showFormatOf(const QTextCursor &cursor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool refuseUnreadableSize();
    void apply(const QTextCharFormat &format);
    void applyChosenFont(const QString &name);
    void applyChosenSize(const QString &text);

    RichTextControl *m_editor;
    QFontComboBox *m_font;
    QString m_shownFamily; // the font the box showed for the selection
    QString m_typedFont;   // a name typed in the box and not yet confirmed; null when none
    QComboBox *m_size;
    double m_shownSize = 0; // the size the box showed for the selection
    bool m_tellingSize = false;   // a refused size is being told; the box's focus loss then is the message's
    bool m_keepTypedSize = false; // a refused size stays in the box for correction while the caret moves
    QToolButton *m_bold;
    QToolButton *m_italic;
    QToolButton *m_underline;
    QList<QToolButton *> m_align;
};

// Page, line and column of the caret, insert or overwrite, and the zoom.
class RichTextStatusBar : public QWidget
{
    Q_OBJECT
public:
    explicit RichTextStatusBar(QWidget *parent = nullptr);
    void show(int page, int pages, int line, int column, bool overwrite, int zoom);
    QString text() const;

private:
    QLabel *m_label;
};

// The read-only face: the page model's pages drawn at a zoom, one under the other.
class RichTextPreview : public QWidget
{
    Q_OBJECT
public:
    explicit RichTextPreview(QWidget *parent = nullptr);
    void setPages(const ReportDoc::Document &pages);
    const ReportDoc::Document &pages() const { return m_pages; }
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ReportDoc::Document m_pages;
    int m_zoom = 50;
};

KELVORA_SCREENS_API_END
