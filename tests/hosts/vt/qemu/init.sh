#!/bin/busybox sh
# The test machine's first process: mounts what the console host needs, then runs the commands
# the test sends on the serial line, one a line, each answered by "@@ <status>" after its output.
/bin/busybox --install -s /bin
mount -t devtmpfs dev /dev
mount -t proc proc /proc
mount -t sysfs sys /sys
mkdir -p /tmp
stty -F /dev/ttyS0 -echo -onlcr 2>/dev/null
export LD_LIBRARY_PATH=/lib:/lib64 HOME=/ PATH=/bin
echo "@@ ready" >/dev/ttyS0
while read -r line; do
  eval "$line" </dev/null
  echo "@@ $?"
done </dev/ttyS0 >/dev/ttyS0 2>&1
poweroff -f
