"""The live editor in a real browser: headless Chromium driven by Selenium
against quiltra serve, its pictures, picks and settings files checked
against what quiltra render and quiltra picks give for the same settings."""

import base64
import io
import json
import os
import re
import shutil
import subprocess
import unittest

from PIL import Image
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from editor_server import (EditorServer, new_browser, scratch_with_samples, tool_path,
                           wait_for)

WAIT = 120  # seconds for any one condition: renders under the sanitizers are slow

# The rollout's spinners as the plug-in's parameter table lays them down,
# written here apart from the code: edit and spinner control, range, step,
# the descriptor's default, and the value a new map holds (its reset sets
# the random spans to zero).
SPINNERS = [
    # flag,        edit, spin, low,   high,   step,   default, new map
    ("all-gamma", 1490, 1496, 0, 100, 0.01, 1.0, 1.0),
    ("all-hue", 1491, 1497, -360, 360, 1, 0, 0),
    ("all-sat", 1492, 1498, 0, 10000, 1, 100, 100),
    ("rnd-gamma", 1493, 1499, 0, 100, 0.01, 0.2, 0),
    ("rnd-hue", 1494, 1500, 0, 360, 1, 15, 0),
    ("rnd-sat", 1495, 1501, 0, 10000, 1, 10, 0),
    ("occ-gamma", 1502, 1503, 0, 100, 1, 50, 50),
    ("occ-hue", 1504, 1505, 0, 100, 1, 50, 50),
    ("occ-sat", 1506, 1507, 0, 100, 1, 50, 50),
    ("seed", 1508, 1509, 1, 99999, "auto", 12345, 12345),
    ("blur", 1510, 1511, 0.01, 100, 0.01, 1, 1),
]
# Radio buttons: one control per value 0, 1, 2, range 0 to 2, default 0.
RADIOS = [
    ("rnd-by", [1002, 1003, 1004]),
    ("filtering", [1006, 1008, 1009]),
]

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def template_texts():
    """Every text of the rollout's dialog template in the resource script."""
    with open(os.path.join(SOURCE, "resources", "Quiltra.rc"), encoding="cp1252") as script:
        text = script.read()
    texts = re.findall(r'^\s*(?:LTEXT|GROUPBOX|PUSHBUTTON|AUTORADIOBUTTON)\s+"([^"]*)"', text,
                       re.MULTILINE)
    return [t.replace("\\260", "°") for t in texts]


def pixels(png_bytes):
    image = Image.open(io.BytesIO(png_bytes))
    image.load()
    return image.mode, image.size, image.tobytes()


def run_tool(*args):
    done = subprocess.run([tool_path()] + [str(a) for a in args], capture_output=True,
                          text=True, timeout=600)
    if done.returncode != 0:
        raise AssertionError(f"quiltra {' '.join(map(str, args))}: {done.stderr}")
    return done.stdout


def flags_of(settings):
    """The flags of render for the page's settings: those it set."""
    flags = []
    for name, value in list(settings.items()) + list(settings["parameters"].items()):
        if name not in ("images", "parameters"):
            flags += [f"--{name}", str(value)]
    return flags


class EditorInTheBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work, cls.images, cls.uploads = scratch_with_samples("quiltra-browser-")
        cls.server = EditorServer(tool_path(), ["--dir", cls.images], cls.uploads)
        cls.browser = new_browser()

    @classmethod
    def tearDownClass(cls):
        try:
            cls.browser.quit()
        finally:
            status, _, err = cls.server.stop()
            shutil.rmtree(cls.work, ignore_errors=True)
        if status != 0:
            raise AssertionError(f"quiltra serve ended with {status}: {err}")

    # What the page does and shows.

    def open_page(self):
        self.browser.get(self.server.address)
        wait_for(lambda: self.js("return document.body.dataset.ready === 'true'"), WAIT,
                 "the page to start")
        return self.wait_for_full_picture()

    def js(self, script, *args):
        return self.browser.execute_script(script, *args)

    def wait_for_full_picture(self):
        """The full picture of the page's latest change, once it shows."""
        def shown():
            return self.js("""
                const p = window.quiltraEditor.preview;
                return p.shown.kind === 'full' && p.shown.change === p.change
                    && document.getElementById('picture').dataset.picture === 'full';""")
        wait_for(shown, WAIT, "the full picture of the latest change")
        encoded, settings = self.js("""
            const shown = window.quiltraEditor.preview.shown;
            const b = new Uint8Array(shown.bytes);
            let s = '';
            for (let i = 0; i < b.length; i += 8192) {
                s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
            }
            return [btoa(s), shown.settings];""")
        return base64.b64decode(encoded), settings

    def element(self, css):
        found = self.browser.find_element(By.CSS_SELECTOR, css)
        self.js("arguments[0].scrollIntoView({block: 'center'})", found)
        return found

    def type_into(self, edit, text):
        """Types over a field's value and presses Enter, as a user does."""
        field = self.element(f"#control-{edit}")
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text + "\n")

    def table_ids(self):
        return self.js("return [...document.querySelectorAll('#table li')].map(l => l.dataset.id)")

    def path_of(self, image_id):
        folder, name = image_id.split("/", 1)
        return os.path.join(self.images if folder == "0" else self.uploads, name)

    def render(self, settings, output, *extra):
        images = [self.path_of(i) for i in settings["images"]]
        run_tool("render", "-q", *images, *flags_of(settings), "-o", output, *extra)
        with open(output, "rb") as picture:
            return picture.read()

    def click_picture(self, x, y):
        """Clicks pixel (x, y) of the full picture; what the page names there."""
        picture = self.element("#picture")
        box = self.js("const r = arguments[0].getBoundingClientRect();"
                      "return [r.width, r.height, arguments[0].naturalWidth,"
                      " arguments[0].naturalHeight];", picture)
        scale_x, scale_y = box[0] / box[2], box[1] / box[3]
        self.js("document.getElementById('tile').dataset.tile = 'waiting'")
        ActionChains(self.browser).move_to_element_with_offset(
            picture, (x + 0.5) * scale_x - box[0] / 2, (y + 0.5) * scale_y - box[1] / 2
        ).click().perform()
        wait_for(lambda: self.js("return document.getElementById('tile').dataset.tile"
                                 " !== 'waiting'"), WAIT, "the tile to be named")
        tile = self.js("return document.getElementById('tile').dataset")
        return int(tile["x"]), int(tile["y"]), json.loads(tile["tile"]) if tile["tile"] else None

    # The tests.

    def test_every_control_has_the_descriptors_range_step_and_default(self):
        self.open_page()
        for flag, edit, spin, low, high, step, default, value in SPINNERS:
            with self.subTest(flag=flag):
                spinner = self.element(f'.spinner[data-edit="{edit}"]')
                self.assertEqual(spinner.get_attribute("data-spin"), str(spin))
                self.assertEqual(spinner.get_attribute("data-parameter"), flag)
                self.assertEqual(float(spinner.get_attribute("data-low")), low)
                self.assertEqual(float(spinner.get_attribute("data-high")), high)
                shown_step = spinner.get_attribute("data-step")
                self.assertEqual(shown_step if step == "auto" else float(shown_step), step)
                self.assertEqual(float(spinner.get_attribute("data-default")), default)
                field = self.element(f"#control-{edit}")
                self.assertEqual(float(field.get_attribute("value")), value)
                self.assertEqual(float(field.get_attribute("aria-valuemin")), low)
                self.assertEqual(float(field.get_attribute("aria-valuemax")), high)
        for flag, controls in RADIOS:
            for index, control in enumerate(controls):
                with self.subTest(flag=flag, control=control):
                    button = self.element(f'input[type=radio][data-control="{control}"]')
                    self.assertEqual(button.get_attribute("data-parameter"), flag)
                    self.assertEqual(float(button.get_attribute("data-low")), 0)
                    self.assertEqual(float(button.get_attribute("data-high")), 2)
                    self.assertEqual(float(button.get_attribute("data-default")), 0)
        # The planks are keyed by object, and filtering starts pyramidal.
        self.assertTrue(self.element('[data-control="1003"]').is_selected())
        self.assertTrue(self.element('[data-control="1006"]').is_selected())
        # Every text of the rollout's template, in the template's words.
        rollout = self.element("#rollout").text
        for text in template_texts():
            with self.subTest(text=text):
                self.assertIn(text, rollout)

    def test_dragging_random_hue_changes_the_picture_to_renders(self):
        before, _ = self.open_page()
        arrows = self.element("#control-1500")
        ActionChains(self.browser).click_and_hold(arrows).move_by_offset(0, -20).move_by_offset(
            0, -20).release().perform()
        wait_for(lambda: float(self.element("#control-1494").get_attribute("value")) > 0, WAIT,
                 "Random (+/-) of hue to change")
        after, settings = self.wait_for_full_picture()
        hue = float(self.element("#control-1494").get_attribute("value"))
        self.assertEqual(settings["parameters"], {"rnd-hue": hue})
        self.assertNotEqual(pixels(after), pixels(before))
        rendered = self.render(settings, os.path.join(self.work, "hue.png"))
        self.assertEqual(pixels(after), pixels(rendered))

        # A value typed in, and an arrow clicked once.
        self.type_into(1491, "-35")
        ActionChains(self.browser).move_to_element(self.element("#control-1497 .down")).click(
        ).perform()
        wait_for(lambda: self.element("#control-1491").get_attribute("value") == "-36.00", WAIT,
                 "Overall hue to be -36")
        after, settings = self.wait_for_full_picture()
        self.assertEqual(settings["parameters"], {"rnd-hue": hue, "all-hue": -36})
        rendered = self.render(settings, os.path.join(self.work, "hue-typed.png"))
        self.assertEqual(pixels(after), pixels(rendered))

    def test_table_edits_change_the_picks_as_picks_says(self):
        self.open_page()
        points = [(320, 400), (100, 300), (540, 200), (320, 120)]

        def check_picks():
            _, settings = self.wait_for_full_picture()
            images = [self.path_of(i) for i in settings["images"]]
            flags = flags_of(settings)
            for name in ("--view", "--size", "--image-size", "--bump"):
                if name in flags:
                    del flags[flags.index(name):flags.index(name) + 2]
            listed = json.loads(run_tool("picks", "--json", *images, *flags))
            named = []
            for x, y in points:
                _, _, tile = self.click_picture(x, y)
                self.assertIsNotNone(tile, f"pixel {x}, {y} shows a tile")
                row = next(r for r in listed
                           if r["row"] == tile["row"] and r["column"] == tile["column"])
                self.assertEqual(tile, row)
                named.append(tile["file"])
            return named

        first = check_picks()
        self.element("#folder li:nth-child(2) button").click()  # add 02-walnut at the end
        wait_for(lambda: len(self.table_ids()) == 7, WAIT, "the table to grow")
        check_picks()
        self.element("#table li:nth-child(3) .tools button:nth-child(3)").click()  # repeat 03
        wait_for(lambda: len(self.table_ids()) == 8, WAIT, "the repeat")
        self.assertEqual(self.table_ids()[2:4], ["0/03-slate.png", "0/03-slate.png"])
        check_picks()
        self.element("#table li:nth-child(1) .tools button:nth-child(4)").click()  # remove 01
        wait_for(lambda: len(self.table_ids()) == 7, WAIT, "the removal")
        last = check_picks()
        self.assertNotIn(self.path_of("0/01-oak.png"), last)
        self.assertNotEqual(first, last)

    def test_save_gives_the_bytes_of_render_save_and_load_restores_the_page(self):
        self.open_page()
        self.type_into(1508, "777")
        self.js("document.getElementById('scene').value = 'bricks';"
                "document.getElementById('scene').dispatchEvent(new Event('change'))")
        _, settings = self.wait_for_full_picture()
        self.assertEqual(settings["parameters"], {"seed": 777})
        self.js("window.quiltraEditor.lastSaved = null")
        self.element("#download").click()
        saved = wait_for(lambda: self.js("return window.quiltraEditor.lastSaved"), WAIT,
                         "the download")
        rendered_file = os.path.join(self.images, "quiltra-settings.json")
        self.render(settings, os.path.join(self.work, "saved.png"), "--save", rendered_file)
        with open(rendered_file, encoding="utf-8") as file:
            self.assertEqual(saved, file.read())
        os.remove(rendered_file)

        # Written beside the images, the same bytes.
        self.element("#save-name").clear()
        self.element("#save-name").send_keys("look.json")
        self.element("#save").click()
        written = os.path.join(self.images, "look.json")
        wait_for(lambda: os.path.exists(written), WAIT, "look.json to be written")
        with open(written, encoding="utf-8") as file:
            self.assertEqual(file.read(), saved)

        # A file of render --save loads into a fresh page.
        other = os.path.join(self.images, "other.json")
        run_tool("render", "-q", self.path_of("0/04-marble.png"), self.path_of("0/06-mosaic.png"),
                 "--scene", "grid", "--size", "400x300", "--rnd-hue", "40", "--seed", "31",
                 "--filtering", "summed-area", "-o", os.path.join(self.work, "other.png"),
                 "--save", other)
        self.open_page()
        self.element("#load").send_keys(other)
        wait_for(lambda: "Loaded other.json" in self.element("#status").text, WAIT, "the load")
        after, settings = self.wait_for_full_picture()
        self.assertEqual(self.element("#scene").get_attribute("value"), "grid")
        self.assertEqual(self.element("#size").get_attribute("value"), "400x300")
        self.assertEqual(self.element("#control-1494").get_attribute("value"), "40.00")
        self.assertEqual(self.element("#control-1508").get_attribute("value"), "31")
        self.assertTrue(self.element('[data-control="1008"]').is_selected())
        self.assertEqual(self.table_ids(), ["0/04-marble.png", "0/06-mosaic.png"])
        run_tool("render", "-q", "--load", other, "-o", os.path.join(self.work, "l.png"))
        with open(os.path.join(self.work, "l.png"), "rb") as picture:
            self.assertEqual(pixels(after), pixels(picture.read()))
        for name in ("look.json", "other.json"):
            os.remove(os.path.join(self.images, name))

    def test_reload_files_reads_the_changed_files(self):
        before, _ = self.open_page()
        changed = self.path_of("0/06-mosaic.png")
        with open(changed, "rb") as original:
            kept = original.read()
        shutil.copyfile(self.path_of("0/03-slate.png"), changed)
        try:
            self.element("#reload-files").click()
            wait_for(lambda: "read again" in self.element("#status").text, WAIT, "the reload")
            after, settings = self.wait_for_full_picture()
            self.assertNotEqual(pixels(after), pixels(before))
            rendered = self.render(settings, os.path.join(self.work, "reloaded.png"))
            self.assertEqual(pixels(after), pixels(rendered))
        finally:
            with open(changed, "wb") as restored:
                restored.write(kept)
            self.js("document.getElementById('status').textContent = ''")
            self.element("#reload-files").click()
            wait_for(lambda: "read again" in self.element("#status").text, WAIT,
                     "the reload of the file as it was")

    def test_a_dropped_file_is_uploaded_and_added(self):
        self.open_page()
        with open(self.path_of("0/05-terracotta.png"), "rb") as source:
            encoded = base64.b64encode(source.read()).decode()
        self.js("""
            const bytes = Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0));
            const transfer = new DataTransfer();
            transfer.items.add(new File([bytes], 'dropped tile.png', {type: 'image/png'}));
            document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer,
                bubbles: true, cancelable: true}));""", encoded)
        wait_for(lambda: len(self.table_ids()) == 7, WAIT, "the dropped file in the table")
        self.assertEqual(self.table_ids()[-1], "1/dropped tile.png")
        self.assertTrue(os.path.exists(os.path.join(self.uploads, "dropped tile.png")))
        self.assertEqual([n for n in os.listdir(self.uploads) if n.startswith(".")], [])
        after, settings = self.wait_for_full_picture()
        rendered = self.render(settings, os.path.join(self.work, "dropped.png"))
        self.assertEqual(pixels(after), pixels(rendered))
        screenshot = os.environ.get("QUILTRA_SCREENSHOT")
        if screenshot:
            for edit, value in ((1493, "0.2"), (1494, "15"), (1495, "10")):
                self.type_into(edit, value)
            self.wait_for_full_picture()
            self.js("window.scrollTo(0, 0)")
            self.click_picture(320, 400)
            self.browser.save_screenshot(screenshot)


if __name__ == "__main__":
    unittest.main()
