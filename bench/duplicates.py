#!/usr/bin/python3
"""The duplicates benchmark: `brimsel-cli duplicates` against `jdupes -r` and `rmlint` on one
tree, and the cost of `rename --duplicates` on a batch without duplicates.

    bench/duplicates.py [--files N] [--runs R] [--rename-only] [BUILD_DIR]
                                                          # defaults: 10000, 3, ./build

The tree: N MPEG files of about 20 KB with audio of their own (make_files.py --distinct), of
which 10% are byte-for-byte copies of other files and 10% copies retagged (a new ID3v2 tag,
an ID3v1 tag added). Every program runs R times on a warm page cache, in turn; the figures are
the medians of wall time, the bytes each read (rchar of /proc/PID/io, read as the process
ends), and what each found: the files beyond the first of each group it reported.
`--rename-only` leaves the finders out and times only the rename figures below.

The rename figures: a library filled from 2,000 such files, then a batch of 2,000 other files
(no duplicates among them or in the library) filed into it, with and without
--duplicates=keep, alternating, each real run on a fresh copy of the library and the batch.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run(args, cwd=None, env=None, output=None):
    """Runs `args` to the end; returns (seconds, bytes read, standard output)."""
    out = open(output, "wb") if output else subprocess.PIPE
    start = time.perf_counter()
    child = subprocess.Popen(args, cwd=cwd, env=env, stdout=out, stderr=subprocess.DEVNULL)
    stdout = b""
    if out is subprocess.PIPE:
        stdout = child.stdout.read()
    # The process has ended but is not reaped yet: its I/O counts are still there to read.
    os.waitid(os.P_PID, child.pid, os.WEXITED | os.WNOWAIT)
    seconds = time.perf_counter() - start
    with open(f"/proc/{child.pid}/io") as f:
        rchar = int(next(line for line in f if line.startswith("rchar:")).split()[1])
    child.wait()
    if output:
        out.close()
    if child.returncode not in (0, 1):
        sys.exit(f"failed ({child.returncode}): {' '.join(args)}")
    return seconds, rchar, stdout


def found_jdupes(stdout, _):
    sets = [block.splitlines() for block in stdout.decode().split("\n\n") if block.strip()]
    return sum(len(s) - 1 for s in sets)


def found_rmlint(_, work):
    with open(os.path.join(work, "rmlint.json")) as f:
        entries = json.load(f)
    return sum(1 for e in entries if e.get("type") == "duplicate_file" and not e["is_original"])


def found_brimsel(stdout, _):
    return sum(len(json.loads(line)["files"]) - 1 for line in stdout.decode().splitlines())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--files", type=int, default=10000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--rename-only", action="store_true")
    parser.add_argument("build", nargs="?", default="build")
    options = parser.parse_args()
    cli = os.path.abspath(os.path.join(options.build, "cli", "brimsel-cli"))
    for program in (cli, shutil.which("jdupes"), shutil.which("rmlint")):
        if not program or not os.access(program, os.X_OK):
            sys.exit(f"missing {program or 'jdupes or rmlint'} (Debian packages jdupes, rmlint)")
    work = tempfile.mkdtemp(prefix="brimsel-duplicates-")
    try:
        env = dict(os.environ, HOME=os.path.join(work, "home"),
                   XDG_STATE_HOME=os.path.join(work, "home", "state"),
                   XDG_DATA_HOME=os.path.join(work, "home", "data"))
        os.makedirs(env["XDG_STATE_HOME"])
        os.makedirs(env["XDG_DATA_HOME"])
        if not options.rename_only:
            tree = os.path.join(work, "tree")
            copies = options.files // 10
            subprocess.run([sys.executable, os.path.join(HERE, "make_files.py"), "--distinct", tree,
                            str(options.files), str(copies), str(copies)], check=True)
            size = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(tree) for f in fs)
            print(f"tree: {options.files} files, {size / 1e6:.1f} MB; {copies} exact copies, "
                  f"{copies} retagged copies")
            subprocess.run(["cat"] + [os.path.join(d, f) for d, _, fs in os.walk(tree) for f in fs],
                           stdout=subprocess.DEVNULL, check=True)  # a warm page cache for all
            programs = [
                ("jdupes -r", ["jdupes", "-r", "-q", tree], found_jdupes),
                ("rmlint", ["rmlint", "-T", "df", "-o", "json:rmlint.json", tree], found_rmlint),
                ("brimsel-cli duplicates -r", [cli, "duplicates", "-r", "--json", tree],
                 found_brimsel),
                ("brimsel-cli duplicates -r -j 1", [cli, "duplicates", "-r", "-j", "1", "--json",
                                                    tree], found_brimsel),
            ]
            figures = {name: [] for name, _, _ in programs}
            found = {}
            read = {}
            for _ in range(options.runs):
                for name, args, count in programs:
                    seconds, rchar, stdout = run(args, cwd=work, env=env)
                    figures[name].append(seconds)
                    read[name] = rchar
                    found[name] = count(stdout, work)
            base = statistics.median(figures["jdupes -r"])
            print(f"{'program':32} {'seconds':>8} {'x jdupes':>9} {'MB read':>8} {'found':>6}")
            for name, _, _ in programs:
                median = statistics.median(figures[name])
                print(f"{name:32} {median:8.3f} {median / base:9.2f} {read[name] / 1e6:8.1f} "
                      f"{found[name]:6d}")
            print(f"(expected: {copies} exact copies, {2 * copies} with the retagged ones)")

        # rename --duplicates on a batch without duplicates, into a library.
        half = 2000
        pool = os.path.join(work, "pool")
        subprocess.run([sys.executable, os.path.join(HERE, "make_files.py"), "--distinct", pool,
                        str(2 * half)], check=True)
        library = os.path.join(work, "library")
        batch = os.path.join(work, "batch")
        os.makedirs(library)
        os.makedirs(batch)
        for folder in sorted(os.listdir(pool)):
            target = library if int(folder) < half // 100 else batch
            shutil.move(os.path.join(pool, folder), os.path.join(target, folder))
        pattern = "%artist%/%title%"
        subprocess.run([cli, "rename", "-r", "--prune", "--to", library, "-p", pattern, library],
                       env=env, check=True, stdout=subprocess.DEVNULL)
        times = {"without": [], "with": []}
        for _ in range(max(options.runs, 5)):
            for key, extra in (("without", []), ("with", ["--duplicates=keep"])):
                for folder, source in (("lib", library), ("in", batch)):
                    target = os.path.join(work, folder)
                    shutil.rmtree(target, ignore_errors=True)
                    shutil.copytree(source, target)
                shutil.rmtree(env["XDG_STATE_HOME"])
                os.makedirs(env["XDG_STATE_HOME"])
                seconds, _, _ = run([cli, "rename", "-r", "--to", os.path.join(work, "lib"),
                                     "-p", pattern, *extra, os.path.join(work, "in")],
                                    env=env, output=os.devnull)
                times[key].append(seconds)
        without = statistics.median(times["without"])
        with_option = statistics.median(times["with"])
        print(f"rename of {half} files into a library of {half}: {without:.3f} s, with "
              f"--duplicates=keep {with_option:.3f} s: {with_option / without:.2f}x")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
