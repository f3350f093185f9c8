#!/bin/sh
# Inside the virtual machine, run by kernel_udev_guest: installs the repository's udev rules
# with udev/install-rules, then has udev evaluate them (udevadm test, which needs no running
# daemon) for each hidraw node given as <sysfs path>=<product ID>. The Wii Remote's products
# (0306, 0330) must get the uaccess tag, group input and mode 0660; any other product neither.
set -u
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
"$top/udev/install-rules" || { echo "FAILED: udev/install-rules"; exit 1; }
input_gid=$(awk -F: '$1 == "input" { print $3 }' /etc/group)
[ -n "$input_gid" ] || { echo "FAILED: no input group in /etc/group"; exit 1; }
failed=0
for device in "$@"; do
  path=${device%=*}
  product=${device#*=}
  parent=$(basename "$(dirname "$(dirname "$(readlink -f "$path")")")")
  output=$(udevadm test --action=add "$path" 2>&1)
  tagged=no
  echo "$output" | grep -q '^TAGS=.*:uaccess:' && tagged=yes
  node=/dev/$(basename "$path")
  grouped=no
  echo "$output" | grep -q "Setting permissions $node, uid=0, gid=$input_gid, mode=0660" && grouped=yes
  case $product in
    0306|0330) expected=yes ;;
    *) expected=no ;;
  esac
  echo "$path ($parent): uaccess tag $tagged, group input mode 0660 $grouped (expected $expected)"
  if [ "$tagged" != "$expected" ] || [ "$grouped" != "$expected" ]; then
    echo "$output" | tail -n 40
    failed=1
  fi
done
exit $failed
