#!/usr/bin/env python3
"""The scoreboard page in a real browser, headless Chromium driven through its DevTools
protocol: at 390 and 1,280 px every verdict cell is inside the viewport and nothing scrolls
sideways, even with every folder's details opened; each program's bar of verdicts, its parts and
its numbers in text, agrees with the table's column, on screen, printed and with scripts off;
what to explain again is the first section, each folder in it a link that opens its details; a
click on a column's header sorts the folders by it; with scripts off the page is whole; printed,
the details are there. Screenshots
are kept in OUTPUT.

    scoreboard-check.py CHECKER-COMMAND BUILT-PROGRAMS FAULTS CHROMIUM OUTPUT

The checker's command is one argument, its words parted by ';' (a CMake list).
"""
import atexit
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

try:
    import websocket
except ImportError:
    print("FAIL: Python's websocket module is missing (package python3-websocket)")
    sys.exit(1)

command, built, faults, chromium, output = sys.argv[1:6]
# A build without libarchive writes no feedback zip, so its page is not there to look at.
zips = "--no-zip" not in sys.argv[6:]
# A compile cache of its own, never the user's, removed at the end.
os.environ["XDG_CACHE_HOME"] = tempfile.mkdtemp()
atexit.register(shutil.rmtree, os.environ["XDG_CACHE_HOME"], True)
checker = [word for word in command.split(";") if word]
programs = ["profile", "profile-const", "logic", "greeting"]
failed = []
DATE = 1766516400  # 2025-12-23T19:00:00Z


def check(condition, what):
    if not condition:
        failed.append(what)
        print("FAIL:", what)


def make_class(root):
    """Long names that must wrap, a detail line far wider than a phone, and every kind of cell."""
    long_name = "Ana Beatriz Souza de Albuquerque Cavalcanti Figueiredo_10001_assignsubmission_file_"
    unbroken = "joao" * 20
    folders = {"long": long_name, "unbroken": unbroken, "bruno": "bruno", "carla": "carla",
               "davi": "davi"}
    for folder in folders.values():
        os.mkdir(os.path.join(root, folder))
    for program in programs:
        shutil.copy(os.path.join(built, program), os.path.join(root, long_name))
        shutil.copy(os.path.join(built, program), os.path.join(root, "carla"))
    shutil.copy(os.path.join(faults, "missing_blank", "profile"), os.path.join(root, unbroken))
    shutil.copy(os.path.join(faults, "does_not_compile", "profile-const.cpp"),
                os.path.join(root, "bruno"))
    # A source whose error the compiler quotes in one line of 200 characters.
    with open(os.path.join(root, "bruno", "logic.cpp"), "w", encoding="utf-8") as file:
        file.write("int main() { return " + "x" * 200 + "; }\n")
    return list(folders.values())


class Browser:
    """One headless Chromium, its own profile folder, a page in one flat session."""

    def __init__(self, work):
        self.profile = os.path.join(work, "profile")
        args = [chromium, "--headless", "--disable-gpu", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run",
                "--disable-extensions", "--host-resolver-rules=MAP * ~NOTFOUND",
                "--user-data-dir=" + self.profile, "--remote-debugging-port=0", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium's own sandbox refuses to run as root
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 60
        while not os.path.exists(port_file) or len(open(port_file).read().split()) < 2:
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError("Chromium did not open its DevTools port")
            time.sleep(0.1)
        port, path = open(port_file).read().split()[:2]
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}{path}", timeout=60,
                                                  suppress_origin=True)
        self.next_id = 0
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]

    def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]

    def page(self, method, params=None):
        return self.send(method, params, self.session)

    def evaluate(self, expression):
        result = self.page("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression[:60]}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def open(self, url, width, height):
        self.page("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})
        self.page("Page.navigate", {"url": url})
        deadline = time.monotonic() + 30
        while self.evaluate("document.readyState") != "complete":
            if time.monotonic() > deadline:
                raise RuntimeError("the page did not load")
            time.sleep(0.05)

    def close(self):
        try:
            self.send("Browser.close")
        except Exception:  # it may close the socket before it answers
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


FITS = """(() => {
  const width = document.documentElement.clientWidth;
  const cells = Array.from(document.querySelectorAll("td.v"));
  const outside = cells.concat(Array.from(document.querySelectorAll("td.grade")))
    .filter(c => { const r = c.getBoundingClientRect();
      return r.width <= 0 || r.left < 0 || r.right > width + 0.5; }).length;
  return {cells: cells.length, grades: document.querySelectorAll("td.grade").length,
          outside: outside, width: width,
          scroll: document.documentElement.scrollWidth};
})()"""
NAMES = "Array.from(document.querySelectorAll('th[scope=row]')).map(t => t.firstChild.textContent)"


# Each word of a name as wide as a quarter of the page or less is on one line; each line of a detail
# that wraps goes on further right than it starts, and the bar beside it is painted only
# there.
WORDS = """(() => {
  const broken = [];
  for (const span of document.querySelectorAll("th[scope=row] .name")) {
    const node = span.firstChild, text = node.textContent, room = window.innerWidth / 4;
    let at = 0;
    for (const word of text.split(" ")) {
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + word.length);
      const rects = Array.from(range.getClientRects()).filter(r => r.width > 0);
      const probe = document.createElement("span");
      probe.style.whiteSpace = "nowrap";
      probe.textContent = word;
      span.parentNode.appendChild(probe);
      const alone = probe.getBoundingClientRect().width;
      probe.remove();
      if (word && alone <= room && rects.length > 1) broken.push(word);
      at += word.length + 1;
    }
  }
  return broken;
})()"""
CONTINUED = """(() => {
  const lines = Array.from(document.querySelectorAll("pre .l"))
    .filter(l => l.getBoundingClientRect().height > 0);
  const wrapped = lines.filter(l => {
    const rects = [];
    const walker = document.createTreeWalker(l, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const range = document.createRange();
      range.selectNodeContents(node);
      rects.push(...Array.from(range.getClientRects()).filter(r => r.width > 0));
    }
    return rects.length > 1 && rects.slice(1).every(r => r.left > rects[0].left + 4);
  });
  const marked = lines.filter(l => getComputedStyle(l).backgroundImage.split("gradient").length === 3);
  return {lines: lines.length, wrapped: wrapped.length, marked: marked.length,
          long: lines.filter(l => l.textContent.length > 80).length};
})()"""


def check_phone_text(browser):
    broken = browser.evaluate(WORDS)
    check(not broken, f"390 px: words broken inside: {broken}")
    lines = browser.evaluate(CONTINUED)
    check(lines["lines"] > 0 and lines["marked"] == lines["lines"], f"390 px: {lines}")
    check(lines["long"] > 0 and lines["wrapped"] >= lines["long"],
          f"390 px: a long line that wraps goes on as a line of its own: {lines}")


def check_fits(browser, width, what):
    fit = browser.evaluate(FITS)
    check((fit["cells"], fit["grades"]) == (20, 5), f"{width} px: {fit['cells']} verdict cells and {fit['grades']} grades, not 20 and 5")
    check(fit["outside"] == 0, f"{width} px, {what}: {fit['outside']} verdict cells outside the viewport")
    check(fit["scroll"] <= fit["width"], f"{width} px, {what}: scrolls sideways ({fit['scroll']} > {fit['width']})")


def screenshot(browser, name):
    data = browser.page("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True})["data"]
    with open(os.path.join(output, name), "wb") as file:
        file.write(base64.b64decode(data))


PICTURE = """(() => {
  const width = document.documentElement.clientWidth;
  const board = document.getElementById("board");
  const programs = Array.from(board.tHead.rows[0].cells).slice(1, 5).map(c => c.textContent);
  return programs.map((program, i) => {
    const table = {};
    board.querySelectorAll("tbody tr:first-child").forEach(row => {
      const shown = row.querySelectorAll("td.v")[i].textContent.replace(/[!>#]/g, "");
      table[shown] = (table[shown] || 0) + 1;
    });
    const bar = document.querySelector(`svg.bar[data-program="${program}"]`);
    const drawn = {}, said = {};
    let right = 0, wide = 0;
    if (bar) {
      bar.querySelectorAll("rect").forEach(r => {
        drawn[r.getAttribute("data-code")] = Number(r.getAttribute("data-count"));
        wide += r.width.baseVal.value;
      });
      bar.parentElement.querySelectorAll(".numbers .n").forEach(n => {
        const [code, count] = n.textContent.trim().split(/\s+/);
        said[code] = Number(count);
      });
      right = Math.max(bar.getBoundingClientRect().right,
                       bar.parentElement.querySelector(".numbers").getBoundingClientRect().right);
    }
    return {program, table, drawn, said, wide, outside: right > width + 0.5,
            height: bar ? bar.getBoundingClientRect().height : 0};
  });
})()"""


def check_picture(browser, width, what):
    """Each program's bar: in the page, its parts and its numbers in text those of its column,
    drawn whole and inside the viewport."""
    for bar in browser.evaluate(PICTURE):
        program = bar["program"]
        check(bar["drawn"] == bar["table"], f"{width} px, {what}: {program}'s bar {bar['drawn']}, its column {bar['table']}")
        check(bar["said"] == bar["table"], f"{width} px, {what}: {program}'s numbers {bar['said']}, its column {bar['table']}")
        check(abs(bar["wide"] - 100) < 0.01 and bar["height"] > 0, f"{width} px, {what}: {program}'s bar not drawn whole: {bar}")
        check(not bar["outside"], f"{width} px, {what}: {program}'s bar or its numbers outside the viewport")


AGAIN = """(() => {
  const section = document.querySelector("section.again");
  const first = document.querySelector("h2");
  const links = section ? Array.from(section.querySelectorAll("a")) : [];
  return {first: section !== null && section.contains(first),
          groups: section ? section.querySelectorAll("li").length : 0,
          links: links.map(a => a.getAttribute("href")),
          targets: links.filter(a => document.getElementById(a.getAttribute("href").slice(1))
                                     instanceof HTMLTableSectionElement).length};
})()"""


def check_again(browser, url):
    """What to explain again comes first, and each folder in it links to its rows, whose details
    a link opens."""
    again = browser.evaluate(AGAIN)
    check(again["first"] and again["groups"] >= 4, f"what to explain again is not the page's first section: {again}")
    check(again["links"] and again["targets"] == len(again["links"]), f"a group's link leads nowhere: {again}")
    # bruno's profile-const does not compile, and he is the group's one folder.
    link = "Array.from(document.querySelectorAll('section.again a')).find(a => a.textContent === 'bruno')"
    check(browser.evaluate(f"({link}) !== undefined"), "bruno is in no group")
    browser.evaluate(f"({link}).click()")
    opened = browser.evaluate("Array.from(document.querySelectorAll(location.hash + ' details')).every(d => d.open)"
                              " && location.hash !== ''")
    check(opened, "a group's link does not open the folder's details")
    print(f"what to explain again comes first: {again['groups']} groups, each folder a link to its rows")


def check_sorting(browser):
    given = browser.evaluate(NAMES)
    browser.evaluate("document.querySelector('th[data-key=name] button').click()")
    by_name = browser.evaluate(NAMES)
    check(by_name != given and by_name == sorted(given, key=str.lower), f"by name: {by_name}")
    browser.evaluate("document.querySelector('th[data-key=name] button').click()")
    check(browser.evaluate(NAMES) == by_name[::-1], "a second click does not turn the order round")
    browser.evaluate("document.querySelector('th[data-key=score] button').click()")
    by_score = browser.evaluate(NAMES)
    check(by_score[0].startswith("Ana Beatriz") and by_score[-1] == "davi", f"by score: {by_score}")
    browser.evaluate("document.querySelector('th[data-key=p1] button').click()")
    by_program = browser.evaluate(NAMES)
    # The worst first: two missing (in the order given), then a compilation error.
    check(by_program[:3] == ["joao" * 20, "davi", "bruno"], f"by profile-const: {by_program}")
    rows = browser.evaluate("Array.from(document.querySelectorAll('#board tbody')).map(b => b.rows.length)")
    check(sum(rows) == browser.evaluate("document.querySelectorAll('#board tbody tr').length") and
          browser.evaluate("document.querySelector('#board tbody tr.more').previousElementSibling !== null"),
          "a folder's details left its row")


def check_page(browser, url):
    for width, height in ((390, 844), (1280, 800)):
        browser.open(url, width, height)
        check_fits(browser, width, "closed")
        check_picture(browser, width, "on screen")
        screenshot(browser, f"scoreboard-{width}.png")
        browser.evaluate("document.querySelectorAll('details').forEach(d => d.open = true)")
        check_fits(browser, width, "with every detail opened")
        if width < 600:
            check_phone_text(browser)
        screenshot(browser, f"scoreboard-{width}-details.png")
        print(f"at {width} px every verdict is in view, with the details closed and opened, "
              "and each program's bar agrees with its column")
    browser.open(url, 390, 844)
    check_again(browser, url)
    browser.open(url, 1280, 800)
    check_sorting(browser)
    print("a click on a header sorts the folders by it")

    browser.open(url, 1280, 800)
    browser.page("Emulation.setEmulatedMedia", {"media": "print"})
    hidden = browser.evaluate(
        "Array.from(document.querySelectorAll('details pre')).filter(p => p.getBoundingClientRect().height <= 0).length")
    shown = browser.evaluate("document.querySelectorAll('details pre').length")
    check(shown > 0 and hidden == 0, f"printed, {hidden} of {shown} details are left out")
    check_picture(browser, 1280, "printed")
    browser.page("Emulation.setEmulatedMedia", {"media": ""})
    pdf = base64.b64decode(browser.page("Page.printToPDF", {})["data"])
    check(pdf.startswith(b"%PDF"), "no PDF printed")
    print(f"printed, all {shown} details are there")


def check_without_script(browser, url, given):
    """The page as a browser with scripts off shows it: the same table, in the order given."""
    browser.page("Emulation.setScriptExecutionDisabled", {"value": True})
    for width, height in ((390, 844), (1280, 800)):
        browser.open(url, width, height)
        check_fits(browser, width, "with scripts off")
        check_picture(browser, width, "with scripts off")
    check(browser.evaluate("document.querySelectorAll('button').length") == 0, "buttons with no script")
    check(browser.evaluate(NAMES) == given, f"with scripts off: {browser.evaluate(NAMES)}")
    browser.page("Emulation.setScriptExecutionDisabled", {"value": False})
    print("with scripts off the page is whole")


# Each character of each line of a detail: the first that is not a blank is on the line's first
# line, beside its indent, and every character on a line below starts right of it.
INDENTED = """(() => {
  const bad = [];
  let lines = 0, wrapped = 0;
  for (const line of document.querySelectorAll("pre .l")) {
    const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
    const chars = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (let at = 0; at < node.length; ++at) {
        const range = document.createRange();
        range.setStart(node, at);
        range.setEnd(node, at + 1);
        const r = Array.from(range.getClientRects()).find(r => r.width > 0);
        if (r) chars.push({c: node.data[at], top: r.top, left: r.left});
      }
    }
    const first = chars.find(c => c.c !== " ");
    if (!first || first === chars[0]) continue;
    ++lines;
    const below = chars.filter(c => c.top > chars[0].top + 2);
    if (below.length) ++wrapped;
    if (first.top > chars[0].top + 2 || below.some(c => c.left < first.left))
      bad.push(line.textContent);
  }
  return {lines, wrapped, bad};
})()"""


def check_feedback_page(browser, work):
    """A learner's feedback page on a phone: a long line of a difference wraps with its indent
    kept, its overflow further right."""
    folder = os.path.join(work, "feedback", "Eva Lima_10009_assignsubmission_file")
    os.makedirs(folder)
    with open(os.path.join(folder, "greeting.cpp"), "w", encoding="utf-8") as file:
        file.write('#include <cstdio>\nint main() { std::puts("Ola' + "a" * 120 + '"); }\n')
    pages = os.path.join(work, "feedback.zip")
    done = subprocess.run(checker + ["--lang=pt", "--feedback=" + pages, "--", folder],
                          capture_output=True, text=True, timeout=300, cwd=work)
    check(done.returncode == 1, f"feedback: status {done.returncode}: {done.stderr}")
    with zipfile.ZipFile(pages) as pages_zip:
        name = [n for n in pages_zip.namelist() if n.endswith(".html")][0]
        page = os.path.join(work, "feedback.html")
        with open(page, "wb") as file:
            file.write(pages_zip.read(name))
    browser.open("file://" + page, 390, 844)
    lines = browser.evaluate(INDENTED)
    check(lines["wrapped"] > 0 and not lines["bad"], f"390 px, feedback page: {lines}")
    marked = browser.evaluate(CONTINUED)
    check(marked["lines"] > 0 and marked["marked"] == marked["lines"], f"390 px, feedback page: {marked}")
    screenshot(browser, "feedback-390.png")
    print("on a phone a learner's long line of a difference wraps beside its indent")


os.makedirs(output, exist_ok=True)
with tempfile.TemporaryDirectory() as work:
    folders = make_class(work)
    page = os.path.join(work, "board.html")
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(DATE))
    # As a teacher runs it: in the class's folder, each folder by its own name.
    grading = ["--points=profile=3,profile-const=3,logic=2,greeting=2", "--scale=10",
               "--credit=PE=0.5"]
    done = subprocess.run(checker + ["--lang=en", "--time-limit=2", "--require=all",
                                     "--html=" + page] + grading + ["--"] + folders,
                          capture_output=True, text=True, env=env, timeout=300, cwd=work)
    check(done.returncode == 1, f"status {done.returncode}: {done.stderr}")
    text = open(page, encoding="utf-8").read()
    check("Made 2025-12-23T19:00:00Z by first-steps-check " in text, "the page does not say its date")
    # A sanitized build's checker is given --memory-limit=0.
    check(re.search(r"Each run may take 2 s and (256 MiB|any amount) of memory\.", text) is not None,
          "the page does not say its limits")
    check("Points: profile 3, profile-const 3, logic 2, greeting 2. Grades out of 10. "
          "Partial credit: PE 0.5." in text, "the page does not say its points")
    check("Required: profile, profile-const, logic, greeting." in text, "the page does not say what is required")
    browser = Browser(work)
    try:
        browser.open("file://" + page, 1280, 800)
        given = browser.evaluate(NAMES)
        check(len(given) == len(folders), given)
        check_page(browser, "file://" + page)
        check_without_script(browser, "file://" + page, given)
        if zips:
            check_feedback_page(browser, work)
        else:
            print("no feedback page: this build writes no zip")
        # Portuguese's headers are wider: the grades are still in view on a phone.
        portuguese = os.path.join(work, "board-pt.html")
        done = subprocess.run(checker + ["--lang=pt", "--time-limit=2", "--require=all",
                                         "--html=" + portuguese] + grading + ["--"] + folders,
                              capture_output=True, text=True, env=env, timeout=300, cwd=work)
        check(done.returncode == 1, f"pt: status {done.returncode}: {done.stderr}")
        browser.open("file://" + portuguese, 390, 844)
        check_fits(browser, 390, "in Portuguese")
        screenshot(browser, "scoreboard-pt-390.png")
    finally:
        browser.close()
sys.exit(1 if failed else 0)
