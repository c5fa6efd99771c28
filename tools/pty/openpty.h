// openpty and forkpty: one function, a different header on each Unix.
#pragma once

#if defined(__APPLE__) || defined(__OpenBSD__) || defined(__NetBSD__)
#include <util.h>
#elif defined(__FreeBSD__) || defined(__DragonFly__)
#include <libutil.h>
#else
#include <pty.h>  // Linux, and other systems with glibc or musl
#endif
