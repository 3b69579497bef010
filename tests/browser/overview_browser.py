#!/usr/bin/python3
"""The overview pages in a real browser: headless Chromium, driven by chromedriver, opens
/oversikt/ of a data server with a verified calibration, follows a county and an area, and finds
there the winter density the verifier stored and the fit raviksql_R2.php serves. It also checks
that an imported area name is shown as text, that the table sorts, and that no page is wider
than a phone's screen. With RAVIK_SHOTS set to a folder, each page is saved there at 1366 and
390 px width.

    overview_browser.py RAVIK_DATASERVER SEED_DATA_DIR
"""
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

UPLOAD = ("a=program&b=0123456789abcdef&c=0,606&d=254&e=17,500&f=14012013&g=tkwjooqio&h=-3,200"
          "&i=8&j=2&k=2&l=1,780&m=11")
R2 = "a=14&b=1&c=2013&d=tkwjooqio&e=8&f=2&g=2"
HOSTILE = "<script>alert('x')</script> & <b>Dal</b>"
AREAS_HEADER = ("lan;afo;namn;lansnamn;jaktareal_ha;landareal_ha;skogsmark_ha;oppen_mark_a_ha;"
                "oppen_mark_b_ha;bebyggd_mark_ha;barkraft;barkraft_trend\n")


def fetch(url):
    # Straight to the local server, whatever proxy the environment names.
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    with opener.open(url, timeout=30) as answer:
        return answer.read().decode("utf-8")


def decimal(x, decimals):
    return f"{x:.{decimals}f}".replace(".", ",")


def start_server(program, seed, db):
    server = subprocess.Popen([program, "--port", "0", "--db", db, "--seed-data", seed],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline()
    match = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
    if not match:
        server.kill()
        sys.exit(f"the server did not start: {line!r}")
    return server, f"http://127.0.0.1:{match.group(1)}"


def wait_verified(db):
    for _ in range(600):
        with sqlite3.connect(db) as c:
            if c.execute("SELECT count(*) FROM calibrations WHERE status = 'pending'").fetchone()[0] == 0:
                return c.execute("SELECT winter_density FROM calibrations WHERE status = 'verified' "
                                 "AND county = 14 AND area = 1").fetchone()[0]
        time.sleep(0.1)
    sys.exit("the upload was not verified")


def browser():
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=1366,900", "--lang=sv-SE"):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def shoot(driver, name):
    folder = os.environ.get("RAVIK_SHOTS")
    for width in (1366, 390):
        driver.set_window_size(width, 900)
        # A phone's width shows every page whole: wide tables scroll in their own box.
        overflow = driver.execute_script("return document.documentElement.scrollWidth - window.innerWidth")
        assert overflow <= 0, f"{name} is {overflow} px wider than {width} px"
        if folder:
            height = driver.execute_script("return document.documentElement.scrollHeight")
            driver.set_window_size(width, min(height + 150, 6000))
            driver.save_screenshot(os.path.join(folder, f"{name}-{width}.png"))
    driver.set_window_size(1366, 900)


def check_pages(driver, base, density, fit):
    driver.get(base + "/oversikt/")
    assert driver.find_element(By.TAG_NAME, "h1").text == "Älgförvaltningsområden i landet"
    assert driver.find_elements(By.CSS_SELECTOR, "svg[role=img] title"), "the country's charts are labelled"
    shoot(driver, "landet")
    driver.find_element(By.LINK_TEXT, "Västra Götaland").click()
    assert driver.find_element(By.TAG_NAME, "h1").text == "Västra Götalands län"
    names = [a.text for a in driver.find_elements(By.CSS_SELECTOR, "#omraden tbody td:first-child a")]
    assert HOSTILE in names, names
    # Sorting by the winter density, highest first, brings the estimated area to the top.
    header = driver.find_element(By.CSS_SELECTOR, "#omraden thead th:nth-child(2) button")
    header.click()
    header.click()
    assert header.find_element(By.XPATH, "..").get_attribute("aria-sort") == "descending"
    first = driver.find_element(By.CSS_SELECTOR, "#omraden tbody tr:first-child")
    assert first.find_element(By.CSS_SELECTOR, "td:nth-child(2)").text == decimal(density, 1), first.text
    shoot(driver, "lan-14")
    first.find_element(By.CSS_SELECTOR, "td:first-child a").click()
    assert driver.find_element(By.TAG_NAME, "h1").text == "Älgförvaltningsområde 1 Norra Dal"
    shown = driver.find_element(By.ID, "vintertathet").text
    assert shown == decimal(density, 1) + " älgar per 1000 ha", (shown, density)
    assert driver.find_element(By.ID, "anpassning").text == fit, fit
    assert len(driver.find_elements(By.CSS_SELECTOR, "figure svg rect[width='10']")) == 2, "the surveys are drawn"
    shoot(driver, "omrade-14-1")
    driver.get(base + "/oversikt/lan/14/omrade/98/")
    assert driver.find_element(By.TAG_NAME, "h1").text == HOSTILE
    assert driver.execute_script("return document.querySelectorAll('main script, main b').length") == 0
    driver.get(base + "/oversikt/lan/14/omrade/77/")
    assert driver.find_element(By.TAG_NAME, "h1").text == "Sidan finns inte"
    shoot(driver, "saknas")


def main():
    program, seed = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        db = os.path.join(folder, "dataserver.sqlite")
        areas = os.path.join(folder, "omraden.csv")
        with open(areas, "w", encoding="utf-8") as f:
            f.write(AREAS_HEADER + f"14;98;{HOSTILE};Västra Götaland;5000;5000;4000;500;300;200;20;0\n")
        # The first start creates the database with the seed data; the file is imported after it.
        server, base = start_server(program, seed, db)
        server.terminate()
        server.wait(timeout=10)
        surveys = os.path.join(folder, "inventeringar.csv")
        with open(surveys, "w", encoding="utf-8") as f:
            f.write("lan;afo;ar;tathet;cv;metod\n14;1;2019;17,5;20%;flyginventering\n"
                    "14;1;2023;21,0;0,15;spillningsinventering\n")
        subprocess.run([program, "--db", db, "--import", areas, "--import-surveys", surveys], check=True,
                       stdout=subprocess.DEVNULL)
        server, base = start_server(program, seed, db)
        driver = None
        try:
            assert fetch(f"{base}/produktion/hr2sql.php?{UPLOAD}") == "Registrerat"
            density = wait_verified(db)
            fit = fetch(f"{base}/produktion/raviksql_R2.php?{R2}").split(";")[1]
            driver = browser()
            check_pages(driver, base, density, fit)
        finally:
            if driver:
                driver.quit()
            server.terminate()
            server.wait(timeout=10)
    print("overview pages in the browser: ok")


if __name__ == "__main__":
    main()
