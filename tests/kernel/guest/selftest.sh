#!/bin/sh
# Runs inside the virtual machine: checks what the kernel tests rely on and ends with
# status 3, which the host side expects to see passed back.
token=$1
fail() { echo "selftest: $*"; exit 1; }
[ "${HERD_IN_VM:-}" = 1 ] || fail "not inside the virtual machine"
[ -f "$0" ] || fail "the host's files are not visible"
for node in /dev/uhid /dev/uinput; do
  [ -c "$node" ] || fail "$node is missing"
done
# Writes land in the guest's own layer, never on the host.
echo "$token" >"/tmp/herd-vm-$token" || fail "the guest's root is not writable"
grep -q "^$token\$" "/tmp/herd-vm-$token" || fail "a file written in the guest reads back wrong"
echo "selftest $token ok"
exit 3
