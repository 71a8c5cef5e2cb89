#pragma once

#include "stationery/model/richtextdocument.h"
#include "widgets/screensapi.h"

#include <QDialog>
#include <QTextBlockFormat>

#include <functional>

KELVORA_SCREENS_API_BEGIN

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class RichTextControl;

// The editor's own dialogs: find, replace, paragraph and table attributes. Each acts on the
// editor it was opened for. How they are shown is replaceable, so tests drive them.
using RichTextDialogShow = std::function<void(QDialog &)>;
void setRichTextDialogShow(RichTextDialogShow show); // nullptr: the modal loop
// Widens a dialog so that its title shows whole beside the title bar's buttons.
void fitWidthToTitle(QDialog &dialog);
void showRichTextDialog(QDialog &dialog);

// Find (mode 1) and Replace (mode 2) in the text being edited (main text, header or footer).
class RichTextFindDialog : public QDialog
{
    Q_OBJECT
public:
    enum Mode { FindMode = 1, ReplaceMode = 2 };
    RichTextFindDialog(RichTextControl &editor, int mode, QWidget *parent = nullptr);

    // "Find Next": selects the next match after the selection (from the top once the end is
    // passed); a message when there is none.
    bool findNext();
    // "Replace": replaces the selection when it is a match, then finds the next one.
    bool replace();
    // "Replace All": every match in one undo step; a message tells how many.
    int replaceAll();

private:
    RichTextDocument::Search search() const;

    RichTextControl &m_editor;
    QLineEdit *m_find;
    QLineEdit *m_with = nullptr;
    QCheckBox *m_matchCase;
    QCheckBox *m_wholeWords;
};

// Alignment, indents, spacing and line spacing of the paragraphs the selection touches. Only the
// attributes the user changed are applied, so paragraphs that differ keep the rest.
class RichTextParagraphDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RichTextParagraphDialog(RichTextControl &editor, QWidget *parent = nullptr);
    // "OK": applies the changed attributes in one undo step.
    void apply();
    QTextBlockFormat changes() const;

private:
    RichTextControl &m_editor;
    QTextBlockFormat m_initial;
    double m_twipsPerUnit;
    QComboBox *m_alignment;
    QDoubleSpinBox *m_left;
    QDoubleSpinBox *m_right;
    QDoubleSpinBox *m_firstLine;
    QDoubleSpinBox *m_before;
    QDoubleSpinBox *m_after;
    QComboBox *m_lineSpacing;
};

// Borders and the width of the caret's column of the table at the caret.
class RichTextTableDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RichTextTableDialog(RichTextControl &editor, QWidget *parent = nullptr);
    // "OK": applies what the user changed.
    void apply();

private:
    RichTextControl &m_editor;
    RichTextDocument::TableAttributes m_initial;
    double m_twipsPerUnit;
    QCheckBox *m_borders;
    QDoubleSpinBox *m_width;
};

KELVORA_SCREENS_API_END
