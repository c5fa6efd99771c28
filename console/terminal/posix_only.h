// Included last by the terminal's system files, which use plain POSIX.1-2008 calls only:
// a Linux or GNU call used by mistake is then an error here, on Linux, not first on a
// student's Mac. (Dropping _GNU_SOURCE instead is not possible: libstdc++ needs it.)
#pragma once

#pragma GCC poison ppoll pipe2 dup3 accept4 prctl timerfd_create timerfd_settime eventfd
#pragma GCC poison signalfd epoll_create epoll_create1 epoll_wait epoll_ctl memfd_create
#pragma GCC poison getrandom sched_getcpu get_nprocs sysinfo
