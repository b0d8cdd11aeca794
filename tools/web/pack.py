#!/usr/bin/python3
"""Lays out the browser page in SITE: the page's own files, the programs (without threads at the
top, with threads in mt/), the icons, and the asset files in packs of about PACK_BYTES each
(a browser fetches a few dozen large files much faster than 1,256 small ones), listed in
files.json in fetch order: the first pack holds the first screen's files (those the shell's and
the kit's manifests name, or the atlas pages holding them).
Prints the file count and the download size, raw and compressed.
Usage: pack.py SOURCE_ROOT ASSETS_DIR PROGRAM_ST_DIR PROGRAM_MT_DIR|- SITE"""
import gzip, hashlib, json, os, re, shutil, sys

FIRST_UNITS = ["shell", "kit"]
PACK_BYTES = 1 << 20


def manifest_names(path):
    from check_manifests import expand
    names = []
    for n, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.split("#", 1)[0].strip()
        if line:
            try:
                names.extend(expand(line))
            except ValueError as err:
                sys.exit(f"pack.py: {path}:{n}: {err}")
    return names


def atlas_pages(assets):
    """Picture name -> the atlas page that holds it, from the kit's Atlases.txt."""
    pages, page = {}, None
    path = os.path.join(assets, "Atlases.txt")
    if not os.path.isfile(path):
        return pages
    for raw in open(path, encoding="utf-8"):
        f = raw.split()
        if len(f) >= 2 and f[0] == "page":
            page = f[1]
        elif len(f) >= 2 and f[0] == "frame" and page:
            pages[f[1]] = page
    return pages


def copy(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copyfile(src, dst)


def main():
    global ROOT
    ROOT, assets, st, mt, site = sys.argv[1:6]
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)
    page = os.path.join(ROOT, "tools", "web", "page")
    core = ["index.html", "page.js", "manifest.webmanifest"]
    for f in core:
        copy(os.path.join(page, f), os.path.join(site, f))
    for f in ("toyphone.js", "toyphone.wasm"):
        copy(os.path.join(st, f), os.path.join(site, f))
        core.append(f)
    if mt != "-":
        for f in ("toyphone.js", "toyphone.wasm", "toyphone.worker.js"):
            if os.path.isfile(os.path.join(mt, f)):
                copy(os.path.join(mt, f), os.path.join(site, "mt", f))
                core.append("mt/" + f)
    # The benchmark's tour, when built: run by tools/bench/run.sh, never fetched by a visit.
    for flavour, folder in ((st, ""), (mt, "mt/")):
        for f in ("bench_tour.js", "bench_tour.wasm", "bench_tour.worker.js"):
            if flavour != "-" and os.path.isfile(os.path.join(flavour, "bench", f)):
                copy(os.path.join(flavour, "bench", f), os.path.join(site, folder + "bench", f))
    for size in (64, 128, 256, 512):
        name = f"ToyPhone_Icon_{size}.png"
        copy(os.path.join(assets, name), os.path.join(site, "icons", name))
        core.append("icons/" + name)

    files = sorted(f for f in os.listdir(assets) if os.path.isfile(os.path.join(assets, f)))
    held_in = atlas_pages(assets)
    first = {"Atlases.txt"} if "Atlases.txt" in files else set()
    sys.path.insert(0, os.path.join(ROOT, "tools", "assets"))
    import sources
    manifests = {u.name: u.file("manifest.txt") for u in sources.units(ROOT)}
    for unit in FIRST_UNITS:
        for name in manifest_names(manifests[unit]):
            # The engine takes a picture from its atlas page when one holds it.
            if name in held_in:
                first.add(held_in[name])
            elif name in files:
                first.add(name)
    sizes, contents = {}, {}
    digest = hashlib.sha256()
    for f in files:
        data = open(os.path.join(assets, f), "rb").read()
        sizes[f], contents[f] = len(data), data
        digest.update(f.encode() + b"\0" + hashlib.sha256(data).digest())
    for f in core:
        digest.update(f.encode() + b"\0" + hashlib.sha256(open(os.path.join(site, f), "rb").read()).digest())
    # Packs: the first screen's files alone in the first, the rest filled in name order.
    groups = [[f for f in files if f in first]]
    for f in files:
        if f in first:
            continue
        if len(groups) == 1 or sum(sizes[g] for g in groups[-1]) >= PACK_BYTES:
            groups.append([])
        groups[-1].append(f)
    # The layout counts too: a pack's name must never stand for other contents.
    digest.update(json.dumps(groups).encode())
    version = digest.hexdigest()[:16]
    os.makedirs(os.path.join(site, "packs"))
    packs = []
    for i, group in enumerate(groups):
        name = f"packs/{i:02d}-{version[:8]}.bin"
        entries, offset = [], 0
        with open(os.path.join(site, name), "wb") as out:
            for f in group:
                out.write(contents[f])
                entries.append([f, offset, sizes[f]])
                offset += sizes[f]
        packs.append({"file": name, "bytes": offset, "first": i == 0, "files": entries})
    listing = {"version": version, "packs": packs}
    with open(os.path.join(site, "files.json"), "w") as out:
        json.dump(listing, out, separators=(",", ":"))
    core.append("files.json")
    sw = open(os.path.join(page, "sw.js"), encoding="utf-8").read()
    sw = sw.replace("@VERSION@", version).replace("@CORE@", json.dumps(["./"] + core))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as out:
        out.write(sw)

    # What one visit downloads: the page, one program (the larger, with threads), every asset.
    program = ["mt/" + f for f in ("toyphone.js", "toyphone.wasm", "toyphone.worker.js") if "mt/" + f in core] \
        or ["toyphone.js", "toyphone.wasm"]
    visit = ["index.html", "page.js", "manifest.webmanifest", "files.json", "sw.js"] + program + \
        [p["file"] for p in packs]
    raw = packed = 0
    for f in visit:
        data = open(os.path.join(site, f), "rb").read()
        raw += len(data)
        packed += len(gzip.compress(data, 6))
    first_bytes = sum(sizes[f] for f in first if f in sizes)
    print(f"pack: {len(files)} asset files in {len(packs)} packs ({len(first)} files, {first_bytes / 1e6:.1f} MB, "
          f"before the first screen); "
          f"one visit downloads {raw / 1e6:.1f} MB, {packed / 1e6:.1f} MB compressed; version {version}")


if __name__ == "__main__":
    main()
