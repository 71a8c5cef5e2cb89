#pragma once

// The screens library is built with its symbols hidden, as the model library is
// (platform/modelapi.h): what a screens header declares between KELVORA_SCREENS_API_BEGIN and
// KELVORA_SCREENS_API_END is the library's interface, which the program, the reports plugin and the
// tests use. Whatever a source file keeps to itself stays inside the library.
#define KELVORA_SCREENS_API_BEGIN _Pragma("GCC visibility push(default)")
#define KELVORA_SCREENS_API_END _Pragma("GCC visibility pop")
