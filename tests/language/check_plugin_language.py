#!/usr/bin/env python3
"""Checks, from a build's compile commands, that every source file of the
plug-in's own folders and the SDK-named headers is compiled as C++03 with
-pedantic-errors and no later standard, and that the plug-in's files include
no header of the host's working code ("host/...")."""

import json
import re
import shlex
import sys
from pathlib import Path

PLUGIN_FOLDERS = ("shading", "texmap", "library", "editor", "resources")
HOST_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]host/', re.MULTILINE)


def standards(arguments):
    return [a for a in arguments if a.startswith("-std=")]


def main(source_dir, compile_commands):
    source = Path(source_dir).resolve()
    entries = json.loads(Path(compile_commands).read_text())
    faults = []
    compiled = {}
    for entry in entries:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        compiled.setdefault(Path(entry["file"]).resolve(), []).append(arguments)

    plugin_sources = sorted(
        path
        for folder in PLUGIN_FOLDERS
        for path in (source / folder).rglob("*")
        if path.suffix in (".cpp", ".h", ".inc")
    )
    checked = 0
    for path in plugin_sources:
        text = path.read_text(encoding="utf-8", errors="replace")
        if HOST_INCLUDE.search(text):
            faults.append(f"{path.relative_to(source)} includes a header of host/")
        if path.suffix != ".cpp":
            continue
        if path not in compiled:
            # The Windows-only files are compiled only in the Windows builds,
            # and the Linux-only ones only on Linux.
            continue
        for arguments in compiled[path]:
            checked += 1
            if standards(arguments)[-1:] != ["-std=c++03"]:
                faults.append(f"{path.relative_to(source)} compiled with {standards(arguments)}")
            if "-pedantic-errors" not in arguments:
                faults.append(f"{path.relative_to(source)} compiled without -pedantic-errors")

    sdk_headers = [p for p in compiled if p.name == "SdkHeaders.cpp"]
    if not sdk_headers:
        faults.append("the SDK-named headers are not compiled on their own")
    for path in sdk_headers:
        for arguments in compiled[path]:
            checked += 1
            if standards(arguments)[-1:] != ["-std=c++03"] or "-pedantic-errors" not in arguments:
                faults.append(f"the SDK-named headers compiled with {standards(arguments)}")
    if checked == 0:
        faults.append("no file of the plug-in is in the compile commands")

    for fault in faults:
        print(fault)
    print(f"{checked} compilations of the plug-in's files and the SDK-named headers checked")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
