// node screenshot.js WEB_DIR FILE [EVENTS]: the page in headless Chromium at
// 1000 x 700 CSS pixels, its colony started and run for EVENTS events (20000),
// saved as a PNG picture in FILE. The run is the default colony's, so the
// picture is the same every time.
'use strict';
const puppeteer = require('puppeteer-core');
const {serve} = require('../serve.js');

const [dir, file, events = '20000'] = process.argv.slice(2);
const root = typeof process.getuid === 'function' && process.getuid() === 0;

(async () => {
  const {server, address} = await serve(dir, 0);
  const browser = await puppeteer.launch({
    executablePath: process.env.FORMIX_CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--hide-scrollbars',
           ...(root ? ['--no-sandbox'] : [])],
    defaultViewport: {width: 1000, height: 700}});
  try {
    const page = await browser.newPage();
    await page.goto(address, {waitUntil: 'load'});
    await page.waitForFunction(() => document.querySelectorAll('.fx-child').length === 4);
    await page.evaluate(() => {
      const start = [...document.querySelectorAll('.fx-button')].find((b) => b.textContent === 'Start');
      const pause = [...document.querySelectorAll('.fx-button')].find((b) => b.textContent === 'Pause');
      start.click();
      pause.click();
    });
    await page.evaluate((n) => window.formix.step(n - window.formix.events()), Number(events));
    await new Promise((resolve) => setTimeout(resolve, 200));
    await page.screenshot({path: file});
  } finally {
    await browser.close();
    server.close();
  }
})().catch((error) => {
  console.error('screenshot.js: ' + error.message);
  process.exit(1);
});
