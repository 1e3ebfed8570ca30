#!/bin/sh
# The bundle's description against LV2's own schemas: no errors but one. LV2 defines
# lv2:portProperty for ports only, yet JUCE's LV2 hosting names a parameter's values, and takes them
# back from their names, only when the parameter carries lv2:enumeration; jalv and Ardour read
# neither that hint nor the scale points on parameters. So Mode and On, and nothing else, carry it.
# Usage: lv2-schema-check.sh SORD_VALIDATE LV2_VOCABULARY_FOLDER BUNDLE PLUGIN_URI
set -u
validate=$1
vocabularies=$2
bundle=$3
uri=$4

report=$("$validate" "$vocabularies"/*.lv2/*.ttl "$bundle"/*.ttl 2>&1)
printf '%s\n' "$report"

# Each error is a line "error: ..." followed by indented lines naming subject, predicate and object.
printf '%s\n' "$report" | awk -v mode="$uri:mode" -v on="$uri:on" '
    function finish() {
        if (record == "") return
        if (record !~ /^error: /) { record = ""; return }
        errors++
        if (record == "error: Subject not in domain <http://lv2plug.in/ns/lv2core#Port>" \
                      "|" subject "|http://lv2plug.in/ns/lv2core#portProperty|http://lv2plug.in/ns/lv2core#enumeration" \
            && (subject == mode || subject == on) && !(subject in allowed)) {
            allowed[subject] = 1
            notes++
        } else {
            print "not allowed: " record
        }
        record = ""
    }
    /^[ \t]/ {
        sub(/^[ \t]+/, "")
        if (++parts == 1) subject = $0
        record = record "|" $0
        next
    }
    /^Found [0-9]+ errors/ { finish(); found = $2; next }
    { finish(); record = $0; parts = 0; subject = "" }
    END {
        finish()
        if (found == "") { print "sord_validate gave no summary"; exit 1 }
        if (found != errors) { print "sord_validate found " found " errors, " errors " read"; exit 1 }
        if (errors != notes) exit 1
        print "only the enumeration hints on Mode and On: " notes
    }'
