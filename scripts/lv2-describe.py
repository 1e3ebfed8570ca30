#!/usr/bin/env python3
"""Mends the LV2 description that JUCE writes into a built bundle, in place.

JUCE's generator gives discrete parameters a float range and a toggle hint that LV2 allows only on
ports, gives an enumeration's scale points normalised values although its range is the real one,
leaves a stray tab after a discrete parameter's maximum, writes the maker's e-mail as a relative
IRI, a preset per program even when it has no name, a plain plug-in class that is no doap:Project
though it has a maintainer and releases, the product's minor version as it stands, and in the UI's
description a feature as extension data and extension data as a feature. It also declares the
optional features our own entry points around JUCE's use: the host's log, and the editor's
data-access. Every rewrite expects the text that JUCE writes and fails loudly otherwise, so a JUCE
that writes something new is noticed.
"""

import argparse
import pathlib
import re
import sys

ENUMERATION = "\tlv2:portProperty lv2:enumeration ;\n"
TOGGLE = "\tlv2:portProperty lv2:enumeration , lv2:toggled ;\n"
FLOAT_RANGE = "\trdfs:range atom:Float ;\n"
LOG = "<http://lv2plug.in/ns/ext/log#log>"
DATA_ACCESS = "<http://lv2plug.in/ns/ext/data-access>"


class DescriptionError(Exception):
    pass


def number(block, predicate):
    match = re.search(r"\t" + re.escape(predicate) + r" ([-+0-9.eE]+)", block)
    if match is None:
        raise DescriptionError(f"no {predicate} in:\n{block}")
    return float(match.group(1))


def literal(value):
    return str(int(value)) if float(value).is_integer() else repr(value)


def as_enumeration(block, marking, value_range):
    # Values of `value_range` labelled by scale points; each point carries the value the parameter
    # takes. The enumeration hint stays although LV2 defines it for ports only: JUCE's LV2 hosting
    # names a parameter's values, and reads them back from their names, only when it is there.
    minimum, maximum = number(block, "lv2:minimum"), number(block, "lv2:maximum")
    block = block.replace(FLOAT_RANGE, f"\trdfs:range {value_range} ;\n", 1)
    block = replace_once(block.replace(marking, ENUMERATION, 1), "\t ;\n", " ;\n",
                         "tab after a discrete parameter's maximum")
    values = re.findall(r"\trdf:value [-+0-9.eE]+ ;", block)
    if len(values) < 2:
        raise DescriptionError(f"an enumeration without scale points:\n{block}")
    step = (maximum - minimum) / (len(values) - 1)
    points = iter(range(len(values)))
    return re.sub(r"\trdf:value [-+0-9.eE]+ ;",
                  lambda _: f"\trdf:value {literal(minimum + next(points) * step)} ;", block)


def mend_parameters(text):
    blocks = text.split("\n\n")
    for index, block in enumerate(blocks):
        if "\ta lv2:Parameter ;\n" not in block:
            continue
        if FLOAT_RANGE not in block:
            raise DescriptionError(f"a parameter without JUCE's float range:\n{block}")
        if TOGGLE in block:
            # A Boolean range is what makes the property an on/off switch in every host; the toggle
            # hint, for ports only, is left out.
            blocks[index] = as_enumeration(block, TOGGLE, "atom:Bool")
        elif ENUMERATION in block:
            blocks[index] = as_enumeration(block, ENUMERATION, "atom:Int")
    return "\n\n".join(blocks)


def replace_once(text, old, new, what):
    if text.count(old) != 1:
        raise DescriptionError(f"expected JUCE's {what} once: {old!r}")
    return text.replace(old, new)


def mend_plugin(text, uri, plugin_class, version, email):
    major, minor, micro = (int(part) for part in version.split("."))
    del major  # a new major version is a new URI in LV2
    start = text.find(f"<{uri}>\n")
    if start < 0:
        raise DescriptionError(f"no description of <{uri}>")
    head, body = text[:start], text[start:]
    body = replace_once(body, "\ta lv2:Plugin ;\n", f"\ta lv2:Plugin , lv2:{plugin_class} , doap:Project ;\n", "plug-in class")
    # Instances say in the host's log when they could not wait for the message thread.
    body = replace_once(body, "\tlv2:optionalFeature\n\t\tlv2:hardRTCapable ;\n",
                        f"\tlv2:optionalFeature\n\t\tlv2:hardRTCapable ,\n\t\t{LOG} ;\n", "optional features")
    # An even minor version marks a release in LV2; doubling keeps the order of releases.
    body = re.sub(r"\tlv2:minorVersion \d+ ;\n", f"\tlv2:minorVersion {2 * minor} ;\n", body, count=1)
    body = re.sub(r"\tlv2:microVersion \d+ ;\n", f"\tlv2:microVersion {micro} ;\n", body, count=1)
    mailbox = re.search(r"\t\tfoaf:mbox <[^>]*> ;\n", body)
    if mailbox is None:
        raise DescriptionError("no maintainer mailbox")
    body = body.replace(mailbox.group(0), f"\t\tfoaf:mbox <mailto:{email}> ;\n" if email else "", 1)
    return head + body


def mend_ui(text):
    # The UI answers both through its extension data, but only the options interface is extension
    # data and only the resize hint is a feature. An editor reaches its instance's own copy of the
    # library through data-access, and says in the host's log why it was refused.
    extension_data, features, rest = text.partition("\tlv2:requiredFeature\n")
    extension_data = replace_once(extension_data, "\t\tui:noUserResize ,\n", "", "UI extension data")
    rest = replace_once(rest, "\t\topts:interface ,\n\t\topts:options ;\n",
                        f"\t\topts:options ,\n\t\t{DATA_ACCESS} ,\n\t\t{LOG} ;\n", "UI optional features")
    return extension_data + features + rest


def drop_presets(text):
    # JUCE's presets select a program; ours has no name and changes nothing, so hosts get none.
    blocks = text.split("\n\n")
    return "\n\n".join(block for block in blocks if "\ta pset:Preset ;\n" not in block)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("bundle", type=pathlib.Path)
    parser.add_argument("--uri", required=True)
    parser.add_argument("--class", dest="plugin_class", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--email", default="")
    args = parser.parse_args()

    dsp = args.bundle / "dsp.ttl"
    manifest = args.bundle / "manifest.ttl"
    ui = args.bundle / "ui.ttl"
    try:
        text = mend_parameters(dsp.read_text(encoding="utf-8"))
        dsp.write_text(mend_plugin(text, args.uri, args.plugin_class, args.version, args.email),
                       encoding="utf-8")
        manifest.write_text(drop_presets(manifest.read_text(encoding="utf-8")), encoding="utf-8")
        if ui.exists():
            ui.write_text(mend_ui(ui.read_text(encoding="utf-8")), encoding="utf-8")
    except (DescriptionError, OSError, ValueError) as error:
        print(f"lv2-describe: {args.bundle}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
