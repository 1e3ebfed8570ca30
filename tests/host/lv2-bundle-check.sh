#!/bin/sh
# The built LV2 bundle as LV2's own tools read it, with the LV2 vocabularies installed beside it
# so that lilv knows the plug-in classes.
# Usage: lv2-bundle-check.sh BUNDLE_PARENT_FOLDER PLUGIN_URI MAKER_EMAIL
set -u
export LV2_PATH="$1:/usr/lib/lv2"
uri=$2
email=$3

info=$(lv2info "$uri") || { echo "lv2info cannot read $uri"; exit 1; }
echo "$info"
failed=0
expect() {
    if ! printf '%s\n' "$info" | grep -Eq "^[[:space:]]*$1[[:space:]]*$"; then
        echo "missing: $1"
        failed=1
    fi
}
lv2ls | grep -qx "$uri" || { echo "lv2ls does not list $uri"; failed=1; }
expect "Name:[[:space:]]+Zorbel"
expect "Class:[[:space:]]+Pitch Shifter Plugin"
expect "Author Email:[[:space:]]+mailto:$email"
expect "Presets:"
# Presets are listed by label, one a line, down to the next empty line; a nameless one is a blank label.
if [ "$(printf '%s\n' "$info" | sed -n '/Presets:/,/^$/p' | wc -l)" -ne 2 ]; then
    echo "presets are listed"
    failed=1
fi
exit $failed
