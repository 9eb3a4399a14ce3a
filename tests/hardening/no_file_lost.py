#!/usr/bin/python3
"""No file is ever lost: a batch of a few hundred real-looking files through `brimsel-cli`.

    no_file_lost.py --cli PATH --part batch|kill

batch: the tree (deliberate collisions, occupied names, a read-only sub-folder, names longer
  than 255 bytes, genre folders, a genre folder name taken by a file, files that do not
  qualify) is renamed with each conflict policy, moving and copying. Afterwards the multiset of
  file contents in the tree equals the one before (moving), holds it (copying), with the
  trash counted for "overwrite"; then `undo` brings every name back.
kill: the batch is killed with SIGKILL before, during and after a large copy, between two
  moves, with a group of eight moves in flight (-j 8), and at fixed delays. After each kill no content is lost, no partial file carries a
  final name, and `undo` reverses every step the journal recorded.

HOME, XDG_DATA_HOME and XDG_STATE_HOME point into a temporary folder. Run as root, the
command line runs without the capabilities that ignore file permissions, so that the
read-only folder is read-only for it too.
"""
import argparse
import collections
import ctypes
import hashlib
import json
import os
import pathlib
import random
import re
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
import brimsel_testfiles as testfiles  # noqa: E402

# ---------------------------------------------------------------- building files
FRAME_HEADER = b"\xff\xfb\x90\x00"  # MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, stereo
FRAME_LENGTH = 417


def audio_stream(work):
    """About 0.3 s of MPEG audio: lame's output of a tone when lame is there, else frames built
    here (header, then varied bytes)."""
    if shutil.which("lame"):
        wav = work / "tone.wav"
        rate, frames = 44100, 13000
        wav.write_bytes(testfiles.wav((6000 if (i // 50) % 2 else -6000 for i in range(frames)),
                                      rate))
        out = work / "tone.mp3"
        subprocess.run(["lame", "--quiet", "-b", "128", "--noreplaygain", str(wav), str(out)],
                       check=True)
        return out.read_bytes()
    rng = random.Random(7)
    return b"".join(FRAME_HEADER + bytes(rng.randrange(256) for _ in range(FRAME_LENGTH - 4))
                    for _ in range(12))


def id3v2(title, artist, genre, version=3):
    def text(value):
        if version == 4:
            return testfiles.text(3, value)
        try:
            return testfiles.text(0, value, "latin-1")
        except UnicodeEncodeError:
            return testfiles.text(1, value)

    frames = [testfiles.frame(version, fid.encode(), text(value))
              for fid, value in (("TIT2", title), ("TPE1", artist), ("TCON", genre))
              if value is not None]
    return testfiles.tag(version, frames, padding=32)


def id3v1(title, artist, genre_index):
    return testfiles.id3v1(title.encode("latin-1"), artist.encode("latin-1"), year=b"2024",
                           genre=genre_index, track=1)


ARTISTS = ["Nina Simone", "Os Mutantes", "Björk", "Ryuichi Sakamoto", "Кино", "AC/DC",
           "Daft Punk", "Caetano Veloso", "Radiohead", "Fela Kuti", "The Beatles", "坂本龍一"]
TITLES = ["Feeling Good", "Panis et Circenses", "Jóga", "Merry Christmas", "Группа крови",
          "Thunderstruck", "One More Time", "Sampa", "Airbag", "Zombie", "Yesterday",
          "Energy Flow", "Why? Because: *", "A/B <test> |x|", "Intro", "Outro"]
GENRES = ["Rock", "Jazz", "Rock/Pop", " Ambient ", "..", "", "(17)", "Electronic", "MPB",
          "Blocked"]
LONG_TITLE = "Очень длинное название песни, которое не помещается в имя файла " * 3


def build_tree(root, audio, seed=1):
    """A few hundred files. Returns the genre of each file with an ID3v2 tag."""
    rng = random.Random(seed)
    genre_of = {}  # relative path -> the genre its ID3v2 tag holds

    def put(rel, data):
        path = root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)

    def tagged(i, folder, title=None, artist=None, genre=None, v1=False, ext=".mp3"):
        title = title if title is not None else rng.choice(TITLES)
        artist = artist if artist is not None else rng.choice(ARTISTS)
        genre = genre if genre is not None else rng.choice(GENRES)
        name = f"{folder}/track{i:03d}{ext}"
        # A byte that differs per file keeps contents apart even for equal tags.
        body = audio + bytes([i % 256, i // 256])
        if v1:
            latin = lambda s: s.encode("latin-1", "replace").decode("latin-1")
            put(name, body + id3v1(latin(title), latin(artist), 17))
        else:
            put(name, id3v2(title, artist, genre, version=rng.choice([3, 4])) + body)
            genre_of[name] = genre
        return name

    n = 0
    for folder, count in (("a", 150), ("b/c", 70)):
        for _ in range(count):
            n += 1
            tagged(n, folder, v1=rng.random() < 0.12, ext=rng.choice([".mp3", ".mp3", ".MP3"]))
    # Deliberate collisions: the same tags twice and three times in one folder.
    for k in range(8):
        for _ in range(2 + k % 2):
            n += 1
            tagged(n, "a", title="Same Song", artist=f"Same Artist {k}", genre="Rock")
    # Names taken before the batch starts, by files that are no stream.
    for k in range(4):
        put(f"a/Rock/Same Artist {k} - Same Song.mp3", b"occupant, not audio %d" % k)
    # Already named after their tags: unchanged.
    for k in range(4):
        n += 1
        put(f"a/Done Artist {k} - Done Title.mp3",
            id3v2("Done Title", f"Done Artist {k}", "") + audio + bytes([n % 256]))
    # Names that need shortening, two of them equal after the cut.
    for k in range(6):
        n += 1
        # The names differ at their start, so that they still differ once shortened.
        tagged(n, "long", title=("" if k < 2 else f"{k} ") + LONG_TITLE, artist="Долгий Артист",
               genre="Rock")
    # Files that do not qualify: no tag, no stream, a WAV decoy, a tag without title and artist.
    for k in range(10):
        put(f"a/untagged{k:02d}.mp3", audio + bytes([k]))
        put(f"a/noise{k:02d}.mp3", bytes(rng.randrange(256) for _ in range(3000 + k)))
    for k in range(5):
        put(f"a/decoy{k}.wav", b"RIFF" + struct.pack("<I", 4000) + b"WAVEfmt " + bytes(4000 + k))
        put(f"a/notitle{k}.mp3", id3v2(None, None, "Rock") + audio + bytes([k]))
    # A genre folder name taken by a file: those files fail and stay.
    put("a/Blocked", b"a file where a genre folder would go")
    put("b/c/Blocked", b"a file where a genre folder would go")
    # A read-only folder.
    for k in range(20):
        n += 1
        tagged(n, "ro", genre="Jazz")
    (root / "ro").chmod(0o555)
    return genre_of


def add_large(root, audio, megabytes):
    """A large tagged file that sorts first in its folder, for kills around a long copy."""
    head = id3v2("Copy", "Big", "Rock")
    count = megabytes * 1024 * 1024 // len(audio)
    with open(root / "a" / "000-large.mp3", "wb") as out:
        out.write(head)
        for _ in range(count):
            out.write(audio)


# ---------------------------------------------------------------- looking at the tree
def sha(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            h.update(chunk)
    return h.hexdigest()


def snapshot(root):
    """relative path -> content hash of every file under root."""
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            files[os.path.relpath(path, root)] = sha(path)
    return files


def trash_contents(env):
    files = pathlib.Path(env["XDG_DATA_HOME"]) / "Trash" / "files"
    if not files.is_dir():
        return []
    return [sha(p) for p in files.rglob("*") if p.is_file()]


def is_temporary(rel):
    return os.path.basename(rel).startswith(".")


def journal_intents(env):
    """The intent lines in the journal: steps noted before they are made."""
    path = pathlib.Path(env["XDG_STATE_HOME"]) / "brimsel" / "journal.jsonl"
    if not path.exists():
        return []
    intents = []
    for line in path.read_text(errors="replace").splitlines():
        try:
            entry = json.loads(line)
        except json.JSONDecodeError:
            continue
        if entry.get("step") == "intent":
            intents.append(entry)
    return intents


def journal_steps(env):
    """The steps of the latest batch as the journal recorded them (a torn last line is not a
    step)."""
    path = pathlib.Path(env["XDG_STATE_HOME"]) / "brimsel" / "journal.jsonl"
    if not path.exists():
        return []
    steps = []
    for line in path.read_text(errors="replace").splitlines():
        try:
            entry = json.loads(line)
        except json.JSONDecodeError:
            continue
        if entry.get("step") in ("move", "copy", "trash", "mkdir"):
            steps.append(entry)
    if not steps:
        return []
    latest = steps[-1]["batch"]
    return [s for s in steps if s["batch"] == latest]


# ---------------------------------------------------------------- running the command line
def drop_permission_override():
    """As root: run without CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_FOWNER, so that file
    permissions hold for the command line as for any user."""
    if os.geteuid() != 0:
        return
    libc = ctypes.CDLL(None, use_errno=True)
    PR_CAPBSET_DROP = 24
    for cap in (1, 2, 3):
        libc.prctl(PR_CAPBSET_DROP, cap, 0, 0, 0)


def cli(args, env, **kwargs):
    return subprocess.Popen([CLI, *args], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            stdin=subprocess.DEVNULL, text=True,
                            preexec_fn=drop_permission_override, **kwargs)


def run(args, env):
    proc = cli(args, env)
    out, err = proc.communicate(timeout=300)
    return proc.returncode, out, err


class Failure(Exception):
    pass


def require(condition, message):
    if not condition:
        raise Failure(message)


def fresh_env(base):
    env = dict(os.environ)
    for var, sub in (("HOME", "home"), ("XDG_DATA_HOME", "data"), ("XDG_STATE_HOME", "state"),
                     ("XDG_CONFIG_HOME", "config")):
        path = base / sub
        path.mkdir(parents=True, exist_ok=True)
        env[var] = str(path)
    return env


def unlock(root):
    for folder, dirs, _ in os.walk(root):
        for d in dirs:
            os.chmod(os.path.join(folder, d), 0o755)


# ---------------------------------------------------------------- the batch part
def check_batch(policy, copy, audio, base):
    root = base / "tree"
    env = fresh_env(base)
    genre_of = build_tree(root, audio)
    before = snapshot(root)
    args = ["rename", "--json", "-r", "-g", f"--on-conflict={policy}", "-j", "2", str(root)]
    if copy:
        args.insert(1, "-k")
    code, out, err = run(args, env)
    require(code in (0, 1), f"rename exit {code}: {err[-500:]}")
    lines = [json.loads(line) for line in out.splitlines() if line.strip()]
    after = snapshot(root)
    trash = trash_contents(env)
    actions = collections.Counter(line["action"] for line in lines)

    # Contents: nothing lost, nothing made up.
    have = collections.Counter(after.values()) + collections.Counter(trash)
    want = collections.Counter(before.values())
    lost = want - have
    require(not lost, f"{sum(lost.values())} contents lost")
    if not copy:
        require(have == want, f"moving made {sum((have - want).values())} new contents")
    require(all(h in want for h in have), "a file holds content that was not there before")
    require(not any(is_temporary(rel) for rel in after), "a temporary file was left behind")
    if policy != "overwrite":
        require(not trash, "something went to the trash without 'overwrite'")
    for rel, digest in before.items():
        if copy and not rel.startswith("a/Rock/"):
            require(after.get(rel) == digest, f"copying changed the source {rel}")

    # Each result says where the file went, and the file is there.
    by_source = {line["source"]: line for line in lines}
    for line in lines:
        if line["action"] in ("move", "copy"):
            dest = line["destination"]
            require(len(os.path.basename(dest).encode()) <= 255, f"name over 255 bytes: {dest}")
            if policy != "overwrite":
                require(os.path.isfile(dest) and
                        sha(dest) == before[os.path.relpath(line["source"], root)],
                        f"{dest} does not hold {line['source']}")
    # The tree exercised what it was built for.
    ro = [l for s, l in by_source.items() if os.path.relpath(s, root).startswith("ro/")]
    require(ro and all(l["action"] == "fail" for l in ro),
            "files in the read-only folder did not fail: "
            + str(collections.Counter(l["action"] for l in ro)))
    # A genre folder name taken by a file: the file fails and stays; a genre of dots or blanks
    # makes no folder.
    blocked = [l for l in lines if genre_of.get(os.path.relpath(l["source"], root)) == "Blocked"
               and not os.path.relpath(l["source"], root).startswith("ro/")]
    require(blocked and all(l["action"] == "fail" for l in blocked),
            "files whose genre folder is taken by a file did not fail: "
            + str(collections.Counter(l["action"] for l in blocked)))
    for l in lines:
        rel = os.path.relpath(l["source"], root)
        if genre_of.get(rel) in ("..", "", " Ambient ") and l["action"] in ("move", "copy"):
            parent = os.path.dirname(l["destination"])
            expect = os.path.dirname(l["source"])
            if genre_of[rel] == " Ambient ":
                expect = os.path.join(expect, "Ambient")
            require(os.path.realpath(parent) == os.path.realpath(expect),
                    f"genre {genre_of[rel]!r} put {rel} into {parent}")
    require(actions["unchanged"] >= 4, f"expected unchanged files: {actions}")
    require(actions["skip"] >= 30, f"expected skipped files that do not qualify: {actions}")
    long_done = [l for s, l in by_source.items()
                 if os.path.relpath(s, root).startswith("long/") and l["action"] in ("move", "copy")]
    require(len(long_done) >= (5 if policy != "skip" else 4), f"long names: {long_done}")
    if policy == "number":
        require(any(re.search(r" \(\d+\)\.mp3$", l["destination"] or "") for l in lines),
                "no numbered name under 'number'")
    if policy == "skip":
        conflicts = [l for l in lines if l["action"] == "skip" and l["destination"]]
        require(len(conflicts) >= 12, f"collisions not skipped: {len(conflicts)}")
    if policy == "overwrite":
        require(len(trash) >= 12, f"replaced files not in the trash: {len(trash)}")
    # Undo brings every name back, and nothing else stays in the tree.
    code, out, err = run(["undo"], env)
    require(code == 0, f"undo exit {code}: {out[-500:]} {err[-500:]}")
    restored = snapshot(root)
    missing = {rel for rel in before if restored.get(rel) != before[rel]}
    require(not missing, f"undo did not bring back {len(missing)} names, e.g. {sorted(missing)[:3]}")
    extra = set(restored) - set(before)
    require(not extra, f"undo left {len(extra)} files, e.g. {sorted(extra)[:3]}")
    unlock(root)
    return (f"{sum(actions.values())} files: " +
            ", ".join(f"{k} {v}" for k, v in sorted(actions.items())) +
            f"; trash {len(trash)}; undo restored {len(before)} names")


# ---------------------------------------------------------------- the kill part
def wait_for(condition, proc, timeout=60.0):
    """Polls until condition() holds; False when the process ended first."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return True
        if proc.poll() is not None:
            return condition()
        time.sleep(0.0005)
    return False


def check_kill(point, audio, base):
    root = base / "tree"
    env = fresh_env(base)
    build_tree(root, audio)
    copy = point in ("before_copy", "during_copy", "copy_named", "after_copy", "copy_delay")
    if copy:
        add_large(root, audio, LARGE_MB)
    unlock(root)  # the read-only folder is the batch part's; here every step can happen
    before = snapshot(root)
    folder = root / "a"
    final = folder / "Big - Copy.mp3"
    # The "group" points make eight moves at once (overlapped apply), the others one at a time.
    jobs = "8" if point.startswith("group") else "1"
    args = ["rename", "--json", "-r", "--on-conflict=number", "-j", jobs, str(root)]
    if copy:
        args.insert(1, "-k")
    proc = cli(args, env)
    seen = ""
    if point == "before_copy":
        pass  # killed at once
    elif point == "during_copy":
        def partial():
            for entry in os.scandir(folder):
                # Only the large file's temporary copy grows past a megabyte.
                if (entry.name.startswith(".") and entry.is_file()
                        and entry.stat().st_size > 1 << 20):
                    return True
            return False
        seen = "temporary copy seen" if wait_for(partial, proc) else "no temporary copy seen"
    elif point == "copy_named":
        seen = "final name seen" if wait_for(final.exists, proc) else "final name not seen"
    elif point == "after_copy":
        def copy_recorded():
            return any(s["step"] == "copy" and s["destination"] == str(final)
                       for s in journal_steps(env))
        seen = ("copy recorded" if wait_for(copy_recorded, proc) else "copy not recorded")
    elif point == "between_moves":
        seen = ("two steps recorded" if wait_for(lambda: len(journal_steps(env)) >= 2, proc)
                else "batch ended first")
    elif point == "group_in_flight":
        # Killed once a group's intents are in the journal, its moves under way or just made.
        seen = ("a group's intents written"
                if wait_for(lambda: len(journal_intents(env)) >= 8, proc) else "batch ended first")
    elif point.endswith("_delay"):
        time.sleep(0.15)
    if proc.poll() is None:
        proc.send_signal(signal.SIGKILL)
    proc.communicate()
    killed = proc.returncode == -signal.SIGKILL
    # A point that names a moment must have been met there, or the case tested nothing.
    if point in ("during_copy", "copy_named", "after_copy", "between_moves", "group_in_flight"):
        require(killed and "not" not in seen and "ended" not in seen,
                f"{point}: the batch was not killed at its point ({seen or 'finished'})")

    steps = journal_steps(env)
    after = snapshot(root)
    trash = trash_contents(env)
    want = collections.Counter(before.values())
    finals = {rel: h for rel, h in after.items() if not is_temporary(rel)}
    have = collections.Counter(finals.values()) + collections.Counter(trash)
    lost = want - have
    require(not lost, f"{point}: {sum(lost.values())} contents lost")
    partial = [rel for rel, h in finals.items() if h not in want]
    require(not partial, f"{point}: partial files under final names: {partial[:3]}")
    if not copy:
        require(collections.Counter(finals.values()) == want, f"{point}: contents changed")
    for rel, digest in before.items():
        if copy:
            require(after.get(rel) == digest, f"{point}: copying changed the source {rel}")

    # Undo reverses every step the journal recorded.
    recorded = [s for s in steps if s["step"] in ("move", "copy")]
    code, out, err = run(["undo"], env)
    require(code in (0, 1), f"{point}: undo exit {code}: {err[-400:]}")
    restored = snapshot(root)
    for s in recorded:
        src = os.path.relpath(s["source"], root)
        dst = os.path.relpath(s["destination"], root)
        require(restored.get(src) == before.get(src),
                f"{point}: undo did not bring back {src} ({s['step']})")
        require(dst in before or dst not in restored,
                f"{point}: undo left the {s['step']} at {dst}")
    # A step done but not yet recorded when the kill came is the only one undo cannot see.
    unrestored = [rel for rel in before if restored.get(rel) != before[rel]]
    require(len(unrestored) <= 1, f"{point}: {len(unrestored)} names not restored: "
            f"{unrestored[:3]}")
    still = collections.Counter(h for rel, h in restored.items() if not is_temporary(rel))
    require(not (want - still - collections.Counter(trash_contents(env))),
            f"{point}: contents lost after undo")
    temporaries = [rel for rel in restored if is_temporary(rel)]
    return (f"{'killed' if killed else 'finished before the kill'}"
            f"{', ' + seen if seen else ''}; {len(recorded)} steps recorded and undone; "
            f"{len(unrestored)} unrecorded; {len(temporaries)} hidden temporary files left")


# ---------------------------------------------------------------- main
CLI = None
LARGE_MB = 96


def main():
    global CLI
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--part", choices=("batch", "kill"), required=True)
    args = parser.parse_args()
    CLI = args.cli

    failures = passed = 0
    with tempfile.TemporaryDirectory(prefix="brimsel-nofilelost-") as tmp:
        tmp = pathlib.Path(tmp)
        audio = audio_stream(tmp)
        if args.part == "batch":
            cases = [(f"{policy} {'copy' if copy else 'move'}",
                      lambda b, p=policy, c=copy: check_batch(p, c, audio, b))
                     for policy in ("skip", "overwrite", "number") for copy in (False, True)]
        else:
            cases = [(point, lambda b, p=point: check_kill(p, audio, b))
                     for point in ("before_copy", "during_copy", "copy_named", "after_copy",
                                   "copy_delay",
                                   "between_moves", "move_delay",
                                   "group_in_flight")]
        for index, (name, case) in enumerate(cases):
            base = tmp / f"case{index}"
            base.mkdir()
            try:
                note = case(base)
                passed += 1
                print(f"ok   {name}: {note}", flush=True)
            except Failure as failure:
                failures += 1
                print(f"FAIL {name}: {failure}", flush=True)
            finally:
                unlock(base)
                shutil.rmtree(base, ignore_errors=True)
    print(f"no file lost ({args.part}): {passed} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
