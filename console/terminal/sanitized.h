// CONSOLE_SANITIZED: defined when this file is built with the address or the
// undefined-behaviour sanitizer (GCC says so with its own macros, clang through
// __has_feature).
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define CONSOLE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define CONSOLE_SANITIZED 1
#endif
