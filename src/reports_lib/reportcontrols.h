#pragma once

#include <QList>
#include <QString>

#include <initializer_list>

namespace Engine {
class CheckBox;
class Field;
class Label;
class Section;
} // namespace Engine

// The controls the report definitions lay out, one line high unless told: a caption, a bold
// heading, a left-aligned text field and a check box. Positions are twips within the section.
namespace ReportControls {

// A plain label.
Engine::Label *addCaption(Engine::Section &section, const QString &name, const QString &caption, double left, double top,
                          double width);
// A bold label (alignment: 0 left, 1 right, 2 centred).
Engine::Label *addHeading(Engine::Section &section, const QString &name, const QString &caption, double left, double top,
                          double width, int alignment = 0);
// One heading of a row of column headings.
struct HeadingPlace
{
    const char *name;
    const char *caption;
    double left;
    double width;
    int alignment = 0;
};
// A row of headings at one top, in the order given.
QList<Engine::Label *> addHeadingRow(Engine::Section &section, double top, std::initializer_list<HeadingPlace> headings);
// A caption added while the report runs, turned to read upwards, standing on its bottom edge and
// centred across its width: the heading of a column the report makes for each value it finds.
Engine::Label *addTurnedCaption(Engine::Section &section, const QString &name, const QString &caption, double left, double top,
                                double width, double height);
// A left-aligned text field bound to dataField (empty: filled by a handler).
Engine::Field *addText(Engine::Section &section, const QString &name, const QString &dataField, double left, double top,
                       double width, double height = 270);
// A check box bound to dataField (empty: set by a handler).
Engine::CheckBox *addCheckBox(Engine::Section &section, const QString &name, const QString &dataField, double left, double top,
                              double width, double height = 270);

} // namespace ReportControls
