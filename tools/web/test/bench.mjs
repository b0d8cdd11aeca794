// The benchmark's scene tour in the browser page (?program=bench) in Debian's Chromium: prints
// the program's "tour scene=" lines as they come, each prefixed "browser ".
//   node bench.mjs SITE SERVE_PY SECONDS_PER_SCENE
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [site, servePy, seconds] = process.argv.slice(2);
const server = spawn('python3', [servePy, site, '0', '1'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => server.stdout.on('data', (d) => {
  const m = /serving (http:\/\/\S+)/.exec(String(d));
  if (m) resolve(m[1]);
}));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const context = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(os.tmpdir(), 'toyphone-bench-')), {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args, headless: true,
  viewport: { width: 640, height: 1136 }, deviceScaleFactor: 1,
});
const page = context.pages()[0] || (await context.newPage());
let failed = false;
page.on('console', (m) => {
  const t = m.text();
  if (/^tour scene=/.test(t) || process.env.BENCH_VERBOSE) console.log('browser ' + t);
  if (m.type() === 'error') { console.log('browser error: ' + t); failed = true; }
});
page.on('pageerror', (e) => { console.log('browser page error: ' + e.message); failed = true; });
await page.goto(`${url}?program=bench&seconds=${seconds}`);
const threads = await page.evaluate(() => window.toyphone.threads);
console.log(`browser bench: Chromium ${context.browser() ? context.browser().version() : ''}, threads=${threads}`);
await page.waitForFunction(() => window.toyphone.mainReturned, null, { timeout: 20 * 60 * 1000, polling: 1000 });
await context.close();
server.kill('SIGTERM');
process.exit(failed ? 1 : 0);
