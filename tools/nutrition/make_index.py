#!/usr/bin/env python3
"""Writes the shipped nutrition table assets/index.txt from foods.tsv.

foods.tsv is the project's selection of USDA SR24 foods (public domain), one
food per row with its values per 100 g; it lies beside the repository in
../shared/samples/nutrition/ (its SOURCES.md tells how each column was taken
from SR24). Every figure of index.txt comes from that file through this
script and nothing else, so a value can always be traced back to its row.

To rerun it, from the repository root (python3 of Debian 12 is enough, the
script uses the standard library only):

    python3 tools/nutrition/make_index.py            # rewrites assets/index.txt
    python3 tools/nutrition/make_index.py --check    # exit 1 when it is stale

and commit assets/index.txt. --tsv and --out name other files. The build never
overwrites a file already in build/bin, so delete build/bin/index.txt (or copy
the new one over it) to try a regenerated table in a built program.

What the table holds, record by record and in the order of the TSV:
  the name, then energy kJ, energy kcal, water g, protein g, fat g,
  carbohydrates g, calcium mg, iron mg, vitamin A mg, vitamin C mg,
one value per line, Windows-1252, every line ending in CR LF.

Choices made here:
  - Names are the TSV's names with the first letter in capitals and the rest
    as they are (small letters): the index window's find turns the typed text
    into exactly that form, so every name is found by any start of it.
  - Values are written as plain decimals with a full stop, without trailing
    zeros ("4.80" is written "4.8", "100.0" is "100").
  - SR24 reports no vitamin A or C for a few foods (an empty cell, see
    SOURCES.md). The table has no way to say "unknown", and the program counts
    a value that is not a number as 0 anyway, so such a value is written "0".
The script refuses to write a table the program could misread: a name that is
empty, repeated (also in other capitals), equal to a value line or not
Windows-1252, or a value that is not a plain non-negative decimal.
"""

import argparse
import csv
import decimal
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
DEFAULT_TSV = os.path.join(REPO, os.pardir, "shared", "samples", "nutrition", "foods.tsv")
DEFAULT_OUT = os.path.join(REPO, "assets", "index.txt")

# The TSV columns in the order of the ten value lines of a record.
VALUE_COLUMNS = [
    "energy_kj",
    "energy_kcal",
    "water_g",
    "protein_g",
    "fat_g",
    "carbohydrate_g",
    "calcium_mg",
    "iron_mg",
    "vitamin_a_mg_rae",
    "vitamin_c_mg",
]

PLAIN_DECIMAL = re.compile(r"[0-9]+(\.[0-9]+)?")


class TableError(Exception):
    pass


def plain_value(text, where):
    text = text.strip()
    if text == "":
        return "0", True
    if not PLAIN_DECIMAL.fullmatch(text):
        raise TableError(f"{where}: {text!r} is not a plain decimal")
    value = decimal.Decimal(text)
    if value == value.to_integral_value():
        return str(int(value)), False
    digits = format(value, "f").rstrip("0")
    return digits, False


def table_name(text, where):
    text = text.strip()
    if text == "":
        raise TableError(f"{where}: the name is empty")
    if any(c in text for c in "\r\n\t"):
        raise TableError(f"{where}: the name holds a line break or tab")
    name = text[0].upper() + text[1:]
    try:
        name.encode("cp1252")
    except UnicodeEncodeError:
        raise TableError(f"{where}: {name!r} has characters Windows-1252 cannot hold") from None
    return name


def build_records(tsv_path):
    with open(tsv_path, encoding="utf-8", newline="") as f:
        reader = csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE)
        missing = [c for c in ["name"] + VALUE_COLUMNS if c not in (reader.fieldnames or [])]
        if missing:
            raise TableError(f"{tsv_path}: columns missing: {', '.join(missing)}")
        records = []
        blanks = []
        for row in reader:
            where = f"{os.path.basename(tsv_path)} line {reader.line_num}"
            name = table_name(row["name"] or "", where)
            values = []
            for column in VALUE_COLUMNS:
                value, blank = plain_value(row[column] or "", f"{where}, {column}")
                if blank:
                    blanks.append(f"{name}: {column}")
                values.append(value)
            records.append((name, values))
    return records, blanks


def check_records(records):
    seen = {}
    value_lines = set()
    for name, values in records:
        value_lines.update(values)
    for name, _ in records:
        folded = name.casefold()
        if folded in seen:
            raise TableError(f"the name {name!r} repeats {seen[folded]!r}")
        seen[folded] = name
        if name in value_lines:
            raise TableError(f"the name {name!r} equals a value line")
    if not records:
        raise TableError("the TSV holds no food")


def table_bytes(records):
    lines = []
    for name, values in records:
        lines.append(name)
        lines.extend(values)
    return b"".join(line.encode("cp1252") + b"\r\n" for line in lines)


def write_atomic(path, data):
    folder = os.path.dirname(os.path.abspath(path))
    fd, scratch = tempfile.mkstemp(dir=folder, prefix=".index-", suffix=".tmp")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.replace(scratch, path)
    except BaseException:
        os.unlink(scratch)
        raise


def main(argv):
    parser = argparse.ArgumentParser(description="Write the nutrition table index.txt from foods.tsv.")
    parser.add_argument("--tsv", default=DEFAULT_TSV, help="the food selection (default: %(default)s)")
    parser.add_argument("--out", default=DEFAULT_OUT, help="the table to write (default: %(default)s)")
    parser.add_argument("--check", action="store_true", help="write nothing; exit 1 when --out differs")
    args = parser.parse_args(argv)

    try:
        records, blanks = build_records(args.tsv)
        check_records(records)
    except (OSError, TableError) as e:
        print(f"make_index: {e}", file=sys.stderr)
        return 2
    data = table_bytes(records)

    if args.check:
        try:
            with open(args.out, "rb") as f:
                current = f.read()
        except OSError as e:
            print(f"make_index: {e}", file=sys.stderr)
            return 1
        if current != data:
            print(f"make_index: {args.out} is not what {args.tsv} gives; rerun the script", file=sys.stderr)
            return 1
        return 0

    write_atomic(args.out, data)
    print(f"{len(records)} foods written to {args.out}")
    if blanks:
        print(f"{len(blanks)} values SR24 does not report written as 0:")
        for b in blanks:
            print(f"  {b}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
