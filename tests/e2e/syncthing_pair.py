#!/usr/bin/env python3
"""One cookbook on two machines through the real Syncthing.

Two Syncthing instances on 127.0.0.1, each with its own home and ports and
with discovery, relays, NAT and upgrades off, share one program folder each.
The test waits on their REST interface (and on the files themselves), with a
deadline, never on fixed pauses:

  - a recipe added with pottiva-cli on side A reaches the cookbook of side B;
  - with the link paused both sides change the cookbook; once it is resumed
    Syncthing leaves a conflict copy, `pottiva-cli merge-conflicts` on one
    side makes one cookbook of every recipe of both sides, and after the next
    sync both sides hold that same file and no conflict copy.

Usage: syncthing_pair.py POTTIVA_CLI STIGNORE
Exits 77 (skipped) when syncthing is not installed.
"""

import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request
import xml.etree.ElementTree as ET

SKIPPED = 77
FOLDER_ID = "pottiva"
DEADLINE_S = 40


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until(what, check, deadline_s=DEADLINE_S):
    """Polls `check` until it returns something true, or fails naming `what`."""
    end = time.monotonic() + deadline_s
    delay = 0.05
    last = None
    while True:
        try:
            last = check()
        except (OSError, urllib.error.URLError, ValueError) as e:
            last = e
        else:
            if last:
                return last
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what} (last seen: {last!r})")
        time.sleep(delay)
        delay = min(delay * 2, 0.5)


class Instance:
    def __init__(self, name, root):
        self.name = name
        self.home = os.path.join(root, name + "-home")
        self.folder = os.path.join(root, name + "-folder")
        self.gui_port = free_port()
        self.sync_port = free_port()
        self.api_key = "pottiva-test-key-" + name
        self.process = None
        self.log = None
        os.makedirs(self.folder)
        os.makedirs(os.path.join(self.folder, ".stfolder"))
        out = subprocess.run(
            ["syncthing", "generate", "--home", self.home, "--no-default-folder", "--skip-port-probing"],
            check=True, capture_output=True, text=True)
        found = re.search(r"Device ID:\s*([A-Z0-9-]{63})", out.stdout + out.stderr)
        if not found:
            raise AssertionError("syncthing generate gave no device ID:\n" + out.stdout + out.stderr)
        self.device_id = found.group(1)

    def configure(self, other):
        path = os.path.join(self.home, "config.xml")
        tree = ET.parse(path)
        root = tree.getroot()
        for folder in root.findall("folder"):
            root.remove(folder)
        gui = root.find("gui")
        gui.set("tls", "false")
        gui.find("address").text = f"127.0.0.1:{self.gui_port}"
        gui.find("apikey").text = self.api_key
        options = root.find("options")

        def option(tag, value):
            node = options.find(tag)
            if node is None:
                node = ET.SubElement(options, tag)
            node.text = value

        for tag in list(options.findall("listenAddress")):
            options.remove(tag)
        ET.SubElement(options, "listenAddress").text = f"tcp://127.0.0.1:{self.sync_port}"
        for tag in ("globalAnnounceEnabled", "localAnnounceEnabled", "relaysEnabled", "natEnabled",
                    "startBrowser", "crashReportingEnabled"):
            option(tag, "false")
        option("autoUpgradeIntervalH", "0")
        option("urAccepted", "-1")
        option("reconnectionIntervalS", "1")

        # This instance's own device entry stays; the other one joins it with
        # its address.
        for device in root.findall("device"):
            if device.get("id") != self.device_id:
                root.remove(device)
        peer = ET.SubElement(root, "device", id=other.device_id, name=other.name, compression="metadata",
                             introducer="false")
        ET.SubElement(peer, "address").text = f"tcp://127.0.0.1:{other.sync_port}"
        ET.SubElement(peer, "paused").text = "false"
        ET.SubElement(peer, "autoAcceptFolders").text = "false"

        folder = ET.Element("folder", id=FOLDER_ID, label="Pottiva", path=self.folder, type="sendreceive",
                            rescanIntervalS="3600", fsWatcherEnabled="true", fsWatcherDelayS="1",
                            ignorePerms="false", autoNormalize="true")
        ET.SubElement(folder, "filesystemType").text = "basic"
        for device_id in (self.device_id, other.device_id):
            ET.SubElement(folder, "device", id=device_id, introducedBy="")
        ET.SubElement(folder, "markerName").text = ".stfolder"
        # Without conflict copies the losing side's version would be lost.
        ET.SubElement(folder, "maxConflicts").text = "10"
        ET.SubElement(folder, "paused").text = "false"
        root.insert(0, folder)
        tree.write(path)

    def start(self):
        self.log = open(os.path.join(self.home, "syncthing.log"), "wb")
        env = dict(os.environ, STNOUPGRADE="1", STNORESTART="1", STNODEFAULTFOLDER="1")
        self.process = subprocess.Popen(
            ["syncthing", "serve", "--home", self.home, "--no-browser", "--no-restart", "--no-upgrade"],
            stdout=self.log, stderr=subprocess.STDOUT, env=env, start_new_session=True)

    def stop(self):
        if self.process is None:
            return
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.process = None
        if self.log:
            self.log.close()

    def rest(self, path, method="GET"):
        request = urllib.request.Request(f"http://127.0.0.1:{self.gui_port}{path}", method=method,
                                         headers={"X-API-Key": self.api_key})
        with urllib.request.urlopen(request, timeout=10) as reply:
            body = reply.read()
        return json.loads(body) if body.strip() else None

    def connected_to(self, other):
        connections = self.rest("/rest/system/connections")["connections"]
        return connections.get(other.device_id, {}).get("connected", False)

    def scan(self):
        # Returns once the folder has been scanned: the change is in the index.
        self.rest(f"/rest/db/scan?folder={FOLDER_ID}", method="POST")

    def idle(self):
        status = self.rest(f"/rest/db/status?folder={FOLDER_ID}")
        return status["state"] == "idle" and status["needTotalItems"] == 0 and status["errors"] == 0

    def has_everything_of(self, other):
        completion = other.rest(f"/rest/db/completion?folder={FOLDER_ID}&device={self.device_id}")
        return completion["completion"] == 100 and completion["needItems"] == 0

    def path(self, name):
        return os.path.join(self.folder, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def conflict_copies(self):
        return sorted(n for n in os.listdir(self.folder) if ".sync-conflict-" in n)


class Cli:
    def __init__(self, exe):
        self.exe = exe

    def __call__(self, side, *args, stdin=None):
        done = subprocess.run([self.exe, "--folder", side.folder, *args], input=stdin, capture_output=True)
        if done.returncode != 0:
            raise AssertionError(f"pottiva-cli {' '.join(args)} on {side.name} exited {done.returncode}: "
                                 f"{done.stderr.decode(errors='replace')}")
        return done.stdout.decode("utf-8")

    def names(self, side):
        return sorted(self(side, "names").splitlines())


def recipe(name, ingredient):
    return f"[NAMN]\n{name}\n[PORTIONER]\n4\n[TID]\n30\n[IND]\n{ingredient}\n[GÖRA]\nStir.\n[TYP]\nSoup\n".encode()


def in_sync(a, b, names):
    """Both sides idle, each holding everything of the other, and the named
    files the same bytes on both."""
    if not (a.connected_to(b) and b.connected_to(a)):
        return False
    if not (a.idle() and b.idle() and a.has_everything_of(b) and b.has_everything_of(a)):
        return False
    for n in names:
        if not (os.path.exists(a.path(n)) and os.path.exists(b.path(n)) and a.read(n) == b.read(n)):
            return False
    return True


def run(cli, stignore, root):
    a = Instance("alpha", root)
    b = Instance("beta", root)
    instances = [a, b]
    try:
        a.configure(b)
        b.configure(a)
        for side in instances:
            shutil.copyfile(stignore, side.path(".stignore"))
        # The program folder starts on A; B receives it.
        with open(a.path("bocker.txt"), "wb") as f:
            f.write(b"Cookbook\r\nBOOK.TXT\r\n")
        with open(a.path("pottiva.ini"), "wb") as f:
            f.write(b"BOOK.TXT\r\n1\r\n")
        open(a.path("BOOK.TXT"), "wb").close()
        cli(a, "add", stdin=recipe("Soup", "1 l water"))
        for side in instances:
            side.start()
        wait_until("the two instances to connect", lambda: a.connected_to(b) and b.connected_to(a))
        files = ["BOOK.TXT", "bocker.txt", "pottiva.ini"]
        wait_until("the program folder to reach B", lambda: in_sync(a, b, files))
        assert cli.names(b) == ["Soup"], cli.names(b)
        # What belongs to one machine stayed at home.
        assert not os.path.exists(b.path(".pottiva.lock")), os.listdir(b.folder)

        # (a) A recipe added on A is in B's cookbook after the sync.
        cli(a, "add", stdin=recipe("Bread", "500 g flour"))
        a.scan()
        wait_until("the new recipe to reach B", lambda: in_sync(a, b, ["BOOK.TXT"]) and "Bread" in cli.names(b))
        assert cli.names(b) == ["Bread", "Soup"], cli.names(b)

        # (b) Both sides change the cookbook while the link is paused: each
        # adds a recipe and both edit the same one.
        for side, other in ((a, b), (b, a)):
            side.rest(f"/rest/system/pause?device={other.device_id}", method="POST")
        wait_until("the link to be paused", lambda: not a.connected_to(b) and not b.connected_to(a))
        cli(a, "add", stdin=recipe("Pancakes", "3 eggs"))
        cli(a, "replace", "Soup", stdin=recipe("Soup", "2 l water"))
        cli(b, "add", stdin=recipe("Cake", "200 g butter"))
        cli(b, "replace", "Soup", stdin=recipe("Soup", "1 l stock"))
        for side in instances:
            side.scan()
        for side, other in ((a, b), (b, a)):
            side.rest(f"/rest/system/resume?device={other.device_id}", method="POST")

        def conflict_on_both():
            copies = a.conflict_copies()
            return (copies and copies == b.conflict_copies() and in_sync(a, b, ["BOOK.TXT", *copies])) and copies

        copies = wait_until("a conflict copy on both sides", conflict_on_both)
        assert len(copies) == 1 and re.fullmatch(r"BOOK\.sync-conflict-\d{8}-\d{6}-[A-Z0-9]{7}\.TXT", copies[0]), \
            copies
        listed = cli(b, "conflicts").splitlines()
        assert listed == copies, (listed, copies)

        # The merge on one side makes one cookbook of both; the next sync
        # carries it, and the conflict copy's removal, to the other.
        cli(a, "merge-conflicts")
        assert a.conflict_copies() == [], a.conflict_copies()
        a.scan()
        wait_until("the merged cookbook on both sides, without conflict copies",
                   lambda: in_sync(a, b, ["BOOK.TXT"]) and not a.conflict_copies() and not b.conflict_copies())
        for side in instances:
            assert cli.names(side) == ["Bread", "Cake", "Pancakes", "Soup", "Soup"], (side.name, cli.names(side))
            book = side.read("BOOK.TXT")
            assert b"2 l water" in book and b"1 l stock" in book, book
            assert cli(side, "conflicts") == ""
        print("synced: a recipe carried across; a conflict merged into one cookbook on both sides")
        return 0
    except AssertionError:
        for side in instances:
            try:
                status = side.rest(f"/rest/db/status?folder={FOLDER_ID}")
                print(f"--- {side.name}: folder status {status}", file=sys.stderr)
            except (OSError, urllib.error.URLError, ValueError, TypeError) as e:
                print(f"--- {side.name}: no folder status ({e})", file=sys.stderr)
            side.stop()
            log = os.path.join(side.home, "syncthing.log")
            if os.path.exists(log):
                with open(log, "rb") as f:
                    tail = f.read()[-3000:].decode(errors="replace")
                print(f"--- {side.name}: end of syncthing.log ---\n{tail}", file=sys.stderr)
            if os.path.isdir(side.folder):
                print(f"--- {side.name}: {sorted(os.listdir(side.folder))}", file=sys.stderr)
            if os.path.exists(side.path("BOOK.TXT")):
                print(f"--- {side.name}: BOOK.TXT {side.read('BOOK.TXT')!r}", file=sys.stderr)
        raise
    finally:
        for side in instances:
            side.stop()


def main():
    # A test that runs out of time is ended with SIGTERM: the instances are
    # stopped on the way out all the same.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("syncthing") is None:
        print("SKIPPED: syncthing is not installed (Debian package syncthing)")
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="pottiva-sync-") as root:
        return run(Cli(sys.argv[1]), sys.argv[2], root)


if __name__ == "__main__":
    sys.exit(main())
