#!/usr/bin/env python3
"""Writes the shipped food measures assets/measures.txt from foods.tsv and SR24.

The nutrition table index.txt gives values per 100 g; a recipe gives "2 dl
milk" or "3 eggs". This table says what a millilitre and what one piece of
each food of index.txt weighs, so that such lines can be counted. The
figures are USDA SR24's household measures (public domain), taken from the
same copy of SR24 that foods.tsv was taken from (see SOURCES.md beside
foods.tsv): the jar usda_sr24.jar of the Debian package cronometer, a zip of
one XML file per food, usda_sr24/<NDB_No>.xml, whose elements
<measure amount="1.0" name="cup" grams="227.0"/> are read here. Nothing of
that package but the data is used.

To rerun it, from the repository root (python3 of Debian 12, standard
library only):

    apt-get download cronometer && dpkg-deb -x cronometer_*.deb pkg
    python3 tools/nutrition/make_measures.py --sr pkg/usr/share/cronometer/usda_sr24.jar
    python3 tools/nutrition/make_measures.py --sr ... --check   # exit 1 when stale

and commit assets/measures.txt. --sr also takes a folder holding the
unpacked XML files (the folder usda_sr24 itself or the one above it); --tsv
and --out name other files.

The format (ours), which the program's reader describes too:
  Windows-1252, every line ending in CR LF; a line starting with "#" is a
  comment. One food a line: the name exactly as index.txt writes it, a TAB,
  its weight per millilitre in grams, a TAB, the weight of one piece in
  grams, a TAB, what that piece is: "medium", "large" (a size of the whole
  food), "whole" (the whole food, of no size named), or "clove", "stick",
  "piece", "slice". A field is empty where SR24 gives no such measure.
  Figures are plain decimals with a full stop.

Choices made here:
  - Every food of foods.tsv has its line, in the order of index.txt, also
    when both fields are empty: the table says "not known" rather than
    leaving a reader to wonder whether the food was forgotten.
  - Weight per millilitre: from a measure of a cup (236.588 ml), else a
    tablespoon (14.7868 ml), a teaspoon (4.92892 ml) or a fluid ounce
    (29.5735 ml), in that order. The plain measure ("cup") is taken before a
    described one ("cup, chopped", "cup (4.86 large eggs)"); among described
    ones the first SR24 lists, a whipped one last. Written with four
    decimals.
  - Weight of a piece: from a measure of one (amount 1; SR24's "0.5 breast"
    is half of what a recipe's "breast" means, so halves are not used):
      1. "medium" (also "medium whole", "Potato medium": a size with the
         food's own noun or "whole");
      2. a measure that is the food's own noun ("cucumber", "leek", "olive",
         "egg" of a duck egg), or a fruit, or a whole one;
      3. "large" (the same way as "medium");
      4. a measure whose first word is "clove", "stick", "piece" or "slice"
         (garlic's clove, butter's stick, a slice of bread or bacon).
    A recipe counts "3 eggs" by it whatever the piece is, and "2 cloves
    garlic", "2 slices bread" or "1 lg egg" only where the piece is that
    measure: a slice of lemon is not a lemon. Eggs are the one exception
    to the order (PIECE_MEASURES): a recipe's egg is a large egg.
The script refuses a figure that is not a positive number, and a food of
foods.tsv that SR24 lacks.
"""

import argparse
import decimal
import os
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_index  # noqa: E402  (the names and the order of index.txt)

DEFAULT_OUT = os.path.join(make_index.REPO, "assets", "measures.txt")

# Millilitres of the volume measures SR24 uses, in the order they are preferred.
VOLUMES = [
    (("cup",), decimal.Decimal("236.588")),
    (("tbsp", "tablespoon"), decimal.Decimal("14.7868")),
    (("tsp", "teaspoon"), decimal.Decimal("4.92892")),
    (("fl oz",), decimal.Decimal("29.5735")),
]

SIZES_FIRST = ["medium"]
SIZES_LATER = ["large"]
PIECE_WORDS = ["clove", "stick", "piece", "slice"]
WHOLE_WORDS = {"whole", "fruit"}

# The measure that is a piece of a food, by SR24 food number, where the rule
# above would pick another: recipes mean large eggs.
PIECE_MEASURES = {
    "01123": "large",
}

HEADER = (
    "# Weights of the foods of index.txt, from USDA SR24 household measures (public domain).\r\n"
    "# One food a line: name<TAB>grams per millilitre<TAB>grams per piece<TAB>what the piece is;\r\n"
    "# an empty field is not known.\r\n"
    "# Written by tools/nutrition/make_measures.py; do not edit by hand.\r\n"
)


class MeasureError(Exception):
    pass


class Measure:
    def __init__(self, amount, name, grams):
        self.amount = amount
        self.name = name
        self.grams = grams
        # The measure itself: its name up to a comma or parenthesis, small letters.
        self.label = re.split(r"[,(]", name, maxsplit=1)[0].strip().lower()
        self.words = self.label.split()


def sr_reader(path):
    """A function giving the XML bytes of one food by its number, or None."""
    if os.path.isdir(path):
        folder = path
        if os.path.isdir(os.path.join(path, "usda_sr24")):
            folder = os.path.join(path, "usda_sr24")

        def read(number):
            try:
                with open(os.path.join(folder, number + ".xml"), "rb") as f:
                    return f.read()
            except FileNotFoundError:
                return None

        return read
    archive = zipfile.ZipFile(path)
    names = set(archive.namelist())

    def read(number):
        name = f"usda_sr24/{number}.xml"
        return archive.read(name) if name in names else None

    return read


def positive(text, where):
    try:
        value = decimal.Decimal(text)
    except decimal.InvalidOperation:
        raise MeasureError(f"{where}: {text!r} is not a number") from None
    if not value.is_finite() or value <= 0:
        raise MeasureError(f"{where}: {text!r} is not a positive number")
    return value


def measures_of(xml, number):
    root = ET.fromstring(xml)
    out = []
    for m in root.findall("measure"):
        where = f"food {number}, measure {m.get('name')!r}"
        out.append(Measure(positive(m.get("amount", ""), where), m.get("name", ""), positive(m.get("grams", ""), where)))
    return out


def nouns(table_name):
    """The food's own noun in its forms: the last word before the first comma,
    singular and plural ("Onions, raw" gives onions and onion)."""
    head = re.split(r"[,(]", table_name, maxsplit=1)[0].strip().lower().split()
    if not head:
        return set()
    word = head[-1]
    forms = {word}
    if word.endswith("ies"):
        forms.add(word[:-3] + "y")
    elif word.endswith("oes"):
        forms.add(word[:-2])
    elif word.endswith("s"):
        forms.add(word[:-1])
    else:
        forms.update({word + "s", word + "es"})
    return forms


def grams_per_ml(measures):
    for names, ml in VOLUMES:
        plain = [m for m in measures if m.name.strip().lower() in names]
        described = [
            m for m in measures if m not in plain and any(m.label == n or m.label.startswith(n + " ") for n in names)
        ]
        # A cup of whipped cream is mostly air; a recipe's cup of cream is the fluid.
        described.sort(key=lambda m: "whipped" in m.name.lower().split("(")[0])
        for m in plain + described:
            return m.grams / m.amount / ml
    return None


def piece_grams(number, table_name, measures):
    """The weight of one piece and what the piece is: "medium", "large",
    "whole", or the first word of the measure ("clove", "slice")."""
    ones = [m for m in measures if m.amount == 1]
    own = nouns(table_name)
    wanted = PIECE_MEASURES.get(number)
    if wanted is not None:
        for m in ones:
            if m.label == wanted:
                return m.grams, wanted
        raise MeasureError(f"PIECE_MEASURES: food {number} has no measure {wanted!r}")

    def sized(size):
        for m in ones:
            if size in m.words and all(w == size or w in own or w == "whole" for w in m.words):
                return m
        return None

    for size in SIZES_FIRST:
        if (m := sized(size)) is not None:
            return m.grams, size
    for m in ones:
        if m.words and all(w in own or w in WHOLE_WORDS for w in m.words):
            return m.grams, "whole"
    for size in SIZES_LATER:
        if (m := sized(size)) is not None:
            return m.grams, size
    for word in PIECE_WORDS:
        for m in ones:
            if m.words and m.words[0] in (word, word + "s"):
                return m.grams, word
    return None, ""


def plain(value, places=None):
    if value is None:
        return ""
    if places is not None:
        value = value.quantize(decimal.Decimal(1).scaleb(-places), rounding=decimal.ROUND_HALF_EVEN)
    text = format(value.normalize(), "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text


def build_lines(tsv_path, sr_path):
    records, _ = make_index.build_records(tsv_path)
    records = make_index.put_words_first(records)
    make_index.check_records(records)
    read = sr_reader(sr_path)
    lines = []
    for number, name, _ in records:
        xml = read(number)
        if xml is None:
            raise MeasureError(f"SR24 has no food {number} ({name})")
        measures = measures_of(xml, number)
        density = grams_per_ml(measures)
        piece, kind = piece_grams(number, name, measures)
        lines.append(f"{name}\t{plain(density, 4)}\t{plain(piece)}\t{kind}")
    return lines


def table_bytes(lines):
    return HEADER.encode("cp1252") + b"".join(line.encode("cp1252") + b"\r\n" for line in lines)


def main(argv):
    parser = argparse.ArgumentParser(description="Write the food measures measures.txt from foods.tsv and SR24.")
    parser.add_argument("--tsv", default=make_index.DEFAULT_TSV, help="the food selection (default: %(default)s)")
    parser.add_argument("--sr", required=True, help="usda_sr24.jar, or a folder of its unpacked XML files")
    parser.add_argument("--out", default=DEFAULT_OUT, help="the table to write (default: %(default)s)")
    parser.add_argument("--check", action="store_true", help="write nothing; exit 1 when --out differs")
    args = parser.parse_args(argv)

    try:
        lines = build_lines(args.tsv, args.sr)
    except (OSError, ET.ParseError, zipfile.BadZipFile, make_index.TableError, MeasureError) as e:
        print(f"make_measures: {e}", file=sys.stderr)
        return 2
    data = table_bytes(lines)

    if args.check:
        try:
            with open(args.out, "rb") as f:
                current = f.read()
        except OSError as e:
            print(f"make_measures: {e}", file=sys.stderr)
            return 1
        if current != data:
            print(f"make_measures: {args.out} is not what {args.tsv} and {args.sr} give; rerun the script",
                  file=sys.stderr)
            return 1
        return 0

    make_index.write_atomic(args.out, data)
    densities = sum(1 for line in lines if line.split("\t")[1])
    pieces = sum(1 for line in lines if line.split("\t")[2])
    print(f"{len(lines)} foods written to {args.out}: {densities} with a weight per ml, {pieces} with a piece weight")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
