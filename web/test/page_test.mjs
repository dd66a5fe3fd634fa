// The browser build in headless Chromium, against the native program: keys
// typed one tap at a time must show every screen that the headless run of
// the same keys shows, as text and as pixels; the key matrix, recordings,
// the touch keypad and the page's idle cost are checked the same way.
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
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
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
