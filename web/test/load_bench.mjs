// What a first visit to the page costs, in headless Chromium against the
// page's own server (tools/serve_web.py): the bytes over the wire until the
// title shows, and the time to the title against a blank page's load from
// the same server. Medians of several cold visits, each in a fresh browser
// context (nothing cached). Exits 1 when a figure misses its goal.
//
//   node load_bench.mjs --origin http://127.0.0.1:PORT [--chromium PATH] [--runs N]
import puppeteer from 'puppeteer-core';

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 ? process.argv[at + 1] : fallback;
}
const origin = option('--origin');
const chromium = option('--chromium', '/usr/bin/chromium');
const runs = Number(option('--runs', '7'));
const MOST_BYTES = 130 * 1024;
const MOST_TIMES_BLANK = 4;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The title is on the screen once the screen's text names the game.
function watchForTitle() {
  new MutationObserver(() => {
    const text = document.getElementById('screen-text');
    if (window.titleAt === undefined && text && text.textContent.includes('ゾルカ')) window.titleAt = performance.now();
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

async function visit(browser, path, ready) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  let bytes = 0;
  cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  await page.evaluateOnNewDocument(watchForTitle);
  await page.goto(`${origin}/${path}`, { waitUntil: 'load' });
  const at = await ready(page);
  const sent = bytes;
  await context.close();
  return { at, bytes: sent };
}

const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--disable-extensions'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
const blank = [], title = [], bytes = [];
try {
  await visit(browser, 'blank.html', async () => 0);  // the browser's own start-up, not counted
  for (let i = 0; i < runs; i += 1) {
    blank.push((await visit(browser, 'blank.html', (page) =>
      page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd))).at);
    const game = await visit(browser, '?seed=42', async (page) => {
      await page.waitForFunction(() => window.titleAt !== undefined, { timeout: 30000, polling: 5 });
      return page.evaluate(() => window.titleAt);
    });
    title.push(game.at);
    bytes.push(game.bytes);
  }
} finally {
  await browser.close();
}
const figures = { blank: median(blank), title: median(title), bytes: median(bytes) };
console.log(`web page, first visit (median of ${runs}):`);
console.log(`  bytes over the wire to the title  ${(figures.bytes / 1024).toFixed(1)} KB   (goal <= ${MOST_BYTES / 1024} KB)`);
// The spread: this machine may be shared, and one slow visit says little.
const spread = (values) => `${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)} ms`;
console.log(`  time to the title                 ${figures.title.toFixed(0)} ms   (visits ${spread(title)})`);
console.log(`  a blank page's load               ${figures.blank.toFixed(0)} ms   (visits ${spread(blank)})`);
console.log(`  title / blank                     ${(figures.title / figures.blank).toFixed(2)}x   (goal <= ${MOST_TIMES_BLANK}x)`);
const missed = [];
if (figures.bytes > MOST_BYTES) missed.push('bytes');
if (figures.title > MOST_TIMES_BLANK * figures.blank) missed.push('time to the title');
if (missed.length > 0) {
  console.log(`  MISSED: ${missed.join(', ')}`);
  process.exit(1);
}
