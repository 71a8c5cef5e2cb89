/*
 * Adds labels, text fields and check boxes to a report section and hands each back, so that a
 * report can still change its font, alignment or height. The placed controls go through one
 * template that sets the name and the four measures, and the functions after it add only what sets
 * their kind apart. Headings are built on captions, and a heading row on headings.
 */
#include "reports_lib/reportcontrols.h"

#include "reports_lib/engine.h"

namespace {

template <class Control>
Control *placedReportControl(Engine::Section &section, const QString &name, double left, double top, double width, double height)
{
    auto *control = section.add<Control>(name);
    control->left = left;
    control->top = top;
    control->width = width;
    control->height = height;
    return control;
}

} // namespace

namespace ReportControls {

Engine::Label *addCaption(Engine::Section &section, const QString &name, const QString &caption, double left, double top,
                          double width)
{
    // The height is fixed at 270 here, so a caption in a larger font needs its height set by the
    // caller.
    auto *label = placedReportControl<Engine::Label>(section, name, left, top, width, 270);
    label->caption = caption;
    return label;
}

Engine::Label *addHeading(Engine::Section &section, const QString &name, const QString &caption, double left, double top,
                          double width, int alignment)
{
    Engine::Label *label = addCaption(section, name, caption, left, top, width);
    label->font.bold = true;
    label->alignment = alignment;
    return label;
}

QList<Engine::Label *> addHeadingRow(Engine::Section &section, double top, std::initializer_list<HeadingPlace> headings)
{
    // The labels come back in the order of the list, so a caller can pick one by its index.
    QList<Engine::Label *> labels;
    for (const HeadingPlace &heading : headings)
        labels.append(addHeading(section, QString::fromLatin1(heading.name), QString::fromLatin1(heading.caption), heading.left,
                                 top, heading.width, heading.alignment));
    return labels;
}

Engine::Label *addTurnedCaption(Engine::Section &section, const QString &name, const QString &caption, double left, double top,
                                double width, double height)
{
    // This control is made from its class name instead of through the template, and the cast holds
    // only as long as that name stands for a Label.
    auto *label = static_cast<Engine::Label *>(section.controls.add(QStringLiteral("DDActiveReports2.Label")));
    label->name = name;
    label->left = left;
    label->top = top;
    label->height = height;
    label->width = width;
    label->angle = 900;
    label->verticalAlignment = 2;
    label->alignment = 2;
    label->caption = caption;
    return label;
}

Engine::Field *addText(Engine::Section &section, const QString &name, const QString &dataField, double left, double top,
                       double width, double height)
{
    auto *field = placedReportControl<Engine::Field>(section, name, left, top, width, height);
    field->dataField = dataField;
    return field;
}

Engine::CheckBox *addCheckBox(Engine::Section &section, const QString &name, const QString &dataField, double left, double top,
                              double width, double height)
{
    auto *box = placedReportControl<Engine::CheckBox>(section, name, left, top, width, height);
    box->dataField = dataField;
    return box;
}

} // namespace ReportControls
