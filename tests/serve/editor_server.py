"""Starts quiltra serve for a test, and a headless Chromium to look at it.

Every wait is for a condition, with a time limit; the server listens on a
free port of the loopback address, chosen by the system, and is stopped
(Ctrl-C, as a user stops it) at the end.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

# Chromium as root, on a machine with no network: no sandbox, no GPU, and
# none of its own connections, which the closed network would refuse.
CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-dev-shm-usage", "--window-size=1400,1000",
]
CHROMEDRIVER = "/usr/bin/chromedriver"
CHROMIUM = "/usr/bin/chromium"


class EditorServer:
    """quiltra serve in a process of its own, with its address read from
    what it prints."""

    def __init__(self, tool, args, uploads, start_seconds=60):
        self.process = subprocess.Popen(
            [tool, "serve", "--port", "0", "--uploads", uploads] + list(args),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.output = []
        deadline = time.monotonic() + start_seconds
        self.address = None
        while self.address is None:
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.stop()
                raise RuntimeError("quiltra serve did not start: " + "".join(self.output) +
                                   self.process.stderr.read())
            line = self.process.stdout.readline()
            self.output.append(line)
            match = re.search(r"(http://[^\s]+/\?token=([0-9a-f]+))", line)
            if match:
                self.address = match.group(1)
                self.token = match.group(2)
        match = re.match(r"http://([^/]+):(\d+)/", self.address)
        self.host, self.port = match.group(1), int(match.group(2))
        self.origin = f"http://{self.host}:{self.port}"

    def running(self):
        return self.process.poll() is None

    def stop(self, seconds=30):
        """Ctrl-C, then the rest of what it printed; (status, stdout, stderr)."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGINT)
        try:
            out, err = self.process.communicate(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            out, err = self.process.communicate()
        return self.process.returncode, "".join(self.output) + out, err


def new_browser(download_folder=None):
    """A headless Chromium under chromedriver, with a profile of its own."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    profile = tempfile.mkdtemp(prefix="quiltra-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in CHROMIUM_FLAGS:
        options.add_argument(flag)
    options.add_argument(f"--user-data-dir={profile}")
    if download_folder:
        options.add_experimental_option("prefs", {
            "download.default_directory": download_folder,
            "download.prompt_for_download": False,
        })
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.set_script_timeout(60)
    original_quit = driver.quit

    def quit_and_clean():
        try:
            original_quit()
        finally:
            shutil.rmtree(profile, ignore_errors=True)

    driver.quit = quit_and_clean
    return driver


def wait_for(condition, seconds, what):
    """Polls condition until it gives something true; fails naming what."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"waited {seconds} s for {what}")
        time.sleep(0.05)


def tool_path():
    return os.environ["QUILTRA_TOOL"]


def scratch_with_samples(prefix):
    """A scratch folder holding a copy of the sample textures in images/:
    (folder, images folder, uploads folder to be)."""
    work = tempfile.mkdtemp(prefix=prefix)
    images = os.path.join(work, "images")
    shutil.copytree(os.environ["QUILTRA_SAMPLES"], images)
    return work, images, os.path.join(work, "uploads")
