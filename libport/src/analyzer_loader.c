// SPDX-License-Identifier: MIT
// The module is looked for beside the library's own file, as dladdr names
// it, never by the loader's search path; the library it needs is named in
// the reason when that is what is missing.
#define _GNU_SOURCE // dladdr
#include "analyzer_loader.h"

#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

static const struct port_analyzer_module *loaded;

// The module's path: the folder of the file this function lies in.
static bool module_path(char *path, size_t size)
{
    Dl_info info;
    if (dladdr((const void *)module_path, &info) == 0 || info.dli_fname == NULL)
        return false;
    const char *slash = strrchr(info.dli_fname, '/');
    if (slash == NULL)
        return false;
    const int written = snprintf(path, size, "%.*s/%s", (int)(slash - info.dli_fname),
                                 info.dli_fname, PORT_ANALYZER_MODULE_FILE);
    return written > 0 && (size_t)written < size;
}

// Why the module did not load: the library it links, when that cannot be
// loaded either, else the loader's own words.
static void say_load_failure(const char *error, char *why, size_t why_size)
{
#ifdef TILVANO_LIBSIGROK_SONAME
    void *libsigrok = dlopen(TILVANO_LIBSIGROK_SONAME, RTLD_LAZY | RTLD_LOCAL);
    if (libsigrok == NULL) {
        snprintf(why, why_size,
                 "libsigrok is not installed (" TILVANO_LIBSIGROK_SONAME
                 " is missing: install the package " TILVANO_LIBSIGROK_PACKAGE ")");
        return;
    }
    dlclose(libsigrok);
#endif
    snprintf(why, why_size, "the logic-analyzer module " PORT_ANALYZER_MODULE_FILE
                            " does not load: %s", error != NULL ? error : "no reason given");
}

const struct port_analyzer_module *port_analyzer_module_load(char *why, size_t why_size)
{
    if (loaded != NULL)
        return loaded;
    char path[4096];
    struct stat info;
    if (!module_path(path, sizeof path) || stat(path, &info) != 0) {
        snprintf(why, why_size,
                 "this Tilvano was built without its logic-analyzer module "
                 PORT_ANALYZER_MODULE_FILE " (build it with libsigrok-dev installed)");
        return NULL;
    }
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == NULL) {
        say_load_failure(dlerror(), why, why_size);
        return NULL;
    }
    const struct port_analyzer_module *module = dlsym(handle, PORT_ANALYZER_MODULE_TABLE);
    if (module == NULL || module->version != PORT_ANALYZER_MODULE_VERSION) {
        snprintf(why, why_size,
                 "the logic-analyzer module " PORT_ANALYZER_MODULE_FILE
                 " is not the one this library was built with (reinstall Tilvano)");
        dlclose(handle);
        return NULL;
    }
    loaded = module;
    return loaded;
}
