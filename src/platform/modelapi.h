#pragma once

// The model library is built with its symbols hidden: what a model header declares between
// KELVORA_MODEL_API_BEGIN and KELVORA_MODEL_API_END is the library's interface, which the screens,
// the reports plugin, the tools and the tests use. Whatever a source file keeps to itself stays
// inside the library.
#define KELVORA_MODEL_API_BEGIN _Pragma("GCC visibility push(default)")
#define KELVORA_MODEL_API_END _Pragma("GCC visibility pop")
