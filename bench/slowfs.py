#!/usr/bin/python3
"""A network share, simulated: a FUSE file system that shows a backing folder and waits 1 ms in
every request (multithreaded, so requests that come at once wait at once). It counts the requests
of each kind and writes the counts to COUNTS_FILE when it is unmounted.

    slowfs.py BACKING MOUNTPOINT COUNTS_FILE [DELAY_MS] [nocache]   (Debian package python3-fuse)

With `nocache` the kernel keeps no attribute and no name it was told (attr_timeout=0,
entry_timeout=0), as an NFS share mounted with `actimeo=0` behaves: every look and every name
handed to the kernel asks the server again. With SLOWFS_LOG set to a file, each request is also
written there as it comes, its kind and its path.
"""
import collections
import errno
import os
import stat
import sys
import threading
import time

import fuse

fuse.fuse_python_api = (0, 2)


class OpenFile:
    def __init__(self, fd):
        self.fd = fd


class SlowFS(fuse.Fuse):
    def __init__(self, backing, counts_file, delay, *args, **kw):
        super().__init__(*args, **kw)
        self.backing = backing
        self.counts_file = counts_file
        self.delay = delay
        self.counts = collections.Counter()
        self.lock = threading.Lock()
        log = os.environ.get("SLOWFS_LOG")
        self.log = open(log, "w", buffering=1) if log else None

    def _wait(self, kind, path=""):
        with self.lock:
            self.counts[kind] += 1
            if self.log:
                self.log.write(f"{kind} {path} [{self.GetContext().get('pid')}]\n")
        time.sleep(self.delay)

    def _real(self, path):
        return self.backing + path

    def _call(self, kind, function, *args, path=None):
        if path is None:
            path = args[0][len(self.backing):] if args and isinstance(args[0], str) else ""
        self._wait(kind, path)
        try:
            return function(*args)
        except OSError as error:
            return -error.errno

    def getattr(self, path):
        return self._call("getattr", os.lstat, self._real(path))

    def access(self, path, mode):
        return self._call("access", lambda: 0 if os.access(self._real(path), mode) else -errno.EACCES,
                          path=path)

    def readdir(self, path, offset):
        # Each entry with its type, as SMB and NFS shares report them: a listing needs no look
        # at each file.
        self._wait("readdir", path)
        yield fuse.Direntry(".", type=stat.S_IFDIR)
        yield fuse.Direntry("..", type=stat.S_IFDIR)
        with os.scandir(self._real(path)) as entries:
            for entry in entries:
                kind = entry.stat(follow_symlinks=False).st_mode
                yield fuse.Direntry(entry.name, type=stat.S_IFMT(kind))

    def open(self, path, flags):
        # An object, not the bare descriptor: python-fuse takes an int result for a status.
        return self._call("open", lambda: OpenFile(os.open(self._real(path), flags)), path=path)

    def read(self, path, size, offset, handle):
        return self._call("read", os.pread, handle.fd, size, offset, path=path)

    def release(self, path, flags, handle):
        return self._call("release", os.close, handle.fd, path=path)

    def rename(self, old, new):
        return self._call("rename", os.rename, self._real(old), self._real(new),
                          path=f"{old} -> {new}")

    def link(self, target, name):
        return self._call("link", os.link, self._real(target), self._real(name), path=name)

    def unlink(self, path):
        return self._call("unlink", os.unlink, self._real(path))

    def mkdir(self, path, mode):
        return self._call("mkdir", os.mkdir, self._real(path), mode)

    def statfs(self):
        return self._call("statfs", os.statvfs, self.backing)

    def fsdestroy(self):
        with open(self.counts_file, "w") as out:
            for kind, count in sorted(self.counts.items()):
                out.write(f"{kind} {count}\n")


def main():
    backing, mountpoint, counts_file = sys.argv[1:4]
    delay = float(sys.argv[4]) / 1000 if len(sys.argv) > 4 else 0.001
    no_cache = len(sys.argv) > 5 and sys.argv[5] == "nocache"
    server = SlowFS(os.path.abspath(backing), counts_file, delay, dash_s_do="setsingle")
    server.fuse_args.mountpoint = mountpoint
    server.fuse_args.add("fsname=brimsel-slowfs")
    if no_cache:
        server.fuse_args.add("attr_timeout=0")
        server.fuse_args.add("entry_timeout=0")
        server.fuse_args.add("negative_timeout=0")
    server.main()


main()
