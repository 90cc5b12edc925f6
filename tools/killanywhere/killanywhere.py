#!/usr/bin/python3
"""Kills pottiva-cli with SIGKILL at moments spread over each writing command
and checks what the kill left behind.

For every command the program folder starts from the same state: a cookbook of
a few megabytes, the catalogue, the side files. The command runs once
unhindered, which gives the new state and how long it takes; then, round
after round, it runs on a fresh copy and is killed after a random delay up to
a little beyond that time. After each kill:

  * a command that takes the folder's write lock and writes nothing runs
    first (whoever next takes the lock undoes an append cut short);
  * every file must read as its old or its new contents, whole (a rewrite's
    scratch file may stay behind; an import of
    a Meal-Master file, which appends its recipes in batches, may also leave
    the old book followed by some of the new records, each one whole);
  * the next commands (names, add, show) must run cleanly.

Not part of the test run: it takes minutes. Usage:

  killanywhere.py PATH/TO/pottiva-cli [--kills N] [--only CMD,...] [--seed S]

Exit status 0 when every kill left sound files. The download command runs
against the project's test FTP server (server/serve.py) on 127.0.0.1.
"""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
PROJECT = HERE.parent.parent
CRLF = "\r\n"


def record(name, variant):
    lines = ["[NAMN]", name, "[PORTIONER]", str(2 + variant % 7), "[TID]", str(10 + variant % 90), "[IND]"]
    lines += [f"{i + 1} dl ingredient {variant * 7 + i}" for i in range(6)]
    lines += ["[G\u00d6RA]"]
    lines += [f"Step {i + 1} of {name}: stir, wait and taste again." for i in range(4)]
    lines += ["[TYP]", "Hot dish"]
    return "".join(line + CRLF for line in lines)


def cookbook(count, prefix="Recipe"):
    return "".join(record(f"{prefix} {i:05d}", i) for i in range(count)).encode("cp1252")


def drinkfile(count):
    out = []
    for i in range(count):
        out += ["[NAMN]", f"Drink {i:05d}", f"{2 + i % 5} cl gin", "tonic", "[G\u00d6RA]", "Stir with ice.", "[GLAS]",
                "Highball"]
    return "".join(line + CRLF for line in out).encode("cp1252")


def mealmaster(count):
    # Our own recipes in the Meal-Master layout, enough for many batches.
    out = []
    for i in range(count):
        out += [
            "MMMMM----- Recipe via Meal-Master (tm) v8.05",
            "",
            f"      Title: Kill test dish {i:05d}",
            " Categories: Soups",
            "      Yield: 4 servings",
            "",
            "      1 l  water                            2    carrots",
            "      1 ts salt",
            "",
            "  Boil everything for a while and serve it hot.",
            "",
            "MMMMM",
            "",
        ]
    return (CRLF.join(out) + CRLF).encode("cp1252")


RECIPE_INPUT = "[NAMN]\n{}\n[PORTIONER]\n2\n[TID]\n5\n[IND]\n1 slice bread\n[G\u00d6RA]\nToast it.\n[TYP]\nHot dish\n"

DRINK_INPUT = "[NAMN]\n{}\n4 cl whisky\n2 cl lemon juice\n[G\u00d6RA]\nShake hard.\n[GLAS]\nSour\n"


def make_base(base, inputs, ftp_settings):
    base.mkdir()
    files = {
        "bocker.txt": "Standard\r\nSTANDARD.TXT\r\nSommar\r\nB2.TXT\r\n".encode(),
        "pottiva.ini": b"STANDARD.TXT\r\n0\r\n",
        "STANDARD.TXT": cookbook(9000),
        "B2.TXT": cookbook(3000, "Summer dish"),
        "typer.txt": b"Hot dish\r\nSoups\r\nImported\r\n",
        "sok.txt": b"ingredient\r\nwater\r\n",
        "bilder.txt": b"Recipe 00001\r\npic1.gif\r\n",
        "drinkar.txt": drinkfile(40000),
        "settings.ini": ftp_settings.encode(),
    }
    for name, data in files.items():
        (base / name).write_bytes(data)
    inputs.mkdir()
    (inputs / "recipe.in").write_bytes(RECIPE_INPUT.format("Toast").encode("utf-8"))
    (inputs / "replace.in").write_bytes(RECIPE_INPUT.format("Recipe 04500").encode("utf-8"))
    (inputs / "after.in").write_bytes(RECIPE_INPUT.format("After the kill").encode("utf-8"))
    (inputs / "big.mmf").write_bytes(mealmaster(6000))
    (inputs / "many.pvx").write_bytes(cookbook(4000, "Exchanged"))
    (inputs / "soup.gif").write_bytes(b"GIF89a")
    (inputs / "drink.in").write_bytes(DRINK_INPUT.format("Sour").encode("utf-8"))
    (inputs / "edit.in").write_bytes(DRINK_INPUT.format("Drink 20000").encode("utf-8"))


def commands(inputs):
    # name -> (arguments, standard input)
    return {
        "add": (["add"], inputs / "recipe.in"),
        "replace": (["replace", "Recipe 04500"], inputs / "replace.in"),
        "delete": (["delete", "Recipe 04500"], None),
        "import-mm": (["import-mm", str(inputs / "big.mmf")], None),
        "import-pvx": (["import-pvx", str(inputs / "many.pvx")], None),
        "download": (["download", "Soups", "Carrot and ginger soup"], None),
        "add-book": (["add-book", "Winter", "W.TXT"], None),
        "delete-book": (["delete-book", "Sommar"], None),
        "set-picture": (["set-picture", "Recipe 00001", str(inputs / "soup.gif")], None),
        "use": (["use", "Sommar"], None),
        "add-drink": (["add-drink"], inputs / "drink.in"),
        "edit-drink": (["edit-drink", "Drink 20000"], inputs / "edit.in"),
        "delete-drink": (["delete-drink", "Drink 20000"], None),
    }


# Working names of the rewrites: a kill may leave one behind; the next rewrite
# cuts it to nothing first, and no reader ever opens it.
SCRATCH = {"recept.tmp", "bocker.new", "bilder.tmp", "sok.txt.new", "pottiva.ini.new", "drinkar.tmp"}


def snapshot(folder):
    return {p.name: p.read_bytes() for p in folder.iterdir() if p.is_file() and not p.name.startswith(".pottiva")}


def run(cli, folder, args, stdin=None, timeout=120):
    with open(stdin if stdin else os.devnull, "rb") as inp:
        return subprocess.run([cli, "--folder", str(folder)] + args, stdin=inp, capture_output=True, timeout=timeout)


def batched_prefix(now, old, new):
    """The old book followed by some whole records of the new one."""
    return (len(old) <= len(now) <= len(new) and new.startswith(now)
            and (len(now) == len(new) or new[len(now):].startswith(b"[NAMN]\r\n")))


def check_kill(name, now, old, new, batched):
    problems = []
    for f in sorted(set(now) | set(old) | set(new)):
        got = now.get(f)
        if f in SCRATCH and f not in old and f not in new:
            continue
        if got == old.get(f) or got == new.get(f):
            continue
        if batched and f == "STANDARD.TXT" and got is not None and batched_prefix(got, old[f], new[f]):
            continue
        problems.append(f"{f}: neither the old nor the new contents ({None if got is None else len(got)} bytes; "
                        f"old {None if f not in old else len(old[f])}, new {None if f not in new else len(new[f])})")
    return problems


def start_ftp(root):
    shutil.copytree(PROJECT / "server", root)
    (root / "serve.py").unlink()
    # The Debian interpreter, which has pyftpdlib.
    server = subprocess.Popen(["/usr/bin/python3", str(PROJECT / "server" / "serve.py"), "--root", str(root), "--port", "0",
                               "--user", "cook", "--password", "kill-test"],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline().strip()
    if not line.startswith("PORT "):
        server.kill()
        raise RuntimeError("the FTP server did not start: " + line)
    return server, int(line[5:])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("cli")
    parser.add_argument("--kills", type=int, default=100, help="kills per command (default 100)")
    parser.add_argument("--only", default="", help="comma-separated command names")
    parser.add_argument("--seed", type=int, default=None)
    opts = parser.parse_args()
    cli = str(Path(opts.cli).resolve())
    rng = random.Random(opts.seed)

    scratch = Path(tempfile.mkdtemp(prefix="pottiva-kill-"))
    server = None
    failures = 0
    try:
        server, port = start_ftp(scratch / "ftp")
        ftp = f"ftp_host=127.0.0.1\r\nftp_port={port}\r\nftp_user=cook\r\nftp_password=kill-test\r\n"
        base, inputs = scratch / "base", scratch / "inputs"
        make_base(base, inputs, ftp)
        wanted = [c for c in opts.only.split(",") if c]
        print(f"{'command':12} {'kills':>5} {'cut':>5} {'old':>5} {'new':>5} {'part':>5} {'journal':>7} "
              f"{'scratch':>7} {'ms':>7}  problems", flush=True)
        for name, (args, stdin) in commands(inputs).items():
            if wanted and name not in wanted:
                continue
            folder = scratch / "work"
            shutil.rmtree(folder, ignore_errors=True)
            shutil.copytree(base, folder)
            old = snapshot(folder)
            took = []
            for _ in range(3):
                shutil.rmtree(folder)
                shutil.copytree(base, folder)
                t0 = time.perf_counter()
                done = run(cli, folder, args, stdin)
                took.append(time.perf_counter() - t0)
                if done.returncode != 0:
                    print(f"{name}: fails unhindered: {done.stderr.decode(errors='replace')}", flush=True)
                    failures += 1
                    break
            else:
                pass
            if done.returncode != 0:
                continue
            new = snapshot(folder)
            span = sorted(took)[1]
            counts = {"cut": 0, "old": 0, "new": 0, "part": 0, "journal": 0, "scratch": 0}
            problems = []
            for _ in range(opts.kills):
                shutil.rmtree(folder)
                shutil.copytree(base, folder)
                delay = rng.uniform(0, span * 1.1)
                with open(stdin if stdin else os.devnull, "rb") as inp:
                    proc = subprocess.Popen([cli, "--folder", str(folder)] + args, stdin=inp,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    time.sleep(delay)
                    proc.send_signal(signal.SIGKILL)
                    proc.wait()
                if proc.returncode == -signal.SIGKILL:
                    counts["cut"] += 1
                if (folder / ".pottiva-append.journal").exists():
                    counts["journal"] += 1
                # Takes the write lock, then refuses: the file exists.
                run(cli, folder, ["add-book", "Probe", "STANDARD.TXT"])
                now = snapshot(folder)
                if any(f in SCRATCH for f in now):
                    counts["scratch"] += 1
                now = {f: b for f, b in now.items() if f not in SCRATCH or f in old or f in new}
                found = check_kill(name, now, old, new, name == "import-mm")
                if found:
                    problems += found
                    continue
                if now == old:
                    counts["old"] += 1
                elif now == new:
                    counts["new"] += 1
                else:
                    counts["part"] += 1
                for step, step_in in ((["names"], None), (["add"], inputs / "after.in"), (["show", "After the kill"], None),
                                 (["drinks"], None)):
                    r = run(cli, folder, step, step_in)
                    if r.returncode != 0:
                        problems.append(f"after the kill, {' '.join(step)} failed: {r.stderr.decode(errors='replace')}")
                        break
            failures += len(problems)
            print(f"{name:12} {opts.kills:5} {counts['cut']:5} {counts['old']:5} {counts['new']:5} {counts['part']:5} "
                  f"{counts['journal']:7} {counts['scratch']:7} {span * 1000:7.1f}  {len(problems)}", flush=True)
            for p in problems[:5]:
                print("   ", p, flush=True)
    finally:
        if server:
            server.stdin.close()
            server.wait(timeout=10)
        shutil.rmtree(scratch, ignore_errors=True)
    print("every kill left sound files" if failures == 0 else f"{failures} problems", flush=True)
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
