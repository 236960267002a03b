// SPDX-License-Identifier: GPL-3.0-or-later
// A USB device's node is found from its connection: "bus.address" names it
// outright, a port path ("1-1.2") through sysfs. Firmware is looked for
// where libsigrok looks for it: $SIGROK_FIRMWARE_DIR, the user's data folder
// and the system's, each with sigrok-firmware in it.
#include "open_failure.h"

#include "log.h"

#include <errno.h>
#include <glib.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#define FIRMWARE_FOLDER "sigrok-firmware"
#define FX2LAFW_DRIVER "fx2lafw"
#define FX2LAFW_FIRMWARE_PREFIX "fx2lafw-"
#define FX2LAFW_FIRMWARE_PACKAGE "sigrok-firmware-fx2lafw"
#define RULES "the udev rules of the package libsigrok4 give analyzers to the group plugdev " \
              "and to the user at the seat"

static bool holds_fx2lafw_firmware(const char *folder)
{
    GDir *dir = folder != NULL ? g_dir_open(folder, 0, NULL) : NULL;
    if (dir == NULL)
        return false;
    bool found = false;
    for (const char *name; !found && (name = g_dir_read_name(dir)) != NULL;)
        found = g_str_has_prefix(name, FX2LAFW_FIRMWARE_PREFIX) && g_str_has_suffix(name, ".fw");
    g_dir_close(dir);
    return found;
}

static bool holds_firmware_in(const char *data_folder)
{
    char *folder = g_build_filename(data_folder, FIRMWARE_FOLDER, NULL);
    const bool found = holds_fx2lafw_firmware(folder);
    g_free(folder);
    return found;
}

// True when the driver is fx2lafw and none of its firmware is anywhere
// libsigrok looks.
static bool firmware_missing(const char *driver)
{
    if (strcmp(driver, FX2LAFW_DRIVER) != 0)
        return false;
    if (holds_fx2lafw_firmware(g_getenv("SIGROK_FIRMWARE_DIR"))
        || holds_firmware_in(g_get_user_data_dir()))
        return false;
    for (const char *const *data = g_get_system_data_dirs(); *data != NULL; ++data) {
        if (holds_firmware_in(*data))
            return false;
    }
    return true;
}

void analyzer_say_not_found(struct port_text *why, const char *driver, const char *conn)
{
    port_text_add(why, "no ");
    port_text_add(why, driver);
    port_text_add(why, " device found");
    if (conn[0] != '\0') {
        port_text_add(why, " at ");
        port_text_add_quoted(why, conn, strlen(conn), 64);
    }
    if (firmware_missing(driver)) {
        port_text_add(why, ", and its firmware is missing (install " FX2LAFW_FIRMWARE_PACKAGE ")");
        return;
    }
    port_text_add(why, " (is it plugged in, and may you use it? " RULES ")");
    analyzer_log_add_latest(why);
}

static bool is_connection(const char *id)
{
    return id[0] != '\0' && strspn(id, "0123456789.-") == strlen(id);
}

static bool read_number(const char *path, unsigned *number)
{
    FILE *file = fopen(path, "re");
    if (file == NULL)
        return false;
    const bool read = fscanf(file, "%u", number) == 1;
    fclose(file);
    return read;
}

// The device node of a USB connection, "" when it cannot be told.
static void usb_node(const char *id, char *node, size_t size)
{
    unsigned bus = 0;
    unsigned address = 0;
    char end;
    node[0] = '\0';
    if (!is_connection(id))
        return;
    if (sscanf(id, "%u.%u%c", &bus, &address, &end) != 2) {
        char path[128];
        snprintf(path, sizeof path, "/sys/bus/usb/devices/%s/busnum", id);
        const bool has_bus = read_number(path, &bus);
        snprintf(path, sizeof path, "/sys/bus/usb/devices/%s/devnum", id);
        if (!has_bus || !read_number(path, &address))
            return;
    }
    snprintf(node, size, "/dev/bus/usb/%03u/%03u", bus, address);
}

void analyzer_say_not_opened(struct port_text *why, const struct sr_dev_inst *instance,
                             const char *driver)
{
    const char *id = sr_dev_inst_connid_get(instance);
    char node[64];
    usb_node(id != NULL ? id : "", node, sizeof node);
    if (node[0] != '\0' && access(node, R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM)) {
        port_text_add(why, "no permission on the USB device ");
        port_text_add(why, node);
        port_text_add(why, " (" RULES ": install libsigrok4, join plugdev, plug it in again)");
        return;
    }
    if (firmware_missing(driver)) {
        port_text_add(why, "its firmware is missing (install " FX2LAFW_FIRMWARE_PACKAGE ")");
        return;
    }
    port_text_add(why, "the ");
    port_text_add(why, driver);
    port_text_add(why, " device does not open");
    analyzer_log_add_latest(why);
}
