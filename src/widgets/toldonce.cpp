#include "widgets/toldonce.h"

namespace {

ToldOnce *&innermostToldOnce()
{
    static ToldOnce *scope = nullptr;
    return scope;
}

} // namespace

ToldOnce::ToldOnce()
    : m_outer(innermostToldOnce())
{
    innermostToldOnce() = this;
}

ToldOnce::~ToldOnce()
{
    innermostToldOnce() = m_outer;
}

void ToldOnce::tell(const QString &text, Prompts::Icon icon, const QString &title)
{
    ToldOnce *outermost = innermostToldOnce();
    while (outermost && outermost->m_outer)
        outermost = outermost->m_outer;
    if (outermost) {
        if (outermost->m_told.contains(text))
            return;
        outermost->m_told << text;
    }
    Prompts::current().message(text, Prompts::Buttons::Ok, icon, title);
}
