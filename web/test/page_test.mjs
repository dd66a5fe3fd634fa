// The browser build in headless Chromium, against the native program: keys
// typed one tap at a time must show every screen that the headless run of
// the same keys shows, as text and as pixels; the key matrix, recordings,
// the touch keypad, the page's idle cost, its size choices, the saved game,
// game links, replay controls and offline play are checked the same way.
//
//   node page_test.mjs --zorka BUILD/zorka --site build-web [--chromium PATH]
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 ? process.argv[at + 1] : fallback;
}
const zorka = option('--zorka');
const site = option('--site');
const chromium = option('--chromium', '/usr/bin/chromium');
const work = mkdtempSync(join(tmpdir(), 'zorka-web-'));

// A short whole game on maze 150: abilities 7, 0, 6, the prologue, and a
// walk that ends in death; every byte is a key the game takes.
const SHORT_GAME = { seed: 150, keys: '706 \r\r\r2\r2 \r6\r  4\r  \r2\r \r6\r 6\r \r' };

// --- The native program --------------------------------------------------------
let scriptCount = 0;
function keysFile(keys) {
  const path = join(work, `keys-${scriptCount++}`);
  writeFileSync(path, Buffer.from(keys, 'latin1'));
  return path;
}
function runZorka(args, options = {}) {
  const run = spawnSync(zorka, args, { encoding: options.binary ? 'buffer' : 'utf8', maxBuffer: 1 << 24 });
  return { status: run.status, out: run.stdout, err: run.stderr.toString() };
}
function headlessScreen(seed, keys, extra = []) {
  const run = runZorka(['--headless', '--seed', String(seed), '--keys', keysFile(keys), '--screen', ...extra]);
  assert.ok(run.status === 0 || run.status === 3, `headless run failed: ${run.err}`);
  return run.out;
}
function headlessBells(seed, keys) {
  const run = runZorka(['--headless', '--seed', String(seed), '--keys', keysFile(keys), '--stream', '-'], { binary: true });
  return run.out.filter((byte) => byte === 0x07).length;
}
function headlessPng(seed, keys) {
  const run = runZorka(['--headless', '--seed', String(seed), '--keys', keysFile(keys), '--png', '-'], { binary: true });
  assert.ok(run.status === 0 || run.status === 3, `headless run failed: ${run.err}`);
  return run.out;
}

// --- The page -------------------------------------------------------------------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml' };
let server;
let origin;
let browser;
let problems = [];  // console errors and uncaught exceptions of every page

before(async () => {
  server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '');
    const file = join(site, path === '' ? 'index.html' : path);
    if (!file.startsWith(site) || !existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// Each page in a context of its own, so no setting carries over.
async function openGame(query, viewport = { width: 1400, height: 1000 }, beforeLoad = null) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page: ${error.message}`));
  // Questions the page asks (leaving a game in progress) are answered yes, and noted.
  page.dialogs = [];
  page.on('dialog', (dialog) => {
    page.dialogs.push(dialog.type());
    dialog.accept();
  });
  // Everything comes from the page's own site.
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(origin) && !url.startsWith('data:') && !url.startsWith('blob:')) {
      problems.push(`fetched from elsewhere: ${url}`);
    }
  });
  if (viewport.hasTouch) {
    await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  } else {
    await page.setViewport(viewport);
  }
  await page.goto(`${origin}/${query}`);
  return page;
}

function state(page) { return page.evaluate(() => Module.page.state()); }
function screenText(page) { return page.$eval('#screen-text', (element) => element.textContent); }

// Until the game waits for the player, having taken `keys` keys.
async function waitForInput(page, keys) {
  await page.waitForFunction((count) => {
    const now = Module.page.state();
    return now.waitingForInput && now.keysTaken === count;
  }, { timeout: 20000, polling: 20 }, keys);
}

const KEY_NAMES = { ' ': 'Space', '\r': 'Enter' };
function tap(page, byte) { return page.keyboard.press(KEY_NAMES[byte] || byte); }

// Notes every oscillator the page starts, in window.beepsHeard: its wave,
// pitch and times on the audio clock.
function listenToBeeps() {
  window.beepsHeard = [];
  const create = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function () {
    const node = create.call(this);
    const note = { type: '', hz: 0, start: -1, stop: -1 };
    window.beepsHeard.push(note);
    const start = node.start.bind(node);
    const stop = node.stop.bind(node);
    node.start = (when) => { note.type = node.type; note.hz = node.frequency.value; note.start = when; start(when); };
    node.stop = (when) => { note.stop = when; stop(when); };
    return node;
  };
}

// Number of pixels of the canvas that differ from the PNG.
function pixelsOffPng(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const scratch = document.createElement('canvas');
    scratch.width = 640;
    scratch.height = 400;
    const context = scratch.getContext('2d');
    context.drawImage(image, 0, 0);
    const want = context.getImageData(0, 0, 640, 400).data;
    const got = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 400).data;
    let off = 0;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) off += 1;
    }
    return off;
  }, png.toString('base64'));
}

// The same, once blinking text is in its visible phase (it shows for half
// of every second), as the PNG has it.
async function pixelsOffPngShown(page, png) {
  let off = await pixelsOffPng(page, png);
  for (let tries = 0; tries < 12 && off > 0; tries += 1) {
    await new Promise((done) => setTimeout(done, 100));
    off = await pixelsOffPng(page, png);
  }
  return off;
}

async function download(page, name) {
  const folder = mkdtempSync(join(work, 'download-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior',
    { behavior: 'allow', downloadPath: folder, browserContextId: page.browserContext().id });
  await page.click('#download');
  const path = join(folder, name);
  for (let tries = 0; tries < 100 && !existsSync(path); tries += 1) await new Promise((done) => setTimeout(done, 50));
  assert.ok(existsSync(path), `the download ${name} did not arrive`);
  return path;
}

function assertNoProblems() {
  const seen = problems;
  problems = [];
  assert.deepEqual(seen, []);
}

// --- The tests --------------------------------------------------------------------
test('a whole game typed key by key shows every screen of the headless run, and its recording replays natively',
  async () => {
    const { seed, keys } = SHORT_GAME;
    const page = await openGame(`?seed=${seed}`, undefined, listenToBeeps);
    assert.equal(await page.title(), 'ミルトラン・「ゾルカ」 第２章 — zorka');
    await page.select('#scale', 'sharp');
    await page.focus('#screen');
    // 640 x 400 dots, two screen pixels each in this window, not smoothed.
    assert.deepEqual(await page.$eval('#screen', (canvas) =>
      [canvas.width, canvas.height, canvas.style.width, canvas.style.height, getComputedStyle(canvas).imageRendering]),
    [640, 400, '1280px', '800px', 'pixelated']);
    // The title, the ability entry, the prologue's two pages, the first turn.
    const pictures = new Set([0, 3, 4, 5, 6]);
    for (let i = 0; i < keys.length; i += 1) {
      await waitForInput(page, i);
      if (i === 0) assert.equal((await state(page)).audio, 'not started');  // until the first key
      assert.equal(await screenText(page), headlessScreen(seed, keys.slice(0, i)), `screen before key ${i + 1}`);
      if (pictures.has(i)) {
        assert.equal(await pixelsOffPng(page, headlessPng(seed, keys.slice(0, i))), 0, `pixels before key ${i + 1}`);
      }
      await tap(page, keys[i]);
    }
    await page.waitForFunction(() => Module.page.state().over !== null, { timeout: 20000 });
    const end = await state(page);
    assert.deepEqual(end.over, { finished: true, seed });
    assert.equal(end.audio, 'running');
    // Sound starts with the first key: every bell from then on is a beep.
    assert.equal(end.beeps, headlessBells(seed, keys) - headlessBells(seed, ''));
    // Each a 60 ms square wave at the buzzer's pitch, one after the other
    // with at least 40 ms between: bells in a row are heard one by one.
    const beeps = await page.evaluate(() => window.beepsHeard);
    assert.equal(beeps.length, end.beeps);
    beeps.forEach((beep, i) => {
      assert.equal(beep.type, 'square');
      assert.ok(Math.abs(beep.hz - 2457600 / 1229) < 0.5, `pitch ${beep.hz}`);
      assert.ok(Math.abs(beep.stop - beep.start - 0.060) < 1e-6, `length ${beep.stop - beep.start}`);
      if (i > 0) assert.ok(beep.start - beeps[i - 1].stop >= 0.040 - 1e-6, `gap before beep ${i + 1}`);
    });
    assert.equal(await screenText(page), headlessScreen(seed, keys));
    assert.equal(await pixelsOffPngShown(page, headlessPng(seed, keys)), 0);
    // The end names the maze and links to it.
    const again = await page.$eval('#status a', (link) => [link.textContent, link.getAttribute('href')]);
    assert.deepEqual(again, [`play maze ${seed} again`, `?seed=${seed}`]);

    const file = await download(page, `zorka-maze-${seed}.zrk`);
    const replay = runZorka(['--headless', '--replay', file, '--screen']);
    assert.equal(replay.status, 0, replay.err);
    assert.equal(replay.out, await screenText(page));
    assertNoProblems();
    await page.browserContext().close();
  });

test('SPACE held with the comma key does not end a space prompt, releasing the comma does', async () => {
  const page = await openGame('?seed=42');
  await page.click('#mute');  // and so no bell makes a sound
  assert.equal(await page.$eval('#mute', (button) => button.getAttribute('aria-pressed')), 'true');
  for (const [i, key] of [...'049'].entries()) {
    await waitForInput(page, i);
    await tap(page, key);
  }
  await waitForInput(page, 3);
  const prompt = await screenText(page);
  // The page is longer than the window, yet SPACE does not scroll it.
  assert.ok(await page.evaluate(() => document.documentElement.scrollHeight > window.innerHeight));
  await page.keyboard.down('Comma');
  await page.keyboard.down('Space');
  await new Promise((done) => setTimeout(done, 600));
  assert.equal((await state(page)).keysTaken, 3);
  assert.equal(await screenText(page), prompt);
  await page.keyboard.up('Comma');
  await waitForInput(page, 4);
  await page.keyboard.up('Space');
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  assert.equal(await screenText(page), headlessScreen(42, '049 '));
  assert.equal((await state(page)).beeps, 0);

  // A recording downloaded in the middle of a game holds it so far.
  const file = await download(page, 'zorka-maze-42.zrk');
  const replay = runZorka(['--headless', '--replay', file, '--screen']);
  assert.equal(replay.status, 3, replay.err);
  assert.equal(replay.out, await screenText(page));
  assertNoProblems();
  await page.browserContext().close();
});

test('a recording opened in the page (stopping the game) plays to its end; a broken one dropped on it is refused with its line', async () => {
  const recording = join(work, 'short.zrk');
  const { seed, keys } = SHORT_GAME;
  assert.equal(runZorka(['--headless', '--seed', String(seed), '--keys', keysFile(keys), '--record', recording]).status, 0);
  const broken = join(work, 'broken.zrk');
  writeFileSync(broken, 'not a recording\n');

  const page = await openGame('');
  await waitForInput(page, 0);
  const input = await page.$('#open');
  await input.uploadFile(recording);
  await page.waitForFunction(() => Module.page.state().session === 'replay');
  // At 1x the replay would take more than half a minute; the speed changes
  // as it goes.
  await page.select('#speed', '32');
  await page.waitForFunction(() => Module.page.state().over !== null, { timeout: 15000 });
  assert.deepEqual((await state(page)).over, { status: 0, message: '' });
  assert.equal(await screenText(page), runZorka(['--headless', '--replay', recording, '--screen']).out);
  assert.match(await page.$eval('#status', (element) => element.textContent), /played to its end/);
  // The game it stopped is still there to download, marked as cut short.
  const stopped = await download(page, `zorka-maze-${await page.evaluate(() => Module.page.recordingSeed)}.zrk`);
  assert.match(readFileSync(stopped, 'utf8'), /\n# the game was interrupted here, before its end\n$/);
  assert.equal(runZorka(['--headless', '--replay', stopped]).status, 3);

  // Dropped on the page this time.
  await page.evaluate((text) => {
    const files = new DataTransfer();
    files.items.add(new File([text], 'broken.zrk', { type: 'text/plain' }));
    document.getElementById('screen').dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true }));
  }, readFileSync(broken, 'utf8'));
  await page.waitForFunction(() => (Module.page.state().over || {}).status === 2, { timeout: 10000 });
  assert.match((await state(page)).over.message, /^line 1: not a zorka recording/);

  // The Stop button ends a replay where it is.
  await page.select('#speed', '1');
  await input.uploadFile(recording);
  await page.waitForFunction(() => Module.page.state().session === 'replay');
  await page.click('#stop');
  await page.waitForFunction(() => Module.page.state().over !== null, { timeout: 5000 });
  assert.deepEqual((await state(page)).over, { status: 129, message: 'replay stopped' });
  assertNoProblems();
  await page.browserContext().close();
});

test('the touch keypad shows on touch screens only, and a touch held is a key held', async () => {
  const desktop = await openGame('?seed=42');
  assert.equal(await desktop.$eval('#keypad', (pad) => getComputedStyle(pad).display), 'none');
  await desktop.browserContext().close();

  const phone = await openGame('?seed=42', { width: 412, height: 860, isMobile: true, hasTouch: true });
  assert.equal(await phone.$eval('#keypad', (pad) => getComputedStyle(pad).display), 'grid');
  const button = async (code) => {
    const box = await (await phone.$(`#keypad button[data-code="${code}"]`)).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  for (const [i, code] of ['Numpad0', 'Numpad4', 'Numpad9', 'Space'].entries()) {
    await waitForInput(phone, i);
    await phone.touchscreen.tap(...(await button(code)));
  }
  // RETURN held runs through both pages of the prologue and no further.
  await waitForInput(phone, 4);
  const touch = await phone.touchscreen.touchStart(...(await button('Enter')));
  await waitForInput(phone, 6);
  await new Promise((done) => setTimeout(done, 300));
  assert.equal((await state(phone)).keysTaken, 6);
  await (touch && touch.end ? touch.end() : phone.touchscreen.touchEnd());
  assert.equal(await screenText(phone), headlessScreen(42, '049 \r\r'));
  assertNoProblems();
  await phone.browserContext().close();
});

test('the keypad and the arrows type what they type in every frontend', async () => {
  const page = await openGame('?seed=42');
  await page.click('#mute');
  // The abilities on the keypad, then the prologue.
  for (const [i, key] of ['Numpad0', 'Numpad4', 'Numpad9', ' ', '\r', '\r'].entries()) {
    await waitForInput(page, i);
    await tap(page, key);
  }
  await waitForInput(page, 6);
  // DOWN at the maze prompt moves south, as 2 does.
  await page.keyboard.press('ArrowDown');
  await waitForInput(page, 7);
  assert.equal(await screenText(page), headlessScreen(42, '049 \r\r2'));
  assertNoProblems();
  await page.browserContext().close();
});

test('?lang=en plays the game in its English texts', async () => {
  const page = await openGame('?seed=42&lang=en');
  for (const [i, key] of [...'049 '].entries()) {
    await waitForInput(page, i);
    assert.equal(await screenText(page), headlessScreen(42, '049 '.slice(0, i), ['--lang', 'en']));
    await tap(page, key);
  }
  assert.equal(await page.$eval('#language', (link) => link.getAttribute('href')), '?seed=42&lang=ja');
  assertNoProblems();
  await page.browserContext().close();
});

test('a game waiting at a prompt costs the page next to no CPU', async (t) => {
  const page = await openGame('?seed=42');
  // The space prompt after the abilities: the game polls the key matrix.
  for (const [i, key] of [...'049'].entries()) {
    await waitForInput(page, i);
    await tap(page, key);
  }
  await waitForInput(page, 3);
  assert.match(await screenText(page), /スペースキーを押して下さい/);
  const before = await page.metrics();
  await new Promise((done) => setTimeout(done, 5000));
  const after = await page.metrics();
  const task = after.TaskDuration - before.TaskDuration;
  const script = after.ScriptDuration - before.ScriptDuration;
  t.diagnostic(`in 5 s of waiting: tasks ${(task * 1000).toFixed(1)} ms, scripts ${(script * 1000).toFixed(1)} ms`);
  assert.ok(task < 0.05, `tasks took ${task} s of 5 s`);
  assert.ok(script < 0.02, `scripts took ${script} s of 5 s`);
  assertNoProblems();
  await page.browserContext().close();
});

// --- Size, keeping, links, replay controls, the log, offline -----------------------

// Types `keys` one tap each, each once the game waits for it, from `first` keys taken.
async function typeKeys(page, keys, first = 0) {
  for (let i = 0; i < keys.length; i += 1) {
    await waitForInput(page, first + i);
    await tap(page, keys[i]);
  }
  await waitForInput(page, first + keys.length);
}

// Pixels of the canvas as shown (a screenshot at its size on screen) that
// differ from the PNG scaled to that size with nearest-neighbour sampling.
async function shownPixelsOffPng(page, png) {
  const box = await (await page.$('#screen')).boundingBox();
  const shot = await page.screenshot({ clip: box, encoding: 'base64' });
  return page.evaluate(async (wantBase64, shotBase64) => {
    const load = async (base64) => {
      const image = new Image();
      image.src = `data:image/png;base64,${base64}`;
      await image.decode();
      return image;
    };
    const [want, got] = [await load(wantBase64), await load(shotBase64)];
    const pixels = (image, width, height) => {
      const scratch = document.createElement('canvas');
      scratch.width = width;
      scratch.height = height;
      const context = scratch.getContext('2d');
      context.imageSmoothingEnabled = false;
      context.drawImage(image, 0, 0, width, height);
      return context.getImageData(0, 0, width, height).data;
    };
    const [a, b] = [pixels(want, got.width, got.height), pixels(got, got.width, got.height)];
    let off = 0;
    for (let i = 0; i < a.length; i += 4) {
      if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) off += 1;
    }
    return { off, width: got.width, height: got.height };
  }, png.toString('base64'), shot);
}

test('the screen fills a laptop window crisply, sharp keeps whole pixels, and the choice is remembered', async () => {
  const page = await openGame('?seed=42', { width: 1366, height: 657 });
  await waitForInput(page, 0);
  assert.equal(await page.$eval('#scale', (choice) => choice.value), 'fill');
  const size = () => page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().toJSON());
  const fill = await size();
  assert.ok(fill.width >= 1000, `fill: ${fill.width} CSS px wide`);
  assert.ok(fill.bottom <= 657 && fill.right <= 1366, 'the picture fits the window');
  const shown = await shownPixelsOffPng(page, headlessPng(42, ''));
  assert.equal(shown.width, Math.round(fill.width));
  assert.equal(shown.off, 0);

  // Sharp: the largest whole number of pixels per dot that fits (1 here).
  await page.select('#scale', 'sharp');
  assert.deepEqual([(await size()).width, (await size()).height], [640, 400]);
  // 4:3, as the monitor showed it: the dots taller than wide.
  await page.select('#scale', 'fill');
  await page.select('#aspect', '4:3');
  const tall = await size();
  assert.ok(Math.abs(tall.width / tall.height - 4 / 3) < 0.01, `${tall.width} x ${tall.height}`);
  // Remembered on the next visit, from its first paint.
  await page.reload();
  await waitForInput(page, 0);
  assert.deepEqual(await page.$eval('html', (html) => [...html.classList].filter((name) => /^(scale|aspect)-/.test(name))),
    ['scale-fill', 'aspect-4x3']);
  assert.equal(await page.$eval('#aspect', (choice) => choice.value), '4:3');
  // Full screen: the picture takes the screen's height, in the shape chosen.
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement === document.getElementById('play'));
  await page.waitForFunction(() => document.getElementById('fullscreen').textContent === 'Leave full screen');
  const whole = await size();
  const screenHeight = await page.evaluate(() => window.innerHeight);
  assert.ok(Math.abs(whole.height - screenHeight) <= 1, `${whole.height} of ${screenHeight}`);
  assert.ok(Math.abs(whole.width / whole.height - 4 / 3) < 0.01);
  await page.evaluate(() => document.exitFullscreen());  // Esc, for a player
  await page.waitForFunction(() => document.fullscreenElement === null);
  assertNoProblems();
  await page.browserContext().close();

  // A phone held upright uses its width.
  const phone = await openGame('?seed=42', { width: 374, height: 700, isMobile: true, hasTouch: true });
  const narrow = await phone.$eval('#screen', (canvas) => canvas.getBoundingClientRect().width);
  assert.ok(narrow >= 374 - 16 - 1, `${narrow} CSS px of 374`);
  assertNoProblems();
  await phone.browserContext().close();
});

test('no control sends a key to the game: the game takes keys only while its screen has the focus', async () => {
  const page = await openGame('?seed=150');
  await typeKeys(page, '706 \r\r');  // to the first turn in the maze
  const before = await screenText(page);
  // ↓ on the speed menu changes the speed, and nothing else.
  await page.focus('#speed');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.$eval('#speed', (choice) => choice.value), '2');
  for (const control of ['#speed', '#scale', '#aspect', '#maze-number', '#mute', '#copy-link']) {
    await page.focus(control);
    for (const key of ['ArrowDown', 'ArrowUp', '2', '6']) await page.keyboard.press(key);
    await new Promise((done) => setTimeout(done, 200));
    assert.equal((await state(page)).keysTaken, 6, `keys reached the game from ${control}`);
    assert.equal(await screenText(page), before, `the screen changed from ${control}`);
  }
  // With the screen focused, the same key moves the player.
  await page.focus('#screen');
  await tap(page, '2');
  await waitForInput(page, 7);
  assert.equal(await screenText(page), headlessScreen(150, '706 \r\r2'));
  assertNoProblems();
  await page.browserContext().close();
});

test('#screen-log receives only the lines new on the screen, in the game\'s language; #screen-text keeps the whole', async () => {
  const page = await openGame('?seed=150');
  const rows = (text) => text.split('\n').map((row) => row.replace(/[\s\u3000]+$/, ''));
  const log = () => page.$$eval('#screen-log p', (entries) => entries.map((entry) => entry.textContent));
  assert.deepEqual(await page.$eval('#screen-log', (element) => [element.getAttribute('aria-live'), element.lang]),
    ['polite', 'ja']);
  await waitForInput(page, 0);
  // Every screen the game shows from here, as its text.
  await page.evaluate(() => {
    window.shownTexts = [document.getElementById('screen-text').textContent];
    const showText = Module.page.showText;
    Module.page.showText = function (text) {
      window.shownTexts.push(text);
      return showText.call(this, text);
    };
  });
  const logBefore = await log();
  const keys = '706 \r\r2';
  await typeKeys(page, keys);
  assert.equal(await screenText(page), headlessScreen(150, keys));
  // The log got, screen by screen, the rows that the screen before lacked.
  const shown = await page.evaluate(() => window.shownTexts);
  const want = [];
  for (let i = 1; i < shown.length; i += 1) {
    if (shown[i] === shown[i - 1]) continue;
    const before = new Set(rows(shown[i - 1]));
    want.push(...rows(shown[i]).filter((row) => row.trim() !== '' && !before.has(row)));
  }
  assert.ok(want.length > 10);
  assert.deepEqual((await log()).slice(logBefore.length), want);
  assertNoProblems();
  await page.browserContext().close();

  const english = await openGame('?seed=150&lang=en');
  await waitForInput(english, 0);
  assert.deepEqual(await english.$eval('#screen-log', (element) => [element.lang, element.textContent.length > 0]),
    ['en', true]);
  assert.equal(await english.$eval('#screen-text', (element) => element.lang), 'en');
  // Japanese anywhere else on the page is marked as such.
  const unmarked = await english.evaluate(() => {
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    const found = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const owner = node.parentElement;
      if (owner.closest('script, style, #screen-text, #screen-log')) continue;
      if (/[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]/.test(node.textContent) && owner.closest('[lang]').lang !== 'ja') {
        found.push(node.textContent.trim());
      }
    }
    return found;
  });
  assert.deepEqual(unmarked, []);
  await english.browserContext().close();
});

test('a game is saved after every key, the page asks before leaving it, and Continue plays it on', async () => {
  const { seed, keys } = SHORT_GAME;
  const first = keys.slice(0, 20);
  const page = await openGame(`?seed=${seed}`);
  await typeKeys(page, first);
  const saved = await page.evaluate(() => localStorage.getItem('zorka-game'));
  assert.equal((saved.match(/^key /gm) || []).length, 20);
  // What is kept replays natively to the screen the page shows.
  const keptFile = join(work, 'kept.zrk');
  writeFileSync(keptFile, saved);
  const kept = runZorka(['--headless', '--replay', keptFile, '--screen']);
  assert.equal(kept.status, 3, kept.err);
  assert.equal(kept.out, await screenText(page));

  // Leaving asks first, and the saved game is offered on the next visit.
  await page.reload();
  assert.deepEqual(page.dialogs, ['beforeunload']);
  await waitForInput(page, 0);
  assert.notEqual(await page.$eval('#continue', (button) => getComputedStyle(button).display), 'none');
  await page.click('#continue');
  await waitForInput(page, 20);
  assert.equal((await state(page)).session, 'resume');
  assert.equal(await screenText(page), headlessScreen(seed, first));
  await page.focus('#screen');
  await typeKeys(page, keys.slice(20, 26), 20);
  assert.equal(await screenText(page), headlessScreen(seed, keys.slice(0, 26)));
  // The recording goes on in the same file, and replays natively.
  const goneOn = join(work, 'gone-on.zrk');
  writeFileSync(goneOn, await page.evaluate(() => Module.page.recordingText()));
  const replay = runZorka(['--headless', '--replay', goneOn, '--screen']);
  assert.equal(replay.out, await screenText(page), replay.err);
  assertNoProblems();
  await page.browserContext().close();
});

test('a copied link shows the same game in a new page and can be played on; broken links say so in one line', async () => {
  const { seed, keys } = SHORT_GAME;
  const played = keys.slice(0, 12);
  const page = await openGame(`?seed=${seed}`);
  await typeKeys(page, played);
  assert.equal(await page.$eval('#maze-link', (link) => link.getAttribute('href')), `?seed=${seed}`);
  await page.click('#copy-link');
  const link = await page.$eval('#share', (box) => box.value);
  assert.match(link, /#game=[A-Za-z0-9_-]+$/);
  assert.ok(!link.includes('?'), 'the game is in the fragment only');
  await page.browserContext().close();

  const viewer = await openGame(link.slice(origin.length + 1));
  await viewer.waitForFunction(() => Module.page.state().session === 'replay');
  assert.equal((await state(viewer)).replayTotal, played.length);
  await viewer.click('#skip');
  await viewer.waitForFunction(() => Module.page.state().over !== null, { timeout: 20000 });
  assert.equal(await screenText(viewer), headlessScreen(seed, played));
  await viewer.click('#play-on');
  await waitForInput(viewer, played.length);
  await viewer.focus('#screen');
  await typeKeys(viewer, keys.slice(12, 15), played.length);
  assert.equal(await screenText(viewer), headlessScreen(seed, keys.slice(0, 15)));
  // A game played to its end cannot be played on: the page says why in one line.
  const whole = join(work, 'whole.zrk');
  assert.equal(runZorka(['--headless', '--seed', String(seed), '--keys', keysFile(keys), '--record', whole]).status, 0);
  await (await viewer.$('#open')).uploadFile(whole);
  await viewer.waitForFunction(() => Module.page.state().session === 'replay');
  await viewer.click('#skip');
  await viewer.waitForFunction(() => Module.page.state().over !== null, { timeout: 20000 });
  await viewer.click('#play-on');
  await viewer.waitForFunction(() => (Module.page.state().over || {}).status === 2, { timeout: 20000 });
  assert.match(await viewer.$eval('#status', (element) => element.textContent),
    /^The game could not go on from whole\.zrk: [^\n]+\. Play a game$/);
  assertNoProblems();
  await viewer.browserContext().close();

  for (const fragment of ['#game=', '#game=%%%', '#game=AgAA', '#game=AQ', '#game=AZYF', '#nonsense']) {
    const broken = await openGame(`?seed=42${fragment}`);
    await waitForInput(broken, 0);
    assert.equal((await state(broken)).session, 'play', fragment);
    const status = await broken.$eval('#status', (element) => element.textContent);
    assert.match(status, /^This link does not hold a game: [^\n]+\. Here is a new game instead\.$/, fragment);
    assert.equal(await screenText(broken), headlessScreen(42, ''));
    assertNoProblems();
    await broken.browserContext().close();
  }
});

test('replay controls: pause holds it, a step plays one key, skip runs to the end; a cut-off file says what the native replay says', async () => {
  const recording = join(work, 'controls.zrk');
  const { seed, keys } = SHORT_GAME;
  assert.equal(runZorka(['--headless', '--seed', String(seed), '--keys', keysFile(keys), '--record', recording]).status, 0);
  const page = await openGame('');
  await waitForInput(page, 0);
  await (await page.$('#open')).uploadFile(recording);
  await page.waitForFunction(() => Module.page.state().replayKeys >= 2, { timeout: 10000 });
  await page.click('#pause');
  await new Promise((done) => setTimeout(done, 300));
  const held = (await state(page)).replayKeys;
  const heldScreen = await screenText(page);
  await new Promise((done) => setTimeout(done, 1500));
  assert.equal((await state(page)).replayKeys, held, 'paused, yet keys went on');
  assert.equal(await screenText(page), heldScreen);
  for (let step = 1; step <= 3; step += 1) {
    await page.click('#step');
    await page.waitForFunction((want) => Module.page.state().replayKeys === want, { timeout: 5000 }, held + step);
    await new Promise((done) => setTimeout(done, 500));
    assert.equal((await state(page)).replayKeys, held + step, 'a step played more than one key');
  }
  assert.equal(await page.$eval('#progress-text', (element) => element.textContent), `key ${held + 3} of ${keys.length}`);
  assert.equal(await page.$eval('#progress', (bar) => [bar.value, bar.max].join('/')), `${held + 3}/${keys.length}`);
  await page.click('#skip');
  await page.waitForFunction(() => Module.page.state().over !== null, { timeout: 10000 });
  assert.deepEqual((await state(page)).over, { status: 0, message: '' });
  assert.equal(await screenText(page), runZorka(['--headless', '--replay', recording, '--screen']).out);

  // Cut off in the middle of a line.
  const text = readFileSync(recording, 'utf8');
  const cut = join(work, 'cut.zrk');
  writeFileSync(cut, text.slice(0, text.indexOf('\nkey ', 400) + 9));
  const native = runZorka(['--headless', '--replay', cut, '--screen']);
  const nativeNote = native.err.trim().replace(/^zorka: [^:]+: /, '');
  assert.match(nativeNote, /^line [0-9]+: the line is cut off .*; replayed the [0-9]+ keys before it$/);
  await page.select('#speed', '32');
  await (await page.$('#open')).uploadFile(cut);
  await page.waitForFunction(() => Module.page.state().session === 'replay' && Module.page.state().over === null);
  await page.click('#skip');
  await page.waitForFunction(() => Module.page.state().over !== null, { timeout: 10000 });
  assert.deepEqual((await state(page)).over, { status: native.status, message: nativeNote });
  assert.equal(await page.$eval('#status', (element) => element.textContent),
    `Replay of cut.zrk: ${nativeNote}. Play a game`);
  assert.equal(await screenText(page), native.out);
  assertNoProblems();
  await page.browserContext().close();
});

test('small things: the file button works from the keyboard, ?mute=1 is for this visit, a game over offers the next, no JavaScript says so, failures in plain words', async () => {
  const { seed, keys } = SHORT_GAME;
  const recording = join(work, 'keyboard.zrk');
  assert.equal(runZorka(['--headless', '--seed', String(seed), '--keys', keysFile(keys), '--record', recording]).status, 0);
  const page = await openGame('?mute=1');
  await waitForInput(page, 0);
  assert.equal(await page.$eval('#mute', (button) => button.textContent), 'Sound: off');
  // "Watch a recording…" is a button the keyboard reaches.
  await page.focus('#open-button');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'open-button');
  const choosing = page.waitForFileChooser({ timeout: 5000 });
  await new Promise((done) => setTimeout(done, 200));  // the browser intercepts the chooser from now on
  await page.keyboard.press('Enter');
  const chooser = await choosing;
  await chooser.accept([recording]);
  await page.waitForFunction(() => Module.page.state().session === 'replay');
  await page.goto(`${origin}/?seed=${seed}`);
  assert.equal(await page.$eval('#mute', (button) => button.textContent), 'Sound: on');

  // After the end, RETURN starts a new game; keys before that do nothing.
  await typeKeys(page, keys.slice(0, -1));
  await tap(page, keys[keys.length - 1]);
  await page.waitForFunction(() => Module.page.state().over !== null, { timeout: 20000 });
  assert.match(await page.$eval('#status', (element) => element.textContent), /RETURN or SPACE for a new game/);
  await new Promise((done) => setTimeout(done, 400));
  await tap(page, '\r');
  await waitForInput(page, 0);
  assert.equal((await state(page)).over, null);
  assert.equal(await screenText(page), headlessScreen(seed, ''));
  assertNoProblems();
  await page.browserContext().close();

  // Loading moves nothing on the page.
  const steady = await openGame('?seed=42', { width: 1366, height: 657 }, () => {
    window.shifted = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) if (!entry.hadRecentInput) window.shifted += entry.value;
    }).observe({ type: 'layout-shift', buffered: true });
  });
  await waitForInput(steady, 0);
  await new Promise((done) => setTimeout(done, 500));
  const shifted = await steady.evaluate(() => window.shifted);
  assert.ok(shifted < 0.01, `layout shift ${shifted}`);
  // The heading and the help, left out of the first layout, are laid out
  // once the game's first picture is up (well before the fallback timer).
  assert.deepEqual(await steady.evaluate(() => [document.documentElement.classList.contains('settling'),
    document.querySelector('#howto summary').checkVisibility()]), [false, true]);
  await steady.browserContext().close();

  // JavaScript off: no dead controls, no "Loading…", the reason in words.
  const context = await browser.createBrowserContext();
  const plain = await context.newPage();
  await plain.setJavaScriptEnabled(false);
  await plain.goto(`${origin}/`);
  const shown = await plain.evaluate(() => ['#status', '#game-bar', '#replay-bar', '#screen', 'noscript p']
    .map((selector) => document.querySelector(selector)).map((element) => element && element.getClientRects().length > 0));
  assert.deepEqual(shown, [false, false, false, false, true]);
  await context.close();

  // The WebAssembly cannot be fetched.
  const failing = await browser.createBrowserContext();
  const broken = await failing.newPage();
  await broken.setRequestInterception(true);
  broken.on('request', (request) => (request.url().endsWith('.wasm') ? request.abort() : request.continue()));
  await broken.goto(`${origin}/`);
  await broken.waitForFunction(() => !/Loading/.test(document.getElementById('status').textContent), { timeout: 10000 });
  const said = await broken.$eval('#status', (element) => element.textContent);
  assert.match(said, /^The game stopped: its files did not load whole/);
  assert.doesNotMatch(said, /abort|wasm|Aborted|RuntimeError/i);
  assert.equal(await broken.evaluate(() => document.documentElement.classList.contains('settling')), false);
  await failing.close();
  problems = [];  // the failed fetch is reported on the console
});

test('the maze picker: a number box, a random maze and the maze of the day, each a link that keeps the texts', async () => {
  const page = await openGame('?lang=en');
  await waitForInput(page, 0);
  const href = (id) => page.$eval(id, (link) => [link.getAttribute('href'), link.getAttribute('aria-disabled')]);
  for (const [typed, want] of [['17', ['?lang=en&seed=17', 'false']], ['255', ['?lang=en&seed=255', 'false']],
    ['256', [null, 'true']], ['-1', [null, 'true']], ['', [null, 'true']]]) {
    await page.$eval('#maze-number', (box, value) => {
      box.value = value;
      box.dispatchEvent(new Event('input'));
    }, typed);
    const [link, disabled] = await href('#maze-go');
    assert.equal(disabled, want[1], `typed ${typed}`);
    if (want[0]) assert.equal(link, want[0]);
  }
  const [random] = await href('#maze-random');
  assert.match(random, /^\?lang=en&seed=([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])$/);
  const [today] = await href('#maze-today');
  assert.match(today, /^\?lang=en&seed=[0-9]+$/);
  // The same for everyone on the date: another visitor gets the same maze.
  const other = await openGame('');
  assert.equal(await other.$eval('#maze-today', (link) => link.getAttribute('href')), today.replace('lang=en&', ''));
  await other.browserContext().close();
  // Following it plays that maze.
  const seed = Number(/seed=([0-9]+)/.exec(today)[1]);
  await Promise.all([page.waitForNavigation(), page.click('#maze-today')]);
  await waitForInput(page, 0);
  assert.match(await page.$eval('#status', (element) => element.textContent), new RegExp(`^Maze ${seed}\\. `));
  await typeKeys(page, '706 ');
  assert.equal(await screenText(page), headlessScreen(seed, '706 ', ['--lang', 'en']));
  assertNoProblems();
  await page.browserContext().close();
});

test('once loaded, the page reloads and plays with its server gone', async () => {
  // A server of its own, to stop.
  const own = createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname.replace(/^\/+/, '') || 'index.html';
    const file = join(site, name);
    if (name.includes('/') || !existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => own.listen(0, '127.0.0.1', resolve));
  const address = `http://127.0.0.1:${own.address().port}`;
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', (error) => problems.push(`page: ${error.message}`));
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(`${address}/?seed=42`);
  await waitForInput(page, 0);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => (await (await caches.open('zorka-page')).keys()).length >= 5);
  await new Promise((resolve) => {
    own.close(resolve);
    own.closeAllConnections();
  });

  await page.goto(`${address}/?seed=42`);
  await waitForInput(page, 0);
  await typeKeys(page, '049 ');
  assert.equal(await screenText(page), headlessScreen(42, '049 '));
  // The keys and the maze are the page's own: another maze plays as well.
  await page.goto(`${address}/?seed=7&lang=en`);
  await waitForInput(page, 0);
  assert.equal(await screenText(page), headlessScreen(7, '', ['--lang', 'en']));
  assertNoProblems();
  await context.close();
});
