#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks libveltrac's JSON documents against schema/veltrac.schema.json.

The schema is generated from the type descriptors: each structure is checked
against its own type's members, and a member it does not declare, or of
another JSON type, is a fault.

  validate_documents.py SCHEMA --run DIR COMMAND...
      empties DIR, runs COMMAND with VELTRAC_JSON_DIR=DIR (the test helpers
      save there every document and structure object they produce:
      document-*.json and structure-*.json), then checks every saved file.
  validate_documents.py SCHEMA --self-test
      checks that faulty documents are rejected, each for its fault.

Beyond the schema, a file must be UTF-8, hold no duplicate key and no number
that is not an integer, a document's structure_count must count its
structures, and a structure kept as bytes must have the bytes of its own
header.
"""

import json
import os
import shutil
import subprocess
import sys

try:
    import jsonschema
except ImportError:
    sys.exit("validate_documents: Python's jsonschema is missing (Debian: python3-jsonschema)")


class Fault(Exception):
    pass


def _pairs(pairs):
    seen = set()
    for key, _ in pairs:
        if key in seen:
            raise Fault("duplicate key %r" % key)
        seen.add(key)
    return dict(pairs)


def _no_float(text):
    raise Fault("number %s is not an integer" % text)


def _no_constant(text):
    raise Fault("%s is not JSON" % text)


def parse(data):
    """The JSON value of `data` (bytes), or raises Fault."""
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        raise Fault("not UTF-8: %s" % e.reason)
    try:
        return json.loads(text, object_pairs_hook=_pairs, parse_float=_no_float,
                          parse_constant=_no_constant)
    except json.JSONDecodeError as e:
        raise Fault("not JSON: %s at line %d, column %d" % (e.msg, e.lineno, e.colno))


def _pointer(path):
    return "/" + "/".join(str(p) for p in path)


class Checker:
    def __init__(self, schema):
        cls = jsonschema.Draft202012Validator
        cls.check_schema(schema)
        self.document = cls(schema)
        # The structure alone, with the definitions it refers to.
        self.structure = cls({"$schema": schema["$schema"], "$defs": schema["$defs"],
                              "$ref": "#/$defs/structure"})

    def detail(self, data, structure):
        """The schema's most relevant message about `data`, for people."""
        try:
            value = parse(data)
        except Fault:
            return ""
        validator = self.structure if structure else self.document
        error = jsonschema.exceptions.best_match(validator.iter_errors(value))
        if error is None:
            return ""
        return "%s: %s" % (_pointer(error.absolute_path), error.message[:300])

    def faults(self, data, structure):
        """The faults of one saved file: an empty list when it is sound."""
        try:
            value = parse(data)
        except Fault as e:
            return [str(e)]
        validator = self.structure if structure else self.document
        found = sorted({"schema: %s: %s" % (_pointer(e.absolute_path), e.validator)
                        for e in validator.iter_errors(value)})
        if found:
            return found
        if structure:
            return _structure_faults(value, "")
        if not data.endswith(b"\n"):
            found.append("the document does not end with a newline")
        structures = value["structures"]
        if value["smbios"]["structure_count"] != len(structures):
            found.append("structure_count %d, %d structures"
                         % (value["smbios"]["structure_count"], len(structures)))
        for i, s in enumerate(structures):
            found += _structure_faults(s, "/structures/%d" % i)
        return found


def _structure_faults(s, where):
    if "bytes" not in s or s["type"] == 127 or s["type"] < 47:
        return []
    # The formatted area starts with the structure's own header.
    header = "%02x%02x%02x%02x" % (s["type"], s["length"], s["handle"] & 0xFF, s["handle"] >> 8)
    if len(s["bytes"]) != 2 * s["length"]:
        return ["%s/bytes: %d bytes, length %d" % (where, len(s["bytes"]) // 2, s["length"])]
    if not s["bytes"].startswith(header):
        return ["%s/bytes: header %s, expected %s" % (where, s["bytes"][:8], header)]
    return []


def check_directory(checker, directory):
    names = sorted(n for n in os.listdir(directory) if n.endswith(".json"))
    counts = {"document": 0, "structure": 0}
    bad = 0
    for name in names:
        kind = "structure" if name.startswith("structure-") else "document"
        with open(os.path.join(directory, name), "rb") as f:
            data = f.read()
        faults = checker.faults(data, kind == "structure")
        counts[kind] += 1
        if faults:
            bad += 1
            print("%s: %s" % (os.path.join(directory, name), "; ".join(faults[:5])))
            detail = checker.detail(data, kind == "structure")
            if detail:
                print("  " + detail)
    print("validate_documents: %d documents and %d structure objects, %d invalid"
          % (counts["document"], counts["structure"], bad))
    if not names:
        print("validate_documents: no document was saved in %s" % directory)
        return False
    return bad == 0


# Each case: what it is, the text, whether it is one structure, and the
# faults it must be rejected for (none for a sound one).
def _document(structures, count=None, version='"3.8.0"'):
    body = ",".join(structures)
    n = len(structures) if count is None else count
    return ('{"smbios":{"version":%s,"structure_count":%d,"table_size_bytes":100},'
            '"structures":[%s]}\n' % (version, n, body))


_MEMORY = ('{"handle":4352,"type":17,"name":"Memory Device","length":40,'
           '"physical_memory_array_handle":4096,"memory_error_information_handle":null,'
           '"size_bytes":34359738368,"form_factor":{"code":9,"name":"DIMM"},'
           '"device_set":null,"device_locator":"DIMM_A0","memory_type":{"code":40,"name":null},'
           '"type_detail":["Synchronous","bit 0"],"speed_mts":6400,'
           '"rank":2,"minimum_voltage_mv":1100}')
_GROUP = ('{"handle":3584,"type":14,"name":"Group Associations","length":11,'
          '"group_name":"Cpu Module","items":[{"item_type":{"code":4,'
          '"name":"Processor Information"},"item_handle":1024},'
          '{"item_type":{"code":90,"name":null},"item_handle":1792}]}')
_SUPPLY = ('{"handle":9984,"type":39,"name":"System Power Supply","length":22,'
           '"max_power_capacity_mw":null,"power_supply_characteristics":'
           '{"dmtf_power_supply_type":{"code":4,"name":"Switching"},"present":true}}')
_PROBE = ('{"handle":7168,"type":28,"name":"Temperature Probe","length":22,'
          '"minimum_value_decicelsius":-50,"maximum_value_decicelsius":950}')
_VENDOR = ('{"handle":258,"type":200,"name":"OEM-specific","length":6,'
           '"bytes":"c80602010aff","strings":["Halden",""]}')
_ACER = ('{"handle":170,"type":170,"name":"OEM-specific","length":15,"vendor":"Acer",'
         '"title":"Acer Hotkey Function","bytes":"aa0faa00c108341202000400080005",'
         '"strings":[],"communication_button":2241,"wifi":true,"media_button":2}')

SELF_TEST = [
    ("a sound document", _document([_MEMORY, _GROUP, _SUPPLY, _PROBE, _VENDOR]), False, []),
    ("a sound structure", _MEMORY, True, []),
    ("a document without a version", _document([_VENDOR], version="null"), False, []),
    ("an empty document", _document([]), False, []),
    ("the document's count differs", _document([_VENDOR], count=2), False,
     ["structure_count 2, 1 structures"]),
    ("a version of two parts", _document([], version='"3.8"'), False,
     ["schema: /smbios/version: anyOf"]),
    ("no newline after the document", _document([]).rstrip("\n"), False,
     ["the document does not end with a newline"]),
    ("a member past the summary's",
     _document([]).replace('"table_size_bytes"', '"source":1,"table_size_bytes"'), False,
     ["schema: /smbios: additionalProperties"]),
    ("a handle past 16 bits", _MEMORY.replace("4352", "65536"), True,
     ["schema: /handle: maximum"]),
    ("a length below the header", _MEMORY.replace('"length":40', '"length":3'), True,
     ["schema: /length: minimum"]),
    ("no name", _MEMORY.replace('"name":"Memory Device",', ""), True,
     ["schema: /: required"]),
    ("the name of another type", _MEMORY.replace("Memory Device", "Memory Array"), True,
     ["schema: /name: const"]),
    ("a number with a fraction", _MEMORY.replace("34359738368", "3.5"), True,
     ["number 3.5 is not an integer"]),
    ("a whole number written as a fraction", _MEMORY.replace(":2,", ":2.0,"), True,
     ["number 2.0 is not an integer"]),
    ("a key twice", _MEMORY.replace('"rank":2', '"rank":2,"rank":3'), True,
     ["duplicate key 'rank'"]),
    ("an undeclared member", _MEMORY.replace('"rank":2', '"rank":2,"ranks":2'), True,
     ["schema: /: additionalProperties"]),
    ("a member of another type", _MEMORY.replace('"rank":2', '"rank":2,"group_name":"x"'),
     True, ["schema: /: additionalProperties"]),
    ("a key in upper case", _MEMORY.replace("size_bytes", "SizeBytes"), True,
     ["schema: /: additionalProperties"]),
    ("a member of the wrong type", _MEMORY.replace("34359738368", '"32 GB"'), True,
     ["schema: /size_bytes: anyOf"]),
    ("a text where a string number's string is", _MEMORY.replace('"DIMM_A0"', "7"), True,
     ["schema: /device_locator: anyOf"]),
    ("a negative size", _MEMORY.replace("34359738368", "-1"), True,
     ["schema: /size_bytes: anyOf"]),
    ("a handle that is null where it is never null",
     _MEMORY.replace('"physical_memory_array_handle":4096', '"physical_memory_array_handle":"x"'),
     True, ["schema: /physical_memory_array_handle: anyOf"]),
    ("an enumeration with another member",
     _MEMORY.replace('"name":"DIMM"}', '"name":"DIMM","text":"x"}'), True,
     ["schema: /form_factor: additionalProperties"]),
    ("an enumeration without its name", _MEMORY.replace(',"name":"DIMM"', ""), True,
     ["schema: /form_factor: required"]),
    ("an enumeration whose code is text", _MEMORY.replace('"code":9', '"code":"9"'), True,
     ["schema: /form_factor/code: type", "schema: /form_factor: anyOf"]),
    ("an enumeration with the name of another code",
     _MEMORY.replace('"code":9,"name":"DIMM"', '"code":9,"name":"SODIMM"'), True,
     ["schema: /form_factor: anyOf"]),
    ("an enumeration with a name no version gives",
     _MEMORY.replace('"code":9,"name":"DIMM"', '"code":9,"name":"Dimm"'), True,
     ["schema: /form_factor: anyOf"]),
    ("a named code without its name",
     _MEMORY.replace('"code":9,"name":"DIMM"', '"code":9,"name":null'), True,
     ["schema: /form_factor: anyOf"]),
    ("a code no version names, with a name",
     _MEMORY.replace('"code":40,"name":null', '"code":40,"name":"DDR6"'), True,
     ["schema: /memory_type: anyOf"]),
    ("a flag no version names", _MEMORY.replace('"Synchronous"', '"Synchronised"'), True,
     ["schema: /type_detail/0: anyOf"]),
    ("a flag twice", _MEMORY.replace('"bit 0"', '"Synchronous"'), True,
     ["schema: /type_detail: uniqueItems"]),
    ("an unnamed bit past 63", _MEMORY.replace('"bit 0"', '"bit 64"'), True,
     ["schema: /type_detail/1: anyOf"]),
    ("an enumeration inside a list without its name",
     _GROUP.replace('"code":90,"name":null', '"code":90'), True,
     ["schema: /items/1/item_type: required"]),
    ("an undeclared member of a list's entry",
     _GROUP.replace('"item_handle":1024', '"item_handle":1024,"item":1'), True,
     ["schema: /items/0: additionalProperties"]),
    ("an undeclared member of a group",
     _SUPPLY.replace('"present":true', '"present":true,"absent":false'), True,
     ["schema: /power_supply_characteristics: additionalProperties"]),
    ("a boolean as a number", _SUPPLY.replace('"present":true', '"present":1'), True,
     ["schema: /power_supply_characteristics/present: type"]),
    ("a negative temperature", _PROBE, True, []),
    ("a value past a signed 64-bit integer",
     _PROBE.replace("-50", "-9223372036854775809"), True,
     ["schema: /minimum_value_decicelsius: anyOf"]),
    ("a value that is not JSON", _MEMORY.replace(":2,", ":NaN,"), True,
     ["NaN is not JSON"]),
    ("a vendor structure without strings", _VENDOR.replace(',"strings":["Halden",""]', ""),
     True, ["schema: /: required"]),
    ("a vendor structure without bytes",
     _VENDOR.replace('"bytes":"c80602010aff",', ""), True, ["schema: /: required"]),
    ("a vendor structure with a decoded member",
     _VENDOR.replace('"strings"', '"size_bytes":1,"strings"'), True,
     ["schema: /: additionalProperties"]),
    ("a decoded vendor structure", _ACER, True, []),
    ("a decoded vendor structure with an undeclared member",
     _ACER.replace('"wifi":true', '"wifi":true,"wlan":true'), True, ["schema: /: anyOf"]),
    ("a decoded vendor structure with a member of the wrong type",
     _ACER.replace('"wifi":true', '"wifi":1'), True, ["schema: /: anyOf"]),
    ("a vendor structure of another vendor's type",
     _ACER.replace('"vendor":"Acer"', '"vendor":"Dell"'), True, ["schema: /: anyOf"]),
    ("a vendor structure under another title",
     _ACER.replace("Acer Hotkey Function", "Acer Hotkeys"), True, ["schema: /: anyOf"]),
    ("vendor bytes in upper case", _VENDOR.replace("0aff", "0AFF"), True,
     ["schema: /bytes: pattern"]),
    ("vendor bytes of an odd count", _VENDOR.replace("0aff", "0af"), True,
     ["schema: /bytes: pattern"]),
    ("vendor strings that are not text", _VENDOR.replace('"Halden"', "7"), True,
     ["schema: /strings/0: type"]),
    ("a vendor structure under another name", _VENDOR.replace("OEM-specific", "Vendor"),
     True, ["schema: /name: const"]),
    ("vendor bytes shorter than the length", _VENDOR.replace("0aff", ""), True,
     ["/bytes: 4 bytes, length 6"]),
    ("vendor bytes of another header", _VENDOR.replace("c806", "c906"), True,
     ["/bytes: header c9060201, expected c8060201"]),
    ("an inactive structure kept as bytes",
     '{"handle":5,"type":126,"name":"Inactive","length":4,"bytes":"7e040500","strings":[]}',
     True, []),
    ("an undefined type without bytes",
     '{"handle":5,"type":90,"name":"Unknown","length":4,"strings":[]}', True,
     ["schema: /: required"]),
    ("bytes that are not UTF-8", _MEMORY.replace("DIMM_A0", "DIMM_\xe90"), True,
     ["not UTF-8: invalid continuation byte"]),
    ("a document where a structure is expected", _document([]), True,
     ["schema: /: required"]),
]


def self_test(checker):
    failed = 0
    for what, text, structure, expected in SELF_TEST:
        data = text.encode("latin-1") if "\xe9" in text else text.encode("utf-8")
        got = checker.faults(data, structure)
        if got != expected:
            failed += 1
            print("%s: expected %s, got %s" % (what, expected, got))
    print("validate_documents: %d passed, %d failed" % (len(SELF_TEST) - failed, failed))
    return failed == 0


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    with open(argv[1], "rb") as f:
        checker = Checker(json.loads(f.read()))
    if argv[2] == "--self-test":
        return 0 if self_test(checker) else 1
    if argv[2] != "--run" or len(argv) < 5:
        sys.exit(__doc__)
    directory = argv[3]
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    env = dict(os.environ, VELTRAC_JSON_DIR=directory)
    run = subprocess.run(argv[4:], env=env, stdout=subprocess.DEVNULL)
    if run.returncode != 0:
        print("validate_documents: %s exited with %d" % (argv[4], run.returncode))
        return 1
    return 0 if check_directory(checker, directory) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
