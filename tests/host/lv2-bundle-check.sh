#!/bin/sh
# The built LV2 bundle as LV2's own tools read it, with the LV2 vocabularies installed beside it
# so that lilv knows the plug-in classes.
# Usage: lv2-bundle-check.sh LV2INFO LV2LS LV2_VOCABULARY_FOLDER BUNDLE_PARENT_FOLDER PLUGIN_URI MAKER_EMAIL SORDI
set -u
lv2info=$1
lv2ls=$2
export LV2_PATH="$4:$3"
uri=$5
email=$6
sordi=$7

info=$("$lv2info" "$uri") || { echo "lv2info cannot read $uri"; exit 1; }
echo "$info"
failed=0
expect() {
    if ! printf '%s\n' "$info" | grep -Eq "^[[:space:]]*$1[[:space:]]*$"; then
        echo "missing: $1"
        failed=1
    fi
}
"$lv2ls" | grep -qx "$uri" || { echo "lv2ls does not list $uri"; failed=1; }
expect "Name:[[:space:]]+Zorbel"
expect "Class:[[:space:]]+Pitch Shifter Plugin"
expect "Author Email:[[:space:]]+mailto:$email"
expect "Presets:"
# Presets are listed by label, one a line, down to the next empty line; a nameless one is a blank label.
if [ "$(printf '%s\n' "$info" | sed -n '/Presets:/,/^$/p' | wc -l)" -ne 2 ]; then
    echo "presets are listed"
    failed=1
fi
# The optional features our entry points use: the host's log, and data-access for the editor.
log="http://lv2plug.in/ns/ext/log#log"
if ! printf '%s\n' "$info" | sed -n '/Optional Features:/,/Extension Data:/p' | grep -q "[[:space:]]$log\$"; then
    echo "the plug-in's optional features miss $log"
    failed=1
fi
ui=$("$sordi" "$4/Zorbel.lv2/ui.ttl") || { echo "sordi cannot read ui.ttl"; exit 1; }
for feature in "http://lv2plug.in/ns/ext/data-access" "$log"; do
    if ! printf '%s\n' "$ui" | grep -Fqx "<$uri:UI> <http://lv2plug.in/ns/lv2core#optionalFeature> <$feature> ."; then
        echo "the editor's optional features miss $feature"
        failed=1
    fi
done
exit $failed
