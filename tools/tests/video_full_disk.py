#!/usr/bin/env python3
"""Videos on a disk that fills up at any point: formix-run FORMIX_RUN.

For each format, a small tmpfs of its own per case is filled so that 0 bytes,
one page, a quarter, half, three quarters, all but a page of the video, or
more than the whole video are free; then formix-run writes the video there
over an older one. Each case must end in one of two ways: exit code 0 with a
whole video (ffprobe finds every frame, FFmpeg decodes it without a word), or
exit code 2 with one line and the older video as it was; never anything left
beside them. Mounting needs root: exit code 77 (skipped) otherwise.
"""
import os
import subprocess
import sys
import tempfile

EVENTS = "600"
FORMATS = [".mp4", ".webm", ".gif", ".mkv"]
PAGE = 4096
OLDER = b"an older video\n"


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=120, **kwargs)


def packets(video):
    probe = run(["ffprobe", "-v", "error", "-count_packets", "-select_streams", "v:0",
                 "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", video])
    return int(probe.stdout) if probe.returncode == 0 and not probe.stderr else -1


def whole(video, frames):
    decoded = run(["ffmpeg", "-v", "error", "-i", video, "-f", "null", "-"])
    return packets(video) == frames and decoded.stdout + decoded.stderr == ""


def free_bytes(folder):
    status = os.statvfs(folder)
    return status.f_bavail * status.f_frsize


def on_small_disk(disk, older, free, then):
    """Mounts a tmpfs at `disk` with `older` and `free` bytes left, runs `then`."""
    subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={free + 16 * PAGE}", "none", disk],
                   check=True)
    try:
        with open(older, "wb") as file:
            file.write(OLDER)
        with open(os.path.join(disk, "filler"), "wb") as filler:
            filler.write(b"\0" * (free_bytes(disk) - free))
        if free_bytes(disk) != free:
            raise RuntimeError(f"could not leave {free} bytes free, {free_bytes(disk)} are")
        return then()
    finally:
        subprocess.run(["umount", disk], check=True)


def main():
    if len(sys.argv) != 2:
        print("usage: video_full_disk.py FORMIX_RUN", file=sys.stderr)
        return 2
    if os.geteuid() != 0:
        print("video_full_disk: skipped, mounting a small disk needs root")
        return 77
    formix_run = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        disk = os.path.join(work, "disk")
        os.mkdir(disk)
        for extension in FORMATS:
            reference = os.path.join(work, "reference" + extension)
            made = run([formix_run, "--events", EVENTS, "--video", reference])
            if made.returncode != 0:
                failures.append(f"{extension}: the run on a disk with room failed: {made.stderr}")
                continue
            size, frames = os.path.getsize(reference), packets(reference)
            points = sorted({0, PAGE, size // 4, size // 2, 3 * size // 4, size - PAGE,
                             size + 64 * PAGE})
            outcomes = []
            video = os.path.join(disk, "keep" + extension)

            def case():
                result = run([formix_run, "--events", EVENTS, "--video", video])
                left = sorted(set(os.listdir(disk)) - {"filler", os.path.basename(video)})
                with open(video, "rb") as kept:
                    return result, left, kept.read()

            for free in (point // PAGE * PAGE for point in points):
                result, left, content = on_small_disk(disk, video, free, case)
                name = f"{extension} with {free} of {size} bytes free"
                outcomes.append(result.returncode)
                if left:
                    failures.append(f"{name}: left {left}")
                if result.returncode == 2:
                    if content != OLDER:
                        failures.append(f"{name}: exit code 2, and the older video is gone")
                    if result.stderr.count("\n") != 1 or not result.stderr.startswith(
                            "formix-run: --video: "):
                        failures.append(f"{name}: not one line: {result.stderr!r}")
                elif result.returncode == 0:
                    with open(os.path.join(work, "check" + extension), "wb") as copy:
                        copy.write(content)
                    if not whole(copy.name, frames):
                        failures.append(f"{name}: exit code 0 with a video that is not whole")
                else:
                    failures.append(f"{name}: exit code {result.returncode}: {result.stderr}")
            if outcomes[0] != 2 or outcomes[-1] != 0:
                failures.append(f"{extension}: exit codes {outcomes} from a full disk to room")
            print(f"{extension}: {len(outcomes)} fill points, exit codes {outcomes}")
    for failure in failures:
        print("video_full_disk:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
