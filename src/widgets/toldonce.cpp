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

void ToldOnce::tell(const QString &text, Prompts::Icon icon, const QString &title, const QString &failure)
{
    ToldOnce *outermost = innermostToldOnce();
    while (outermost && outermost->m_outer)
        outermost = outermost->m_outer;
    if (outermost) {
        if (outermost->m_told.contains(text) || (!failure.isEmpty() && outermost->m_told.contains(failure)))
            return;
        outermost->m_told << text;
        if (!failure.isEmpty())
            outermost->m_told << failure;
    }
    Prompts::current().message(text, Prompts::Buttons::Ok, icon, title);
}
