"""Starts a ravik-dataserver on seed data for the measurement scripts (not a test helper)."""

import os
import re
import subprocess
import time


def start_server(exe, data, folder, name="s"):
    """Starts `exe` on a free port with the database FOLDER/NAME.sqlite made from the seed data in
    `data`; returns the process and its base address. The server's log goes to FOLDER/NAME.log:
    a pipe read only until the address appears would fill during a long run and stop the server."""
    log_path = os.path.join(folder, name + ".log")
    with open(log_path, "w") as log:
        proc = subprocess.Popen([exe, "--port", "0", "--db", os.path.join(folder, name + ".sqlite"), "--seed-data", data],
                                stdout=log, stderr=subprocess.STDOUT, text=True)
    for _ in range(600):
        with open(log_path, encoding="utf-8", errors="replace") as f:
            m = re.search(r"(http://127\.0\.0\.1:\d+/produktion/)", f.read())
        if m:
            return proc, m.group(1)
        if proc.poll() is not None:
            break
        time.sleep(0.1)
    proc.kill()
    raise RuntimeError("ravik-dataserver did not start")
