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
  - The find jumps to the first name that begins with the typed text, so a
    name begins with the word a cook types for the food. Where a cook names
    a food by its kind alone ("cheese", "flour", "rice", "oil"), the food
    that word means in a recipe is written kind first ("Cheese, cheddar",
    COOK_NAMES); foods a cook names by their own word keep it ("Brie",
    "Bread flour", "Olive oil").
  - A word typed alone finds the food it means (WORDS): when another name
    that begins with the word would come first ("Onion powder" before
    "Onions, raw"), that food moves to just before it; every other record
    keeps the order of the TSV. The script refuses to write a table in which
    a word of WORDS finds another food.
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

# Our names for the foods whose TSV name does not begin with the word a cook
# types for them, by SR24 food number. The figures stay the row's.
COOK_NAMES = {
    "01009": "cheese, cheddar",
    "20081": "flour, wheat, all-purpose",
    "01123": "eggs, whole, raw",
    "20044": "rice, white, long-grain, raw",
    "20045": "rice, white, long-grain, cooked",
    "20052": "rice, white, short-grain, raw",
    "04044": "oil, vegetable (soybean)",
    "02030": "pepper, black",
    "08120": "oats, rolled",
    "09003": "apples, with skin",
    "09004": "apples, peeled",
    "18069": "bread, white",
    "19902": "chocolate, dark, 45-59% cacao",
    "19904": "chocolate, dark, 70-85% cacao",
}

# What a cook types into the find, and the food (SR24 number) it must reach:
# the examples of the help pages (cheese; the basics salt, butter, milk,
# flour, oil; milk, minced beef, onion; eggs and egg; wheat flour's and
# sugar's weights) and what a kitchen looks up most.
WORDS = [
    ("cheese", "01009"),
    ("flour", "20081"),
    ("milk", "01077"),
    ("butter", "01001"),
    ("eggs", "01123"),
    ("egg", "01123"),
    ("sugar", "19335"),
    ("rice", "20044"),
    ("potatoes", "11352"),
    ("potato", "11352"),
    ("salt", "02047"),
    ("oil", "04044"),
    ("onion", "11282"),
    ("onions", "11282"),
    ("garlic", "11215"),
    ("beef", "23572"),
    ("chicken", "05006"),
    ("pork", "10187"),
    ("bacon", "10123"),
    ("cream", "01050"),
    ("yogurt", "01116"),
    ("pepper", "02030"),
    ("oats", "08120"),
    ("apples", "09003"),
    ("apple", "09003"),
    ("bread", "18069"),
    ("honey", "19296"),
    ("lemon", "09150"),
    ("orange", "09200"),
    ("water", "14411"),
    ("vanilla", "02050"),
    ("spaghetti", "20120"),
    ("chocolate", "19902"),
    ("dill", "02045"),
    ("tarragon", "02041"),
    ("salmon", "15076"),
    ("tomatoes", "11529"),
    ("carrots", "11124"),
    ("yeast", "18375"),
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
        missing = [c for c in ["usda_ndb_no", "name"] + VALUE_COLUMNS if c not in (reader.fieldnames or [])]
        if missing:
            raise TableError(f"{tsv_path}: columns missing: {', '.join(missing)}")
        records = []
        blanks = []
        for row in reader:
            where = f"{os.path.basename(tsv_path)} line {reader.line_num}"
            number = (row["usda_ndb_no"] or "").strip()
            name = table_name(COOK_NAMES.get(number, row["name"] or ""), where)
            values = []
            for column in VALUE_COLUMNS:
                value, blank = plain_value(row[column] or "", f"{where}, {column}")
                if blank:
                    blanks.append(f"{name}: {column}")
                values.append(value)
            records.append((number, name, values))
    unused = set(COOK_NAMES) - {number for number, _, _ in records}
    if unused:
        raise TableError(f"COOK_NAMES names foods the TSV lacks: {', '.join(sorted(unused))}")
    return records, blanks


def find_key(text):
    """The index window's find key: the first letter in capitals, the rest small."""
    return text[:1].upper() + text[1:].lower()


def found(records, word):
    """The position the index window's find reaches for `word`, or None."""
    key = find_key(word)
    for i, (_, name, _) in enumerate(records):
        if name[: len(key)] == key:
            return i
    return None


def put_words_first(records):
    """Moves the food each word of WORDS means before the names that would
    otherwise catch the word first; refuses when a word still misses it."""
    records = list(records)
    numbers = [number for number, _, _ in records]
    for word, number in WORDS:
        if number not in numbers:
            raise TableError(f"WORDS: {word!r} should find food {number}, which the TSV lacks")
        first = found(records, word)
        at = numbers.index(number)
        if first is not None and first < at:
            records.insert(first, records.pop(at))
            numbers.insert(first, numbers.pop(at))
    for word, number in WORDS:
        first = found(records, word)
        if first is None or records[first][0] != number:
            got = "nothing" if first is None else repr(records[first][1])
            raise TableError(f"the find for {word!r} reaches {got}, not food {number}")
    return records


def check_records(records):
    seen = {}
    value_lines = set()
    for _, name, values in records:
        value_lines.update(values)
    for _, name, _ in records:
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
    for _, name, values in records:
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
        records = put_words_first(records)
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
