#include "reportdoc/pagemodel.h"

namespace ReportDoc {

QStringList Page::texts() const
{
    QStringList out;
    for (const Item &item : items) {
        if (const auto *text = std::get_if<TextItem>(&item))
            out.append(text->text);
    }
    return out;
}

const TextItem *Page::findText(const QString &text) const
{
    for (const Item &item : items) {
        if (const auto *t = std::get_if<TextItem>(&item); t && t->text == text)
            return t;
    }
    return nullptr;
}

} // namespace ReportDoc
