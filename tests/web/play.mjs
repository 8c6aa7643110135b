// Plays the web build in headless Chromium as a child would, and checks each step against the
// same moment drawn by budaya-sim --render: the menu, a touch on "Belajar", a topic, the
// tutorial closed, Escape back to the menu, the browser's Back closing the submenu, game 1
// started and answered. Then it measures the first frame and the menu's frame time, beside the
// native game's.
//
// usage: node play.mjs SITE_DIR BUILD_HOST_DIR OUT_DIR
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { PNG } from "pngjs";
import puppeteer from "puppeteer-core";

const [site, host, out] = process.argv.slice(2);
if (!site || !host || !out) {
  console.error("usage: node play.mjs SITE_DIR BUILD_HOST_DIR OUT_DIR");
  process.exit(2);
}
const WIDTH = 960, HEIGHT = 540, SEED = 1, VOICE_SECONDS = 1.5, STEP = 1 / 60;
// A pixel differs when one of its channels is further off than this from every pixel of
// budaya-sim's at and beside it; a shot matches when few enough of its pixels differ (the browser
// draws through WebGL, budaya-sim with SDL's software renderer: edges and scaled pictures are
// filtered a little differently).
const CHANNEL_TOLERANCE = 48;
const MOST_DIFFERING = 0.01;

// The walk, in game seconds from launch (seed 1, voices 1.5 s, 960x540), each shot at a moment
// budaya-sim draws too; the first once the menu has swelled in. A tap touches the centre of the
// node on screen, a drag puts a finger on one and moves it a step a frame; "escape" presses the
// key, "history" is the browser's Back.
const WALK = [
  { at: 3.9, shot: "menu" },
  { at: 4, tap: "Button_Belajar" },
  { at: 9.5, shot: "learning_submenu" },
  { at: 10, tap: "Button_Pilihan_Belajar[0]" },
  { at: 17.8, shot: "learning_tutorial" },
  { at: 18, tap: "Tutorial_Tutup" },
  { at: 19.5, shot: "learning_card" },
  { at: 20, back: "escape" },
  { at: 31.5, shot: "menu_again_on_learning" },
  { at: 32, back: "history" },
  { at: 36, shot: "menu_submenu_closed" },
  { at: 37, tap: "Button_Bermain" },
  { at: 42.5, shot: "play_submenu" },
  { at: 43, tap: "Bermain1Btn" },
  { at: 51.8, shot: "game_tutorial" },
  { at: 52, tap: "Tutorial_Tutup" },
  { at: 54.2, shot: "game_question" },
  { at: 54.5, tap: "Pakaian_Button_Container_3" },
  { at: 55.3, shot: "game_answered" },
  { at: 56, back: "escape" },
  { at: 66, shot: "play_submenu_again" },
  { at: 66.5, tap: "Bermain2Btn" },
  { at: 75.3, shot: "food_tutorial" },
  { at: 75.5, tap: "Tutorial_Tutup" },
  // The first dish carried with a finger onto its own mat (screen pixels from the bottom left)
  { at: 77.5, drag: "Makanan_1", to: [230, 118], over: 0.5 },
  { at: 78, release: true },
  { at: 79, shot: "food_placed" },
];

const results = [];
function check(name, ok, detail) {
  results.push({ name, ok });
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}

// Bounded polling of a condition in the page: no fixed sleeps.
async function waitInPage(page, condition, what, seconds = 60, ...args) {
  try {
    await page.waitForFunction(condition, { timeout: seconds * 1000, polling: 50 }, ...args);
  } catch {
    throw new Error(`timed out after ${seconds} s waiting for ${what}`);
  }
}

// budaya-sim plays the same walk, shoots the same moments, and says where each tapped node is.
function simWalk() {
  const lines = [];
  for (const s of WALK) {
    if (s.tap) lines.push(`at ${(s.at - 0.001).toFixed(4)} probe ${s.tap} screen`, `at ${s.at} tap ${s.tap}`);
    if (s.drag)
      lines.push(`at ${(s.at - 0.001).toFixed(4)} probe ${s.drag} screen`,
                 `at ${s.at} drag ${s.drag} ${s.to[0]} ${s.to[1]} over ${s.over}`);
    if (s.release) lines.push(`at ${s.at} release`);
    if (s.back) lines.push(`at ${s.at} back`);
    if (s.shot) lines.push(`at ${s.at} shot ${s.shot}`);
  }
  lines.push(`at ${WALK.at(-1).at + 0.1} end`);
  const script = path.join(out, "walk.txt");
  fs.writeFileSync(script, lines.join("\n") + "\n");
  const sim = spawnSync(path.join(host, "app/budaya-sim"),
    ["--seed", String(SEED), "--voice-seconds", String(VOICE_SECONDS), "--size", `${WIDTH}x${HEIGHT}`,
     "--render", path.join(out, "sim"), script], { encoding: "utf8" });
  if (sim.status !== 0) throw new Error(`budaya-sim failed: ${sim.stderr}`);
  fs.writeFileSync(path.join(out, "sim-trace.txt"), sim.stdout);
  const positions = new Map();
  for (const line of sim.stdout.split("\n")) {
    const m = line.match(/^\S+ probe (\S+) screen (\S+) (\S+)$/);
    if (m) positions.set(m[1], { x: Number(m[2]), y: HEIGHT - Number(m[3]) });  // from the top
  }
  return { positions, trace: sim.stdout };
}

function serve(dir) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                  ".data": "application/octet-stream" };
  const requests = [];
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/$/, "/index.html");
    requests.push(name);
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({ server, requests })));
}

function compare(name, webFile, simFile) {
  const a = PNG.sync.read(fs.readFileSync(webFile)), b = PNG.sync.read(fs.readFileSync(simFile));
  if (a.width !== b.width || a.height !== b.height) {
    check(`${name} matches budaya-sim`, false, `sizes ${a.width}x${a.height} and ${b.width}x${b.height}`);
    return;
  }
  // A pixel matches when budaya-sim has one as near in colour at it or beside it: an edge of a
  // moving picture may fall a pixel over.
  const diff = new PNG({ width: a.width, height: a.height });
  const near = (i, j) => Math.max(Math.abs(a.data[i] - b.data[j]), Math.abs(a.data[i + 1] - b.data[j + 1]),
                                  Math.abs(a.data[i + 2] - b.data[j + 2])) <= CHANNEL_TOLERANCE;
  let differing = 0;
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      const i = 4 * (y * a.width + x);
      let off = true;
      for (let dy = -1; dy <= 1 && off; ++dy)
        for (let dx = -1; dx <= 1 && off; ++dx) {
          const u = x + dx, v = y + dy;
          if (u >= 0 && v >= 0 && u < a.width && v < a.height && near(i, 4 * (v * a.width + u))) off = false;
        }
      differing += off;
      diff.data[i] = off ? 255 : b.data[i] / 3;
      diff.data[i + 1] = off ? 0 : b.data[i + 1] / 3;
      diff.data[i + 2] = off ? 0 : b.data[i + 2] / 3;
      diff.data[i + 3] = 255;
    }
  }
  fs.writeFileSync(path.join(out, "diff", `${name}.png`), PNG.sync.write(diff));
  const share = differing / (a.width * a.height);
  check(`${name} matches budaya-sim`, share <= MOST_DIFFERING,
        `${(share * 100).toFixed(2)}% of pixels differ (at most ${MOST_DIFFERING * 100}%)`);
}

// The page's sounds are Ogg files beside WAVs that keep only their header: each must last as
// long as the sound it was made from, since the game times its scenes by the WAVs' lengths.
function checkPackedSounds() {
  const built = path.join(path.resolve(site), "..");
  const pairs = [[path.join(host, "sounds"), path.join(built, "files/sounds")],
                 [path.join(built, "voice"), path.join(built, "files/voice")]];
  const length = (files) => {
    const r = spawnSync("soxi", ["-D", ...files], { encoding: "utf8" });
    if (r.status !== 0) throw new Error(`soxi failed: ${r.stderr}`);
    return r.stdout.trim().split("\n").map(Number);
  };
  let sounds = 0;
  const wrong = [];
  for (const [from, packed] of pairs) {
    const names = fs.readdirSync(from).filter((n) => n.endsWith(".wav"));
    const original = length(names.map((n) => path.join(from, n)));
    const header = length(names.map((n) => path.join(packed, n)));
    const ogg = length(names.map((n) => path.join(packed, n.replace(/\.wav$/, ".ogg"))));
    names.forEach((n, i) => {
      ++sounds;
      const headerOnly = fs.statSync(path.join(packed, n)).size <= 128;
      if (!headerOnly || Math.abs(header[i] - original[i]) > 1e-3 || Math.abs(ogg[i] - original[i]) > 0.01)
        wrong.push(`${n} (${original[i]} s; header ${header[i]} s, ogg ${ogg[i]} s)`);
    });
  }
  check("every packed sound keeps its length", sounds > 0 && wrong.length === 0,
        `${sounds} sounds${wrong.length ? "; " + wrong.slice(0, 5).join(", ") : ""}`);
}

async function openPage(browser, url, logs) {
  const page = await browser.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT, hasTouch: true, isMobile: false });
  page.on("console", (m) => logs.push(m.text()));
  page.on("pageerror", (e) => logs.push("pageerror: " + e.message));
  await page.goto(url);
  await waitInPage(page, () => window.Module && Module.frameStats && Module.frameStats.count > 0,
                   "the first frame");
  return page;
}

async function walkInBrowser(browser, base, positions) {
  const logs = [];
  const page = await openPage(browser, `${base}/?pace=manual&seed=${SEED}&voice-seconds=${VOICE_SECONDS}&fullscreen=no`, logs);
  check("the page shows its first frame", true);
  const advanceTo = (t) => page.evaluate((t) => Module._budaya_advance_to(t), t);
  let tapped = false;
  for (const s of WALK) {
    if (s.shot) {
      await advanceTo(s.at);
      await page.screenshot({ path: path.join(out, "web", `${s.shot}.png`) });
      compare(s.shot, path.join(out, "web", `${s.shot}.png`), path.join(out, "sim", `${s.shot}.png`));
      continue;
    }
    // An input goes into the frame at its moment: it is given after the frame before.
    await advanceTo(s.at - STEP);
    if (s.tap) {
      const p = positions.get(s.tap);
      if (!p) throw new Error(`budaya-sim gave no position for ${s.tap}`);
      await page.touchscreen.tap(p.x, p.y);
      tapped = true;
    } else if (s.drag) {
      // As budaya-sim drags: the press at its moment, then a move into each frame of `over`.
      const p = positions.get(s.drag);
      if (!p) throw new Error(`budaya-sim gave no position for ${s.drag}`);
      const to = { x: s.to[0], y: HEIGHT - s.to[1] };
      await page.touchscreen.touchStart(p.x, p.y);
      await advanceTo(s.at);
      const steps = Math.max(1, Math.round(s.over / STEP));
      for (let k = 1; k <= steps; ++k) {
        const at = s.at + (s.over * k) / steps, u = k / steps;
        await advanceTo(at - STEP);
        await page.touchscreen.touchMove(p.x + (to.x - p.x) * u, p.y + (to.y - p.y) * u);
        await advanceTo(at);
      }
    } else if (s.release) {
      await page.touchscreen.touchEnd();
    } else if (s.back === "escape") {
      await page.keyboard.press("Escape");
    } else if (s.back === "history") {
      if (!tapped) throw new Error("the browser's Back needs a touch before it");
      const before = await page.evaluate(() => Module.backSteps || 0);
      await page.evaluate(() => history.back());
      await waitInPage(page, (n) => (Module.backSteps || 0) > n, "the browser's Back", 10, before);
    }
    await advanceTo(s.at);
  }
  const time = await page.evaluate(() => Module._budaya_game_time());
  check("the game played the walk to its end", Math.abs(time - WALK.at(-1).at) < 1e-6, `game time ${time}`);
  // The topic's log line ("0", the clothing) shows the touch reached the menu's controller.
  check("the touch on a topic reached the game", logs.includes("0"), `log: ${JSON.stringify(logs.slice(0, 8))}`);
  fs.writeFileSync(path.join(out, "web-console.txt"), logs.join("\n") + "\n");
  await page.close();
}

// A hidden tab: the game clock stands still while the page says it is hidden, and goes on once
// it shows again. (Headless Chromium never hides its page, so the page is told it is hidden, as
// a browser tells it, with document.hidden and a visibilitychange event.)
async function checkHiddenTab(page) {
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
    window.browserFrames = 0;
    const count = () => { window.browserFrames += 1; requestAnimationFrame(count); };
    if (!window.countingFrames) { window.countingFrames = true; requestAnimationFrame(count); }
  }, hidden);
  const gameTime = () => page.evaluate(() => Module._budaya_game_time());
  await setHidden(true);
  await waitInPage(page, () => window.browserFrames >= 2, "two frames of the page");
  const hiddenAt = await gameTime();
  await waitInPage(page, () => window.browserFrames >= 30, "30 frames of the hidden page");
  const stood = await gameTime();
  await setHidden(false);
  await waitInPage(page, () => window.browserFrames >= 30, "30 frames of the page shown again");
  const after = await gameTime();
  check("a hidden tab's game clock stands still and goes on when it shows", stood === hiddenAt && after > stood,
        `hidden at ${hiddenAt.toFixed(3)} s, ${stood.toFixed(3)} s 30 frames later, ${after.toFixed(3)} s once shown for 30`);
}

// The page at its own pace: when its first frame shows (ms after the page began to load) and the
// time between the menu's frames and the game's work in each.
async function measureWeb(browser, base) {
  const logs = [];
  const page = await openPage(browser, `${base}/?fullscreen=no`, logs);
  const first = await page.evaluate(() => Module.frameStats.firstFrameAt);
  const start = await page.evaluate(() => ({ t: performance.now(), n: Module.frameStats.count, w: Module.frameStats.workMs }));
  await waitInPage(page, (n) => Module.frameStats.count >= n + 180, "180 frames of the menu", 120, start.n);
  const end = await page.evaluate(() => ({ t: performance.now(), n: Module.frameStats.count, w: Module.frameStats.workMs }));
  await checkHiddenTab(page);
  await page.close();
  return { first, interval: (end.t - start.t) / (end.n - start.n), work: (end.w - start.w) / (end.n - start.n) };
}

// The native game on SDL's offscreen driver: its first frame after the process started, and the
// time between frames over its next 240.
function measureNative() {
  const game = path.join(host, "app/budaya");
  if (!fs.existsSync(game)) return null;
  const env = { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" };
  const run = (frames) => new Promise((resolve, reject) => {
    const started = process.hrtime.bigint();
    const child = spawn(game, ["--window", `${WIDTH}x${HEIGHT}`, "--frames", String(frames), "--report-first-frame"], { env });
    let text = "", firstAt = null;
    child.stdout.on("data", (d) => {
      text += d;
      const m = text.match(/first-frame (\d+)/);
      if (m && firstAt === null) firstAt = BigInt(m[1]);
    });
    child.on("error", reject);
    child.on("exit", (code) => {
      const ended = process.hrtime.bigint();
      if (code !== 0 || firstAt === null) reject(new Error(`native game exited ${code}`));
      else resolve({ first: Number(firstAt - started) / 1e6, rest: Number(ended - firstAt) / 1e6 });
    });
  });
  return run(241).then((r) => ({ first: r.first, interval: r.rest / 240 }));
}

async function main() {
  for (const d of ["sim", "web", "diff"]) fs.mkdirSync(path.join(out, d), { recursive: true });
  const { positions } = simWalk();
  checkPackedSounds();
  const { server, requests } = await serve(path.resolve(site));
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
           "--autoplay-policy=no-user-gesture-required", "--disable-background-timer-throttling",
           `--window-size=${WIDTH},${HEIGHT}`],
  });
  try {
    await walkInBrowser(browser, base, positions);
    const web = await measureWeb(browser, base);
    const native = await measureNative();
    const own = new Set(["/index.html", "/shell.js", "/budaya.js", "/budaya.wasm", "/budaya.data"]);
    const others = requests.filter((r) => !own.has(r) && r !== "/favicon.ico");
    check("the page asks for nothing but its own files", others.length === 0, others.join(" "));
    console.log("timing (headless Chromium draws WebGL in software, SwiftShader):");
    console.log(`  web    first frame ${web.first.toFixed(0)} ms after the page began to load; ` +
                `menu frame every ${web.interval.toFixed(1)} ms, the game's work ${web.work.toFixed(1)} ms of it`);
    if (native)
      console.log(`  native first frame ${native.first.toFixed(0)} ms after the process started; ` +
                  `menu frame every ${native.interval.toFixed(1)} ms (offscreen driver, paced to 60 Hz)`);
  } finally {
    await browser.close();
    server.close();
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`web: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error("web test: " + (e.stack || e));
  process.exit(1);
});
