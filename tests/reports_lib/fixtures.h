#pragma once

#include "reports_lib/engine.h"

#include <QString>
#include <QStringList>

#include <optional>

class Connection;

// A small family for the engine's fixture reports: six households in three categories and four
// cities, with their people (heads first).
//   Family  Boston  Adler (Ann 10, Avi 12)   Baker (Ben 20)
//   Family  Chicago Cohen (Cara 30, Carl 5, Cleo 3)
//   Friends Chicago Dayan (Dan 40)
//   Friends Denver  Eban  (Eve 50)
//   Work    Austin  Feld  (Finn 60)
void addFixtureFamily(Connection &connection);

namespace Fixture {

Engine::Label *label(Engine::Section &section, const QString &name, const QString &caption, double left,
                     double top, double width, double height = 270);
Engine::Field *field(Engine::Section &section, const QString &name, const QString &dataField, double left,
                     double top, double width, double height = 270);

// Every text of the document, page after page, in the order placed.
QStringList texts(const ReportDoc::Document &document);
// The texts of the text items whose left edge is at left, page after page, top to bottom.
QStringList textsAt(const ReportDoc::Document &document, double left);
// Every two things drawn on the page that cover one another: each line of text where it is drawn
// (its width as measured, placed by its alignment, also past its box) and each check box, one
// description per pair ("'text' over 'text'").
QStringList overlaps(const ReportDoc::Page &page);

// The first text item with that text, and its page (0-based); none when there is none.
std::optional<ReportDoc::TextItem> find(const ReportDoc::Document &document, const QString &text, int *page = nullptr);

} // namespace Fixture
