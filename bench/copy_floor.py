#!/usr/bin/python3
"""The floor of the tag benchmark: what any safe rewrite of a file must at least do.

For each *.mp3 of a folder (sorted by name): copy it to a hidden file beside it in the kernel
(copy_file_range), put the copy on the disk (fsync) and rename it over the file. It reads no
tag and writes none.

  copy_floor.py FOLDER
"""
import os
import sys


def main():
    folder = sys.argv[1]
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".mp3"):
            continue
        path = os.path.join(folder, name)
        temporary = os.path.join(folder, ".floor-" + name)
        with open(path, "rb") as source, open(temporary, "wb") as copy:
            size = os.fstat(source.fileno()).st_size
            while size > 0:
                done = os.copy_file_range(source.fileno(), copy.fileno(), size)
                if done == 0:
                    break
                size -= done
            os.fsync(copy.fileno())
        os.rename(temporary, path)


if __name__ == "__main__":
    main()
