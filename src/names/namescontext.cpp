/*
 * Keeps one program-wide context pointer, null until install() sets it.
 */
#include "names/namescontext.h"

namespace {
NamesContext *installedContext = nullptr;
}

NamesContext *NamesContext::current()
{
    return installedContext;
}

void NamesContext::install(NamesContext *context)
{
    installedContext = context;
}
