#!/bin/sh
# Stands in for nm: prints the prepared table named as the binary (the last argument), in nm's
# System V form, the only form it has.
for binary; do :; done
case " $* " in
    *" --format=sysv "*) exec cat "$binary" ;;
esac
echo "fake nm: only --format=sysv" >&2
exit 1
