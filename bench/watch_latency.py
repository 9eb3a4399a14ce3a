#!/usr/bin/python3
"""The watcher's delay: the time from the last write of a file into a watched folder to its
rename line (settle plus batch), for N files written at once, against a plain `rename` of the
same files in the same run.

    bench/watch_latency.py [--settle=SECONDS] [BUILD_DIR] [N...]     (defaults: 5, ./build, 1 1000)

For each N it writes N tagged files (bench/make_files.py) into an empty folder that
`brimsel-cli watch --json` watches, and prints the time from the last write to the first and to
the last rename line; the delay beyond the settle time; and that extra time as a ratio to the
wall time of `brimsel-cli rename --json` on a copy of the same files. HOME and the XDG folders
point into a temporary folder, so the journals are thrown away with it.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    settle = 5.0
    args = []
    for arg in sys.argv[1:]:
        if arg.startswith("--settle="):
            settle = float(arg.split("=", 1)[1])
        else:
            args.append(arg)
    build = args[0] if args and not args[0].isdigit() else "build"
    counts = [int(a) for a in args if a.isdigit()] or [1, 1000]
    cli = os.path.abspath(os.path.join(build, "cli", "brimsel-cli"))
    work = tempfile.mkdtemp(prefix="brimsel-watch-bench-")
    env = dict(os.environ, HOME=work, XDG_STATE_HOME=os.path.join(work, "state"),
               XDG_DATA_HOME=os.path.join(work, "data"))
    try:
        print(f"settle {settle:g} s; seconds after the last write")
        print(f"{'files':>6} {'first line':>11} {'last line':>10} {'beyond settle':>14} "
              f"{'rename alone':>13} {'ratio':>6}")
        for count in counts:
            source = os.path.join(work, f"files-{count}")
            subprocess.run([sys.executable, os.path.join(HERE, "make_files.py"), source,
                            str(count)], check=True)
            contents = {}
            for name in sorted(os.listdir(source)):
                with open(os.path.join(source, name), "rb") as f:
                    contents[name] = f.read()

            # The baseline: rename alone, on a copy of the same files.
            copy = os.path.join(work, f"copy-{count}")
            shutil.copytree(source, copy)
            start = time.monotonic()
            subprocess.run([cli, "rename", "--json", copy], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            alone = time.monotonic() - start

            incoming = os.path.join(work, f"incoming-{count}")
            os.makedirs(incoming)
            watcher = subprocess.Popen([cli, "watch", "--json", f"--settle={settle:g}", incoming],
                                       env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            while b"watching" not in watcher.stderr.readline():
                pass
            for name, data in contents.items():
                with open(os.path.join(incoming, name), "wb") as f:
                    f.write(data)
            last_write = time.monotonic()
            first = None
            for _ in range(count):
                watcher.stdout.readline()
                first = first or time.monotonic()
            last = time.monotonic()
            watcher.terminate()
            watcher.communicate(timeout=60)
            beyond = last - last_write - settle
            print(f"{count:>6} {first - last_write:>11.2f} {last - last_write:>10.2f} "
                  f"{beyond:>14.2f} {alone:>13.2f} {beyond / alone:>6.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
