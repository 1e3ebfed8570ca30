#!/bin/sh
# The other maker's bundle as LV2's own tools read it: listed, described and valid against LV2's
# schemas, with nothing said on the way.
# Usage: check-bundle.sh LV2INFO LV2LS SORD_VALIDATE LV2_VOCABULARY_FOLDER BUNDLE PLUGIN_URI
set -u
lv2info=$1
lv2ls=$2
validate=$3
vocabularies=$4
bundle=$5
uri=$6
export LV2_PATH="$(dirname "$bundle"):$vocabularies"
failed=0

listed=$("$lv2ls" 2>&1)
printf '%s\n' "$listed" | grep -qx "$uri" || { echo "lv2ls does not list $uri:"; echo "$listed"; failed=1; }
if info=$("$lv2info" "$uri" 2>&1); then
    echo "$info"
    if printf '%s\n' "$info" | grep -Eqi '^(lilv|error|warning)'; then
        echo "lilv reported a problem reading $uri"
        failed=1
    fi
else
    echo "lv2info cannot read $uri:"
    echo "$info"
    failed=1
fi
report=$("$validate" "$vocabularies"/*.lv2/*.ttl "$bundle"/*.ttl 2>&1)
printf '%s\n' "$report" | grep -q '^Found 0 errors' || { echo "$report"; failed=1; }
exit $failed
