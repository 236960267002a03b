#!/bin/sh
# SPDX-License-Identifier: MIT
# Init of the test VM: runs each guest test program, prints the tally and
# hands the verdict to QEMU's debug-exit device at port $exit_port. Without
# exit_port on the kernel command line (Bochs, which has no such device) the
# tally on the console is the verdict.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t devtmpfs devtmpfs /dev
exec </dev/console >/dev/console 2>&1
mount -t proc proc /proc
mount -t sysfs sysfs /sys

# An unprivileged opener must meet the port's exclusive use, not its file mode.
chmod 0666 /dev/ttyS1
# The tests map both ports themselves; nothing may fall back to the console.
export PORT_COM1=/dev/no-such-port PORT_COM2=/dev/no-such-port

: >/tmp/results
# Kernel modules the initramfs brings (the USB serial adapter's drivers), each
# after those it depends on; a module that does not load fails the run.
if [ -f /lib/modules/order ]; then
    while read -r module; do
        insmod "/lib/modules/$module.ko" || echo "FAIL insmod $module" | tee -a /tmp/results
    done </lib/modules/order
fi
for test in /tests/*; do
    echo "# ${test##*/}"
    { timeout 60 "$test"; echo "$?" >/tmp/status; } 2>&1 | tee /tmp/output
    cat /tmp/output >>/tmp/results
    status=$(cat /tmp/status)
    if [ "$status" != 0 ] && ! grep -q '^FAIL ' /tmp/output; then
        echo "FAIL ${test##*/}: exited with status $status" | tee -a /tmp/results
    fi
done
passed=$(grep -c '^ok ' /tmp/results)
failed=$(grep -c '^FAIL ' /tmp/results)
echo "$passed passed, $failed failed"
# The last close of the console waits until its UART has sent everything, so
# that the whole log and the tally are out before the machine stops.
exec </dev/null >/dev/null 2>&1

# QEMU exits with status 1 for the value 0 (passed) and 3 for 1 (failed).
if [ -n "${exit_port:-}" ]; then
    verdict='\001'
    [ "$failed" = 0 ] && [ "$passed" -gt 0 ] && verdict='\000'
    printf "$verdict" | dd of=/dev/port bs=1 seek="$exit_port" count=1 conv=notrunc 2>/dev/null
fi
poweroff -f
