// SPDX-License-Identifier: GPL-3.0-or-later
// The log callback is libsigrok's one for the process; only the reader
// thread of the one open analyzer calls into libsigrok, but libsigrok may
// log from threads of its own, so the kept message is guarded.
#include "log.h"

#include <libsigrok/libsigrok.h>

#include <pthread.h>
#include <stdio.h>
#include <string.h>

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static char latest[256];

static int keep(void *data, int level, const char *format, va_list arguments)
{
    (void)data;
    if (level > SR_LOG_WARN)
        return SR_OK;
    pthread_mutex_lock(&lock);
    vsnprintf(latest, sizeof latest, format, arguments);
    pthread_mutex_unlock(&lock);
    return SR_OK;
}

void analyzer_log_take(void)
{
    pthread_mutex_lock(&lock);
    latest[0] = '\0';
    pthread_mutex_unlock(&lock);
    sr_log_loglevel_set(SR_LOG_WARN);
    sr_log_callback_set(keep, NULL);
}

void analyzer_log_add_latest(struct port_text *text)
{
    pthread_mutex_lock(&lock);
    if (latest[0] != '\0') {
        port_text_add(text, " (libsigrok: ");
        port_text_add_escaped(text, latest, strlen(latest), sizeof latest);
        port_text_add(text, ")");
    }
    pthread_mutex_unlock(&lock);
}
