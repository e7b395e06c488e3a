#!/usr/bin/python3
"""The frames of formix-run keep their pixels.

frame_pixels.py FORMIX_RUN PIXELS_DIR runs formix-run with --frames for each run
below and checks every frame it writes: pngcheck must find no fault in the
file, PIL (a decoder of its own) must read it, and its decoded RGB pixels must
be those recorded in PIXELS_DIR/RUN.txt, one line a frame: name, width,
height and a digest of the pixels. The records were written by the build from
before the frames were encoded by our own writer; --record writes them anew
from the FORMIX_RUN given.
"""

import hashlib
import os
import subprocess
import sys
import tempfile

from PIL import Image

# name: formix-run's options besides --frames
RUNS = {
    "default-colony": ["--events", "300"],
    "thousand-ants-at-once": ["--ants", "1000", "--delay", "0", "--seed", "11",
                              "--events", "1500", "--every", "5"],
    "small-window": ["--size", "131x77", "--seed", "3", "--events", "200", "--every", "2"],
}


def frame_lines(formix_run, options, folder):
    subprocess.run([formix_run, *options, "--frames", folder], check=True,
                   stdout=subprocess.DEVNULL)
    names = sorted(name for name in os.listdir(folder) if name.endswith(".png"))
    faults = subprocess.run(["pngcheck", "-q", *names], cwd=folder, capture_output=True,
                            text=True)
    if faults.returncode != 0:
        sys.exit("pngcheck finds faults:\n" + faults.stdout + faults.stderr)
    lines = []
    for name in names:
        with Image.open(os.path.join(folder, name)) as picture:
            pixels = picture.convert("RGB")
            digest = hashlib.sha256(pixels.tobytes()).hexdigest()[:16]
            lines.append(f"{name} {pixels.width} {pixels.height} {digest}\n")
    return lines


def main():
    record = "--record" in sys.argv
    arguments = [word for word in sys.argv[1:] if word != "--record"]
    if len(arguments) != 2:
        sys.exit("usage: frame_pixels.py [--record] FORMIX_RUN PIXELS_DIR")
    formix_run, pixels_dir = arguments
    failed = False
    for run, options in RUNS.items():
        with tempfile.TemporaryDirectory() as folder:
            lines = frame_lines(formix_run, options, folder)
        path = os.path.join(pixels_dir, run + ".txt")
        if record:
            with open(path, "w") as file:
                file.writelines(lines)
            continue
        with open(path) as file:
            expected = file.readlines()
        if lines != expected:
            wrong = [a.split()[0] for a, b in zip(lines, expected) if a != b]
            print(f"{run}: {len(lines)} frames, {len(expected)} recorded; differing: "
                  f"{' '.join(wrong[:10]) or '(the count)'}")
            failed = True
        else:
            print(f"{run}: {len(lines)} frames, every pixel as recorded")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
