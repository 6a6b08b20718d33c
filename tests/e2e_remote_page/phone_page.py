"""Drives the remote control's phone page in a headless Chromium as a phone user would, and listens to
what the board plays. Run by remote_page.sh, which owns the program: when this driver needs the
program stopped or started again it writes "stop-program" or "start-program" on standard output and
waits for "ok" on standard input. Every other line it writes is for the log. Exit code 0: passed.

    phone_page.py URL TOKEN CAPTURE_FILE SHOTS_DIR PROFILE_DIR

The board it expects: slot 1 a 700 Hz tone of about 3 s, slot 4 a hold effect (a long tone), and the
remote control open to the local network, where every request must carry the access token TOKEN: the
page is opened as URL/?token=TOKEN, as the board's QR code gives it.
"""
import json
import os
import re
import sys
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'e2e_common'))
from capture import left_channel_since, peak, tone  # noqa: E402

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

PHONE_WIDTH, PHONE_HEIGHT = 360, 740
QUIET = 200            # the loudest sample of silence in the capture
TAPPED_SLOT, TAPPED_HZ = 1, 700
HOLD_SLOT = 4
PROGRAM_START_S = 180  # a start under Wine on a loaded machine, then the page's reconnection


class Failure(Exception):
    pass


def log(text):
    print(text, flush=True)


def ask_session(request):
    """Has remote_page.sh do what only it can (stop or start the program), and waits till it is done."""
    print(request, flush=True)
    if sys.stdin.readline().strip() != 'ok':
        raise Failure(f'the session could not {request}')


def wait_for(what, condition, timeout_s):
    """Polls until `condition` gives a true value, and returns it; a Failure naming `what` after the timeout."""
    deadline = time.monotonic() + timeout_s
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f'{what} (waited {timeout_s} s)')
        time.sleep(0.1)


class Capture:
    """What the board played into the ALSA capture file after a mark."""

    def __init__(self, path):
        self.path = path

    def mark(self):
        return os.path.getsize(self.path) if os.path.exists(self.path) else 0

    def peak_since(self, mark):
        return peak(left_channel_since(self.path, mark))

    def wait_sound(self, mark, what, timeout_s=5):
        wait_for(what, lambda: self.peak_since(mark) > QUIET, timeout_s)

    def wait_silence(self, what, timeout_s=5):
        """Until half a second passes with nothing above QUIET played."""
        def quiet_half_second():
            mark = self.mark()
            time.sleep(0.5)
            return self.peak_since(mark) <= QUIET
        wait_for(what, quiet_half_second, timeout_s)


def read_json(url):
    with urllib.request.urlopen(url, timeout=5) as answer:
        return json.loads(answer.read().decode('utf-8'))


def status_of(url):
    try:
        with urllib.request.urlopen(url, timeout=5) as answer:
            return answer.status
    except urllib.error.HTTPError as error:
        return error.code


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for argument in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                     '--disable-background-networking', '--disable-component-update', '--disable-sync',
                     '--disable-dev-shm-usage', '--force-device-scale-factor=1',
                     f'--window-size={PHONE_WIDTH},{PHONE_HEIGHT}', f'--user-data-dir={profile}'):
        options.add_argument(argument)
    # A desktop window is never narrower than about 500 px: the phone's screen is emulated.
    options.add_experimental_option('mobileEmulation', {
        'deviceMetrics': {'width': PHONE_WIDTH, 'height': PHONE_HEIGHT, 'pixelRatio': 1, 'touch': True}})
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


class PhonePage:
    def __init__(self, driver):
        self.driver = driver

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def connected(self):
        return self.js('return document.body.dataset.connected') == '1'

    def banner_shown(self):
        return self.js('const b = document.getElementById("banner"); return !b.hidden && b.offsetHeight > 0')

    def button(self, slot):
        return self.driver.find_element(By.CSS_SELECTOR, f'#grid .effect[data-slot="{slot}"]')

    def shown_names(self):
        return self.js('return [...document.querySelectorAll("#grid .effect")].map('
                       'b => [Number(b.dataset.slot), b.classList.contains("empty") ? "" : '
                       'b.querySelector(".name").textContent])')

    def lit(self, slot):
        return self.js('const b = document.querySelector(`#grid .effect[data-slot="${arguments[0]}"]`);'
                       'return b.classList.contains("playing") ? b.querySelector(".meta").textContent : null', slot)

    def overflowing(self):
        """The document's scroll width, the phone screen's width and the elements that reach past it."""
        return self.js('const w = screen.width;'
                       'const out = [...document.querySelectorAll("body *")].filter(e => {'
                       '  const r = e.getBoundingClientRect(); return r.width > 0 && r.right > w + 0.5; })'
                       '  .map(e => e.id || e.className || e.tagName);'
                       'return [document.scrollingElement.scrollWidth, w, out]')


def check_names(page, base, token):
    """The first page's 20 buttons carry the names /api/slots gives, empty slots as empty: read with
    the token the page passed on (the board refuses a request without it)."""
    if status_of(base + '/api/slots') != 401:
        raise Failure('the board answers without the access token: the page\'s passing it on is not tried')
    slots = read_json(f'{base}/api/slots?token={token}')['slots']
    expected = [[s['slot'], s['name']] for s in slots if s.get('page') == 1]
    wait_for('the page showed the first page of effects with the board\'s names',
             lambda: page.shown_names() == expected, 15)
    log(f'   page 1: {", ".join(name for _, name in expected)}')


def check_self_contained(page, base):
    """Everything the page loaded came from the board's API: no script, font, picture or style from
    anywhere else (a phone at a show may have no internet)."""
    loaded = page.js('return performance.getEntriesByType("resource").map(e => e.name)')
    foreign = [url for url in loaded if not url.startswith(base + '/api/')]
    if foreign:
        raise Failure(f'the page loaded more than the board\'s API: {foreign}')


def check_fits_phone(page):
    # A page wider than the screen widens a phone's layout viewport (the browser zooms out to fit it),
    # so the widths are held against the screen's, not the window's.
    scroll_width, screen_width, out = page.overflowing()
    log(f'   scroll width {scroll_width} on a screen {screen_width} wide')
    if screen_width != PHONE_WIDTH:
        raise Failure(f'the emulated screen is {screen_width} px wide, not {PHONE_WIDTH}: the check would mean nothing')
    if scroll_width > PHONE_WIDTH or out:
        raise Failure(f'the page scrolls sideways at {PHONE_WIDTH} px (scroll width {scroll_width}; past the edge: {out})')


def check_tap_plays_and_lights(page, capture, shots):
    mark = capture.mark()
    page.button(TAPPED_SLOT).click()
    capture.wait_sound(mark, 'a tap on the first effect played nothing')
    heard_at = time.monotonic()
    countdown = wait_for('the tapped button was not lit with its time left while it sounded',
                         lambda: page.lit(TAPPED_SLOT), 3)
    log(f'   lit while it sounds, showing "{countdown}"')
    if not re.fullmatch(r'-0:0[1-4]', countdown):
        raise Failure(f'the sounding button shows "{countdown}", not the seconds left of a 3 s effect')
    page.driver.save_screenshot(os.path.join(shots, 'phone_page_playing.png'))
    time.sleep(max(0.0, heard_at + 1.1 - time.monotonic()))  # the tone is judged over its first second
    hz = tone(left_channel_since(capture.path, mark))
    if not TAPPED_HZ - 10 <= hz <= TAPPED_HZ + 10:
        raise Failure(f'the tap played {hz} Hz, not the first effect\'s {TAPPED_HZ} Hz')
    wait_for('the button stayed lit after its effect ended', lambda: page.lit(TAPPED_SLOT) is None, 10)
    capture.wait_silence('the effect went on sounding after its button went out', 3)


def check_stop_all(page, capture):
    mark = capture.mark()
    page.button(TAPPED_SLOT).click()
    capture.wait_sound(mark, 'a second tap played nothing')
    page.driver.find_element(By.ID, 'stop-all').click()
    capture.wait_silence('全部停止 did not silence the board', 3)
    wait_for('the button stayed lit after 全部停止', lambda: page.lit(TAPPED_SLOT) is None, 3)


def check_hold(page, capture):
    button = page.button(HOLD_SLOT)
    if 'hold' not in button.get_attribute('class'):
        raise Failure(f'slot {HOLD_SLOT} is a hold effect, but its button is not marked as one')
    mark = capture.mark()
    ActionChains(page.driver).click_and_hold(button).perform()
    capture.wait_sound(mark, 'the hold effect did not sound while held', 3)
    time.sleep(0.5)
    ActionChains(page.driver).release().perform()
    capture.wait_silence('the hold effect sounded on after the finger lifted', 3)


def check_reconnects(page, capture):
    ask_session('stop-program')
    wait_for('no "connection lost" banner when the program ended', page.banner_shown, 10)
    text = page.js('return document.getElementById("banner").textContent')
    if '连接已断开，正在重连' not in text:
        raise Failure(f'the banner says "{text}"')
    ask_session('start-program')
    wait_for('the page did not connect again after the program restarted',
             lambda: page.connected() and not page.banner_shown(), PROGRAM_START_S)
    mark = capture.mark()
    page.button(TAPPED_SLOT).click()
    capture.wait_sound(mark, 'a tap after the reconnection played nothing')
    page.driver.find_element(By.ID, 'stop-all').click()
    capture.wait_silence('全部停止 after the reconnection', 3)


def check_no_script_errors(driver):
    """The page's script never failed (the socket's refused connections while the program was down
    are the network's, not the script's)."""
    errors = [entry['message'] for entry in driver.get_log('browser') if entry.get('source') == 'javascript']
    if errors:
        raise Failure(f'the page\'s script failed: {errors}')


def main():
    base, token, capture_path, shots, profile = sys.argv[1:6]
    capture = Capture(capture_path)
    wait_for(f'the remote control did not answer at {base}', lambda: answers(f'{base}/api/slots?token={token}'),
             PROGRAM_START_S)
    driver = start_browser(profile)
    try:
        page = PhonePage(driver)
        driver.get(f'{base}/?token={token}')
        wait_for('the page did not connect to the board', page.connected, 15)
        steps = [
            ('the page shows the first page\'s effects', lambda: check_names(page, base, token)),
            ('the page loads nothing but the board\'s API', lambda: check_self_contained(page, base)),
            ('the page fits a 360 px phone', lambda: check_fits_phone(page)),
            ('a screenshot', lambda: driver.save_screenshot(os.path.join(shots, 'phone_page.png'))),
            ('a tap plays, and the button is lit while it sounds', lambda: check_tap_plays_and_lights(page, capture, shots)),
            ('全部停止 silences the board', lambda: check_stop_all(page, capture)),
            ('a hold effect sounds while held', lambda: check_hold(page, capture)),
            ('the page reconnects after a restart', lambda: check_reconnects(page, capture)),
        ]
        for name, step in steps:
            log(f'-- {name}')
            step()
        check_no_script_errors(driver)
    except Failure as failure:
        driver.save_screenshot(os.path.join(shots, 'failure.png'))
        log(f'FAIL: {failure}')
        return 1
    finally:
        driver.quit()
    log('phone page: as a phone user expects')
    return 0


def answers(url):
    try:
        read_json(url)
        return True
    except (OSError, ValueError):
        return False


if __name__ == '__main__':
    sys.exit(main())
