/*
 * Sets the process-wide default thread attributes once, in a static initialiser that concurrent
 * first callers wait for; later calls do nothing.
 */
#include "engine/worker_threads.h"

#include <pthread.h>

void UseThreadStackSize() {
  static const bool done = [] {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    const bool set =
        pthread_attr_setstacksize(&attributes, ThreadStackBytes) == 0 && pthread_setattr_default_np(&attributes) == 0;
    pthread_attr_destroy(&attributes);
    return set;
  }();
  (void)done;
}
