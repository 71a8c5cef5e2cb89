#include "fixtures.h"

#include "platform/connection.h"
#include "report_ui/model/exportlayout.h"
#include "reportdoc/textmetrics.h"

#include <algorithm>

void addFixtureFamily(Connection &c)
{
    struct Household
    {
        int id;
        const char *category;
        const char *city;
        const char *lookUp;
    };
    const Household households[] = {{1, "Family", "Boston", "Adler"},   {2, "Family", "Boston", "Baker"},
                                     {3, "Family", "Chicago", "Cohen"},  {4, "Friends", "Chicago", "Dayan"},
                                     {5, "Friends", "Denver", "Eban"},   {6, "Work", "Austin", "Feld"}};
    for (const Household &h : households)
        c.execute(QStringLiteral("INSERT INTO GroupIDs (GroupID, Category, City, LookUp, OutOfTown) VALUES (?, ?, ?, ?, ?)"),
                  {h.id, QString::fromLatin1(h.category), QString::fromLatin1(h.city), QString::fromLatin1(h.lookUp),
                   h.id % 2 == 0});
    struct Person
    {
        int id;
        int group;
        int type;
        const char *first;
        int age;
    };
    const Person people[] = {{11, 1, 0, "Ann", 10}, {12, 1, 1, "Avi", 12}, {21, 2, 0, "Ben", 20},
                             {31, 3, 0, "Cara", 30}, {32, 3, 2, "Carl", 5}, {33, 3, 2, "Cleo", 3},
                             {41, 4, 0, "Dan", 40},  {51, 5, 0, "Eve", 50}, {61, 6, 0, "Finn", 60}};
    for (const Person &p : people)
        c.execute(QStringLiteral("INSERT INTO GuestNames (GuestID, GroupID, Type, GFName, Age) VALUES (?, ?, ?, ?, ?)"),
                  {p.id, p.group, p.type, QString::fromLatin1(p.first), p.age});
}

namespace Fixture {

Engine::Label *label(Engine::Section &section, const QString &name, const QString &caption, double left,
                     double top, double width, double height)
{
    auto *l = section.add<Engine::Label>(name);
    l->caption = caption;
    l->left = left;
    l->top = top;
    l->width = width;
    l->height = height;
    return l;
}

Engine::Field *field(Engine::Section &section, const QString &name, const QString &dataField, double left,
                     double top, double width, double height)
{
    auto *f = section.add<Engine::Field>(name);
    f->dataField = dataField;
    f->left = left;
    f->top = top;
    f->width = width;
    f->height = height;
    return f;
}

QStringList texts(const ReportDoc::Document &document)
{
    QStringList all;
    for (const ReportDoc::Page &page : document.pages)
        all += page.texts();
    return all;
}

QStringList textsAt(const ReportDoc::Document &document, double left)
{
    QStringList all;
    for (const ReportDoc::Page &page : document.pages) {
        std::vector<const ReportDoc::TextItem *> found;
        for (const ReportDoc::Item &item : page.items) {
            const auto *text = std::get_if<ReportDoc::TextItem>(&item);
            if (text && qAbs(text->rect.left() - left) < 0.5)
                found.push_back(text);
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const auto *a, const auto *b) { return a->rect.top() < b->rect.top(); });
        for (const auto *text : found)
            all.append(text->text);
    }
    return all;
}

std::optional<ReportDoc::TextItem> find(const ReportDoc::Document &document, const QString &text, int *page)
{
    for (int i = 0; i < document.pageCount(); ++i) {
        const ReportDoc::Page shown = document.pages.at(i);
        if (const ReportDoc::TextItem *item = shown.findText(text)) {
            if (page)
                *page = i;
            return *item;
        }
    }
    return std::nullopt;
}

namespace {

struct DrawnPart
{
    QRectF rect;
    QString what;
};

QList<DrawnPart> drawnParts(const ReportDoc::Page &page)
{
    QList<DrawnPart> parts;
    for (const ReportDoc::Item &item : page.items) {
        if (const auto *box = std::get_if<ReportDoc::CheckBoxItem>(&item)) {
            parts.append({box->rect, QStringLiteral("a check box")});
            continue;
        }
        const auto *text = std::get_if<ReportDoc::TextItem>(&item);
        if (!text || text->angle % 3600 != 0)
            continue;
        const QStringList lines = ReportExport::Layout::linesOf(*text);
        const ReportExport::Layout::TextPlace place = ReportExport::Layout::placeOf(*text, lines);
        const QFontMetricsF &metrics = ReportDoc::twipsMetrics(text->font);
        double top = place.top;
        for (const QString &line : lines) {
            const double width = metrics.horizontalAdvance(line.trimmed());
            double left = text->rect.left();
            if (text->align == ReportDoc::HAlign::Right)
                left = text->rect.right() - width;
            else if (text->align == ReportDoc::HAlign::Center)
                left = text->rect.center().x() - width / 2;
            if (!line.trimmed().isEmpty())
                parts.append({QRectF(left, top, width, metrics.height()), line.trimmed()});
            top += metrics.lineSpacing();
        }
    }
    return parts;
}

} // namespace

QStringList overlaps(const ReportDoc::Page &page)
{
    const QList<DrawnPart> parts = drawnParts(page);
    QStringList found;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        for (qsizetype j = i + 1; j < parts.size(); ++j) {
            // a twip's touch is no overlap
            const QRectF common = parts.at(i).rect.intersected(parts.at(j).rect);
            if (common.width() > 1 && common.height() > 1)
                found << QStringLiteral("'%1' over '%2'").arg(parts.at(i).what, parts.at(j).what);
        }
    }
    return found;
}

} // namespace Fixture
