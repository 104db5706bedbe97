#!/usr/bin/python3
"""Writes the service worker of a built site: the list of every file and a cache name
made from their contents, so each build gets a cache of its own. Usage:
    offline.py SW_TEMPLATE SITE_DIR
Writes SITE_DIR/sw.js and SITE_DIR/build.json (the build's name and its files).
"""

import hashlib
import json
import os
import sys
import urllib.parse

OWN = {"sw.js", "build.json"}


def site_files(site):
    files = []
    for base, _, names in os.walk(site):
        for name in names:
            rel = os.path.relpath(os.path.join(base, name), site).replace(os.sep, "/")
            if rel not in OWN:
                files.append(rel)
    return sorted(files)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    template, site = argv[1], argv[2]
    files = site_files(site)
    digest = hashlib.sha256()
    for rel in files:
        digest.update(rel.encode() + b"\0")
        with open(os.path.join(site, rel), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    build = digest.hexdigest()[:16]
    # build.json is cached too: the page reads its list of pictures from it.
    urls = [urllib.parse.quote(rel) for rel in files] + ["build.json"]
    with open(template, encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@CACHE@", "quillmarsh-" + build).replace("@FILES@", json.dumps(urls, indent=1))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    with open(os.path.join(site, "build.json"), "w", encoding="utf-8") as f:
        json.dump({"build": build, "files": files}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv)
