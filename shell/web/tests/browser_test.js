// formix in a real browser: the page of build/web served on this machine and
// driven in headless Chromium (and Firefox, where it is installed) by
// puppeteer-core, one browser session for every check of an engine.
//
//   FORMIX_WEB_DIR   the page (build/web)
//   FORMIX_RUN       the native formix-run
//   FORMIX_RUN_WASM  the web build's formix-run.js, run under Node
//   FORMIX_CHROMIUM, FORMIX_FIREFOX   the browsers, when not chromium and firefox-esr on PATH
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {execFileSync, spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {decodePng} = require('./png.js');
const {serve} = require('../serve.js');

const webDir = process.env.FORMIX_WEB_DIR;
const nativeRun = process.env.FORMIX_RUN;
const wasmRun = process.env.FORMIX_RUN_WASM;

// The default colony's traces part at event 70 (the browser's C library has
// other elementary functions than glibc): before it, every event's picture
// is the native program's too.
const firstTraceDifference = 70;

function onPath(names) {
  for (const name of names) {
    const found = spawnSync('sh', ['-c', 'command -v "$0"', name], {encoding: 'utf8'});
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  return null;
}

const root = typeof process.getuid === 'function' && process.getuid() === 0;
const chromiumFlags = ['--disable-gpu', '--disable-quic', '--no-first-run',
                       '--disable-background-networking', '--disable-component-update',
                       '--disable-sync',
                       // The run timer's pace is checked: no throttling of a page thought hidden.
                       '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                       '--disable-backgrounding-occluded-windows',
                       ...(root ? ['--no-sandbox'] : [])];

// FNV-1a over the pixels' 32-bit words, the same in the page and here.
function pictureHash(rgba) {
  const words = new Uint32Array(rgba.buffer, rgba.byteOffset, rgba.byteLength >> 2);
  let hash = 0x811c9dc5;
  for (let i = 0; i < words.length; ++i) hash = Math.imul(hash ^ words[i], 16777619) >>> 0;
  return rgba.byteLength / 4 + ':' + hash.toString(16);
}

// In the page: the hash of what the colony window's canvas shows.
function colonyPictureHash() {
  const colony = [...document.querySelectorAll('.fx-child')]
                     .find((w) => w.querySelector('.fx-titletext').textContent === 'Ameisenstaat');
  const canvas = colony.querySelector('canvas');
  return pictureHash(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
}

// The hash of every frame formix-run writes with `options`, in order.
function frameHashes(program, options) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'formix-frames-'));
  try {
    const command = program.endsWith('.js') ? ['node', ['--no-experimental-fetch', program]]
                                            : [program, []];
    execFileSync(command[0], [...command[1], ...options, '--frames', folder], {stdio: 'ignore'});
    return fs.readdirSync(folder).filter((n) => n.endsWith('.png')).sort().map((name) => {
      const picture = decodePng(fs.readFileSync(path.join(folder, name)));
      return pictureHash(picture.rgba);
    });
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(condition, what, ms = 5000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + (typeof what === 'function' ? await what() : what));
    await pause(20);
  }
}

// One engine's page, with what the checks ask of it.
class FormixPage {
  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on('console', (m) => { if (m.type() === 'error') this.errors.push(m.text()); });
    page.on('pageerror', (e) => this.errors.push(String(e.message || e)));
  }

  async open(base, query = '') {
    await this.page.goto(base + query, {waitUntil: 'load'});
    await this.page.evaluate(() => window.formix.ready);
    await until(() => this.page.evaluate(() => document.querySelectorAll('.fx-child').length === 4 &&
                                                document.getElementById('formix-address').textContent),
                'the four windows');
    await this.page.addScriptTag({content: pictureHash.toString() + colonyPictureHash.toString()});
  }

  captions() {
    return this.page.$$eval('.fx-child .fx-titletext', (nodes) => nodes.map((n) => n.textContent));
  }

  // The element of a window found by its caption; the nth of that caption.
  child(caption, nth = 0) {
    return this.page.evaluateHandle((c, n) =>
        [...document.querySelectorAll('.fx-child')]
            .filter((w) => w.querySelector('.fx-titletext').textContent === c)[n], caption, nth);
  }

  // Through the window list of "&Fenster", which names the children in the
  // order they were made: a caption partly hidden is still found.
  async bringToFront(caption, nth = 0) {
    const items = await this.menu('Fenster');
    const listed = items.filter((i) => /^\d+ /.test(i.text) && i.text.replace(/^\d+ /, '') === caption);
    await this.choose(listed[nth].text);
    await until(() => this.page.evaluate((c, n) =>
        [...document.querySelectorAll('.fx-child')]
            .filter((w) => w.querySelector('.fx-titletext').textContent === c)[n]
            .querySelector('.fx-title').classList.contains('fx-active'), caption, nth),
                caption + ' in front');
  }

  async clickButton(text, within = null) {
    const button = await this.page.evaluateHandle((t, w) =>
        [...(w || document).querySelectorAll('.fx-button')].find((b) => b.textContent === t),
        text, within);
    assert.ok(await button.evaluate((b) => !!b), 'a button ' + text);
    await button.click();
    await this.settled();
  }

  // The page runs what a click posted from a task of its own (a timeout of 0):
  // one queued after it runs after it, so the click has taken effect then.
  settled() {
    return this.page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
  }

  timeLine() {
    return this.page.evaluate(() => [...document.querySelectorAll('.fx-static')]
                                        .map((n) => n.textContent)
                                        .find((t) => t.startsWith('Zeit') || t.startsWith(' Zeit')));
  }

  address() { return this.page.$eval('#formix-address', (n) => n.textContent); }
  notice() { return this.page.$eval('#formix-notice', (n) => n.textContent); }
  events() { return this.page.evaluate(() => window.formix.events()); }
  step(count = 1) { return this.page.evaluate((n) => window.formix.step(n), count); }

  colonyHash() { return this.page.evaluate(() => colonyPictureHash()); }

  // Steps the run `count` events, one at a time, and answers the colony's
  // picture after each; in the page, so as not to cross to it for each.
  stepAndHash(count) {
    return this.page.evaluate((n) => {
      const hashes = [];
      for (let i = 0; i < n; ++i) {
        window.formix.step(1);
        hashes.push(colonyPictureHash());
      }
      return hashes;
    }, count);
  }

  // The edit field named by its label, in the nth window of that caption.
  field(label) {
    return this.page.evaluateHandle((l) => document.querySelector('input[aria-label="' + l + '"]'),
                                    label);
  }

  async periodDialog() {
    await this.bringToFront('Steuerung');
    await this.clickButton('Takt...');
    return until(() => this.page.evaluate(() => {
      const dialog = document.querySelector('.fx-dialog');
      return dialog && dialog.parentNode.style.display !== 'none' &&
             document.activeElement === dialog.querySelector('input');
    }), 'the period dialog');
  }

  async enterPeriod(text, how = 'OK') {
    await this.periodDialog();
    await this.page.keyboard.type(text);  // over the text, which the dialog selects
    if (how === 'Enter') await this.page.keyboard.press('Enter');
    else if (how === 'Escape') await this.page.keyboard.press('Escape');
    else await this.clickButton(how, await this.page.$('.fx-dialog'));
    await until(() => this.page.evaluate(() => !document.querySelector('.fx-dialog')),
                'the dialog to end');
  }

  async shownPeriod() {
    await this.periodDialog();
    const value = await this.page.$eval('.fx-dialog input', (n) => n.value);
    await this.page.keyboard.press('Escape');
    await until(() => this.page.evaluate(() => !document.querySelector('.fx-dialog')), 'Cancel');
    return value;
  }

  async menu(title) {
    // The bar is built anew whenever the frame's menu changes: wait for the item.
    await until(() => this.page.evaluate((t) =>
        [...document.querySelectorAll('.fx-baritem')].some((n) => n.textContent === t), title),
                'the menu ' + title);
    const item = await this.page.evaluateHandle((t) =>
        [...document.querySelectorAll('.fx-baritem')].find((n) => n.textContent === t), title);
    await item.click();
    return this.page.$$eval('.fx-menu .fx-menuitem', (rows) => rows.map((r) => ({
      text: r.querySelector('.fx-menutext').textContent,
      checked: r.querySelector('.fx-check').textContent !== '',
      greyed: r.classList.contains('fx-greyed'),
    })));
  }

  async choose(text) {
    const row = await this.page.evaluateHandle((t) =>
        [...document.querySelectorAll('.fx-menu .fx-menuitem')]
            .find((r) => r.querySelector('.fx-menutext').textContent === t), text);
    await row.click();
    await pause(50);  // a menu's command comes once the menu has closed
  }

  childBoxes() {
    return this.page.$$eval('.fx-child', (nodes) => nodes.map((n) => ({
      caption: n.querySelector('.fx-titletext').textContent,
      left: parseInt(n.style.left, 10),
      top: parseInt(n.style.top, 10),
      z: Number(n.style.zIndex || 0),
      active: n.querySelector('.fx-title').classList.contains('fx-active'),
      minimized: n.classList.contains('fx-minimized'),
    })));
  }
}

async function launchChromium() {
  const executablePath = process.env.FORMIX_CHROMIUM || onPath(['chromium', 'chromium-browser']);
  assert.ok(executablePath, 'Chromium is on the PATH (or named by FORMIX_CHROMIUM)');
  return puppeteer.launch({executablePath, headless: true, args: chromiumFlags,
                           defaultViewport: {width: 1000, height: 700, deviceScaleFactor: 1}});
}

async function launchFirefox() {
  const executablePath = process.env.FORMIX_FIREFOX || onPath(['firefox-esr', 'firefox']);
  if (!executablePath) return null;
  return puppeteer.launch({browser: 'firefox', executablePath, headless: true,
                           defaultViewport: {width: 1000, height: 700}});
}

// The same colony followed event by event in an engine: the pictures at the
// checkpoints and the time line at the last one.
const followed = {query: '?ants=5&delay=0.25&seed=3', checkpoints: [1, 50, 200, 600]};

async function follow(page, base) {
  await page.open(base, followed.query);
  // A period long enough that no tick comes between Start and Pause.
  await page.enterPeriod('30000');
  await page.clickButton('Start');
  await page.clickButton('Pause');
  const pictures = [];
  for (const checkpoint of followed.checkpoints) {
    const now = await page.events();
    if (checkpoint > now) await page.step(checkpoint - now);
    assert.equal(await page.events(), checkpoint);
    pictures.push(await page.colonyHash());
  }
  return {pictures, timeLine: await page.timeLine()};
}

let server;
let base;
let chromiumSeen;

test('the page', async (t) => {
  ({server, address: base} = await serve(webDir, 0));
  t.after(() => server.close());
  const browser = await launchChromium();
  t.after(() => browser.close());
  const page = new FormixPage(await browser.newPage());

  await t.test('loads with its four windows and their captions', async () => {
    await page.open(base);
    assert.deepEqual(await page.captions(), ['Steuerung', 'Parameter', 'Parameter', 'Ameisenstaat']);
    assert.equal(await page.page.title(), 'Vazuzo ro Redi');
    assert.equal(await page.page.$eval('.fx-caption', (n) => n.textContent), 'Vazuzo ro Redi');
    assert.deepEqual(await page.page.$$eval('.fx-baritem', (ns) => ns.map((n) => n.innerHTML)),
                     ['<u>A</u>nimation', '<u>F</u>enster']);
    assert.equal(await page.address(), base);
    // None of the four can be closed: Close greyed, no Close button.
    for (const caption of ['Steuerung', 'Ameisenstaat']) {
      const child = await page.child(caption);
      const system = await child.$('.fx-sysbutton');
      await system.click();
      const items = await page.page.$$eval('.fx-menu .fx-menuitem', (rows) => rows.map((r) =>
          [r.querySelector('.fx-menutext').textContent, r.classList.contains('fx-greyed')]));
      assert.deepEqual(items, [['Restore', true], ['Move', false], ['Size', false],
                               ['Minimize', false], ['Maximize', false], ['Close', true]]);
      await page.page.keyboard.press('Escape');
    }
    const closeButtons = await page.page.$$eval('.fx-child .fx-tbutton[title="Close"]',
                                                (ns) => ns.filter((n) => n.style.display !== 'none').length);
    assert.equal(closeButtons, 0);
  });

  await t.test('Start, Pause and Stop drive the run and its time line', async () => {
    await page.bringToFront('Steuerung');
    assert.equal(await page.timeLine(), 'Zeit:');
    await page.clickButton('Start');
    await until(async () => /^ Zeit +0: 0: 0\.\d{3}$|^ Zeit +0: 0: [1-9]/.test(await page.timeLine()),
                'the time line to run');
    await page.clickButton('Pause');
    const paused = await page.timeLine();
    const pausedAt = await page.events();
    await pause(300);
    assert.equal(await page.timeLine(), paused);
    assert.equal(await page.events(), pausedAt);
    await page.clickButton('Pause');  // resumes
    await until(async () => (await page.events()) > pausedAt, 'the run to go on');
    await page.clickButton('Stop');
    await until(async () => (await page.timeLine()) === ' Zeit   0: 0: 0.  0', 'time zero');
    // The menu's commands are the buttons'.
    await page.menu('Animation');
    await page.choose('Start');
    await until(async () => (await page.events()) > 0, 'Start from the menu');
    await page.menu('Animation');
    await page.choose('Stop');
    await until(async () => (await page.timeLine()) === ' Zeit   0: 0: 0.  0', 'Stop from the menu');
  });

  await t.test('the period dialog reads "  25ms", keeps the period for "abc", takes 0', async () => {
    assert.deepEqual(await (async () => {
      await page.periodDialog();
      const shown = await page.page.evaluate(() => {
        const d = document.querySelector('.fx-dialog');
        return [d.querySelector('.fx-titletext').textContent,
                [...d.querySelectorAll('.fx-static')].map((n) => n.textContent),
                d.querySelector('input').value,
                [...d.querySelectorAll('.fx-button')].map((n) => n.innerHTML)];
      });
      await page.page.keyboard.press('Escape');
      await until(() => page.page.evaluate(() => !document.querySelector('.fx-dialog')), 'Cancel');
      return shown;
    })(), ['Vuzuze do vo Viz', ['Takt in ms'], '40', ['<u>O</u>K', '<u>C</u>ancel']]);
    await page.enterPeriod('  25ms');
    assert.equal(await page.shownPeriod(), '25');
    await page.enterPeriod('abc', 'Enter');
    assert.equal(await page.shownPeriod(), '25');
    await page.enterPeriod('99', 'Escape');
    assert.equal(await page.shownPeriod(), '25');
    // At 25 ms the run keeps its pace: about 40 events a second, never a backlog.
    await page.clickButton('Start');
    await pause(1000);
    const at25 = await page.events();
    assert.ok(at25 >= 20 && at25 <= 45, at25 + ' events in a second at 25 ms');
    // 0 runs as fast as the page can, and the page still answers at once.
    await page.enterPeriod('0');
    const before = await page.events();
    await pause(1000);
    const fast = (await page.events()) - before;
    assert.ok(fast > 5000, fast + ' events in a second at 0 ms');
    await page.clickButton('Pause');
    const pausedAt = await page.events();
    await pause(200);
    assert.equal(await page.events(), pausedAt);
    await page.clickButton('Stop');
  });

  await t.test('a parameter transfer reaches the model and the address', async () => {
    await page.bringToFront('Parameter', 1);
    await (await page.field('Anzahl Ameisen')).click();
    await page.page.keyboard.down('Control');
    await page.page.keyboard.press('a');
    await page.page.keyboard.up('Control');
    await page.page.keyboard.type('5');
    const colonyWindow = await page.child('Parameter', 1);
    await page.clickButton('Daten übernehmen', colonyWindow);
    await until(async () => (await page.address()) === base + '?ants=5',
                async () => 'ants=5 in the address, not ' + (await page.address()));
    // Enter in a field presses the window's "Daten übernehmen": the walk
    // width shown as 12 goes back as 0.012.
    await page.bringToFront('Parameter', 0);
    await (await page.field('Laufbreite')).click();
    await page.page.keyboard.press('Enter');
    await until(async () => (await page.address()) === base + '?ants=5&walk-width=0.012',
                'walk-width=0.012 in the address');
    assert.equal(await page.page.evaluate(() => location.search), '?ants=5&walk-width=0.012');
    // Tab moves the focus nowhere in a window that is not a dialog.
    await page.page.keyboard.press('Tab');
    assert.equal(await page.page.evaluate(() => document.activeElement.getAttribute('aria-label')),
                 'Laufbreite');
  });

  await t.test('an address names a colony, and a wrong one says why', async () => {
    await page.open(base, '?ants=7&seed=3');
    assert.equal(await (await page.field('Anzahl Ameisen')).evaluate((n) => n.value), '7');
    assert.equal(await page.address(), base + '?ants=7&seed=3');
    await page.open(base, '?ants=abc');
    assert.match(await page.notice(), /ants: 'abc' is not a count from -32768 to 32767/);
    assert.equal(await page.address(), base);
    await page.open(base, '?frames=x');
    assert.match(await page.notice(), /'frames' is not a parameter of the colony/);
  });

  await t.test('Cascade and the window list arrange and bring back the children', async () => {
    await page.open(base);
    const list = await page.menu('Fenster');
    assert.deepEqual(list.map((i) => i.text),
                     ['Cascade', 'Tile', 'Arrange Icons', '1 Steuerung', '2 Parameter',
                      '3 Parameter', '4 Ameisenstaat']);
    assert.deepEqual(list.map((i) => i.checked), [false, false, false, false, false, false, true]);
    await page.choose('Cascade');
    const boxes = await page.childBoxes();
    const corners = boxes.map((b) => [b.left, b.top]).sort((a, b) => a[0] - b[0]);
    assert.deepEqual(corners, [[0, 0], [24, 24], [48, 48], [72, 72]]);
    // Each caption stays readable: the further down, the further in front.
    const byTop = [...boxes].sort((a, b) => a.top - b.top);
    for (let i = 1; i < byTop.length; ++i) assert.ok(byTop[i].z > byTop[i - 1].z);
    assert.equal(byTop[3].caption, 'Ameisenstaat');
    await page.menu('Fenster');
    await page.choose('1 Steuerung');
    let steuerung = (await page.childBoxes()).find((b) => b.caption === 'Steuerung');
    assert.ok(steuerung.active);
    assert.equal(steuerung.z, Math.max(...(await page.childBoxes()).map((b) => b.z)));
    // A minimised child chosen from the list comes back restored.
    const minimise = await (await page.child('Steuerung')).$('.fx-tbutton[title="Minimise"]');
    await minimise.click();
    await until(async () => (await page.childBoxes()).find((b) => b.caption === 'Steuerung').minimized,
                'Steuerung minimised');
    await page.menu('Fenster');
    await page.choose('1 Steuerung');
    await until(async () => !(await page.childBoxes()).find((b) => b.caption === 'Steuerung').minimized,
                'Steuerung restored');
    // Alt+F opens the same menu from the keyboard.
    await page.page.keyboard.down('Alt');
    await page.page.keyboard.press('f');
    await page.page.keyboard.up('Alt');
    assert.equal(await page.page.$$eval('.fx-menu .fx-menuitem', (rows) => rows.length), 7);
    await page.page.keyboard.press('Escape');
    assert.equal(await page.page.$('.fx-menu'), null);
  });

  await t.test('the colony window shows formix-run\'s pictures, event for event', async () => {
    const last = firstTraceDifference - 1;
    const native = frameHashes(nativeRun, ['--events', String(last)]);
    const wasm = frameHashes(wasmRun, ['--events', '400']);
    assert.equal(native.length, last);
    assert.deepEqual(wasm.slice(0, last), native, 'the wasm formix-run\'s frames are the native ones');
    await page.open(base);
    await page.bringToFront('Steuerung');
    await page.clickButton('Start');
    await page.clickButton('Pause');
    const first = (await page.events()) + 1;
    const shown = await page.stepAndHash(wasm.length - first + 1);
    assert.equal(await page.events(), wasm.length);
    for (let event = first; event <= wasm.length; ++event) {
      const expected = event <= last ? native[event - 1] : wasm[event - 1];
      assert.equal(shown[event - first], expected, 'the picture after event ' + event);
    }
    // At 0 ms the colony is painted once a slice: the same picture as ever.
    await page.enterPeriod('0');
    await page.clickButton('Pause');  // resumes
    await pause(100);
    await page.clickButton('Pause');
    const at = await page.events();
    assert.ok(at > 1000, at + ' events');
    const [later] = frameHashes(wasmRun, ['--events', String(at), '--every', String(at)]);
    assert.equal(await page.colonyHash(), later, 'the picture after event ' + at);
  });

  await t.test('a colony followed event by event, for the other engine to compare', async () => {
    chromiumSeen = await follow(page, base);
    const wasm = frameHashes(wasmRun, ['--ants', '5', '--delay', '0.25', '--seed', '3', '--events',
                                       String(followed.checkpoints.at(-1))]);
    assert.deepEqual(chromiumSeen.pictures, followed.checkpoints.map((c) => wasm[c - 1]));
  });

  await t.test('each pixel of the colony covers whole device pixels at any scale', async () => {
    for (const [scale, factor] of [[1.5, 1], [2, 2], [2.5, 2]]) {
      const scaled = new FormixPage(await browser.newPage());
      await scaled.page.setViewport({width: 1000, height: 700, deviceScaleFactor: scale});
      await scaled.open(base);
      const shown = await scaled.page.evaluate(() => {
        const colony = [...document.querySelectorAll('.fx-child')][3];
        const canvas = colony.querySelector('canvas');
        const client = canvas.parentNode.getBoundingClientRect();
        return {width: canvas.width, height: canvas.height, cssWidth: parseFloat(canvas.style.width),
                clientWidth: client.width, clientHeight: client.height};
      });
      // The window shows more of the plane where the scale is not whole.
      assert.equal(shown.width, Math.floor(shown.clientWidth * scale / factor), 'at ' + scale);
      assert.equal(shown.height, Math.floor(shown.clientHeight * scale / factor), 'at ' + scale);
      assert.ok(Math.abs(shown.cssWidth * scale - shown.width * factor) < 1e-6, 'at ' + scale);
      page.errors.push(...scaled.errors);
      await scaled.page.close();
    }
  });

  await t.test('no errors in the browser console', () => {
    assert.deepEqual(page.errors, []);
  });
});

test('Firefox shows the colony as Chromium does', async (t) => {
  const browser = await launchFirefox();
  if (!browser) {
    t.skip('no firefox-esr or firefox on the PATH');
    return;
  }
  t.after(() => browser.close());
  ({server, address: base} = await serve(webDir, 0));
  t.after(() => server.close());
  const page = new FormixPage(await browser.newPage());
  const seen = await follow(page, base);
  assert.ok(chromiumSeen, 'Chromium followed the colony first');
  assert.deepEqual(seen.pictures, chromiumSeen.pictures);
  assert.equal(seen.timeLine, chromiumSeen.timeLine);
  assert.deepEqual(page.errors, []);
});

test('the server answers what it cannot serve and goes on serving', async (t) => {
  const {server: own, address} = await serve(webDir, 0);
  t.after(() => own.close());
  const status = (name) => new Promise((resolve, reject) => {
    require('http').get(address + name, (response) => {
      response.resume();
      resolve(response.statusCode);
    }).on('error', reject);
  });
  assert.equal(await status('%E0'), 400);
  assert.equal(await status('missing.js'), 404);
  assert.equal(await status('%2e%2e%2fREADME.md'), 403);
  assert.equal(await status(''), 200);
});
