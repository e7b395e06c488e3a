// The web page measured in headless Chromium (scripts/bench-web runs it):
//   node web_bench.js WEB_DIR
// the sizes of formix.wasm and formix.js; how long the page takes from the
// request to its four windows, served from this machine with the browser's
// cache off (five loads); and how many events a second it dispatches at a
// period of 0 ms with 2 ants (the period set through its dialog, as a user
// would, and counted over three seconds).
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('../shell/web/serve.js');

const dir = process.argv[2];
const chromium = process.env.FORMIX_CHROMIUM || '/usr/bin/chromium';
const root = typeof process.getuid === 'function' && process.getuid() === 0;

async function fourWindows(page) {
  await page.waitForFunction(() => document.querySelectorAll('.fx-child').length === 4 &&
                                   document.getElementById('formix-address').textContent,
                             {polling: 'raf'});
}

async function main() {
  for (const name of ['formix.wasm', 'formix.js', 'index.html'])
    console.log(`${name}: ${fs.statSync(path.join(dir, name)).size} bytes`);
  const {server, address} = await serve(dir, 0);
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', ...(root ? ['--no-sandbox'] : [])],
    defaultViewport: {width: 1000, height: 700}});
  try {
    const loads = [];
    for (let i = 0; i < 5; ++i) {
      const page = await browser.newPage();
      await page.setCacheEnabled(false);
      const start = Date.now();
      await page.goto(address, {waitUntil: 'load'});
      await fourWindows(page);
      loads.push(Date.now() - start);
      await page.close();
    }
    loads.sort((a, b) => a - b);
    console.log(`page load to the four windows: median ${loads[2]} ms, slowest ${loads[4]} ms`);

    const page = await browser.newPage();
    await page.goto(address, {waitUntil: 'load'});
    await fourWindows(page);
    const click = async (text) => {
      const button = await page.evaluateHandle((t) =>
          [...document.querySelectorAll('.fx-button')].find((b) => b.textContent === t), text);
      await button.click();
    };
    // The control window in front, through the window list.
    await (await page.$('.fx-baritem:nth-of-type(3)')).click();
    const steuerung = await page.evaluateHandle(() => [...document.querySelectorAll('.fx-menutext')]
                                                          .find((n) => n.textContent === '1 Steuerung'));
    await steuerung.click();
    await new Promise((resolve) => setTimeout(resolve, 100));
    await click('Takt...');
    await page.waitForSelector('.fx-dialog input');
    await page.keyboard.type('0');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('.fx-dialog'));
    await click('Start');
    await new Promise((resolve) => setTimeout(resolve, 500));
    const [before, t0] = await page.evaluate(() => [window.formix.events(), performance.now()]);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const [after, t1] = await page.evaluate(() => [window.formix.events(), performance.now()]);
    const rate = Math.round((after - before) / ((t1 - t0) / 1000));
    console.log(`events a second at 0 ms, 2 ants: ${rate}`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error('web_bench.js: ' + error.message);
  process.exit(1);
});
