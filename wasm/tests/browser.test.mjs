// The playground in a real browser: headless Chromium, driven through the
// DevTools protocol on a pipe, against the page served over http on
// 127.0.0.1. It types operands, clicks Compute and reads #result, and
// keeps screenshots (DIGITEXT_SCREENSHOT_DIR, or screenshots/ beside web/).
//
// The browser is CHROMIUM when set, else the first of chromium,
// chromium-browser, google-chrome and google-chrome-stable on PATH. With
// none the test is skipped, unless DIGITEXT_REQUIRE_BROWSER is set.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { createServer } from "node:http";
import { existsSync } from "node:fs";
import { mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";

import { webDir } from "./support.mjs";

const screenshotDir = path.resolve(
  process.env.DIGITEXT_SCREENSHOT_DIR ?? path.join(webDir, "..", "screenshots"),
);
const STEP_MS = 20000; // the longest wait for any one step

function findBrowser() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  const names = ["chromium", "chromium-browser", "google-chrome", "google-chrome-stable"];
  for (const dir of (process.env.PATH ?? "").split(path.delimiter)) {
    for (const name of names) {
      const file = path.join(dir, name);
      if (dir !== "" && existsSync(file)) return file;
    }
  }
  return null;
}

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
};

// A static server of the playground folder, on a free port of 127.0.0.1.
async function serve(root) {
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(root, name.endsWith("/") ? name + "index.html" : name);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return server;
}

// A DevTools protocol client on the browser's pipe: messages are JSON
// texts ended by a NUL, fd 3 into the browser and fd 4 out of it.
function connect(child) {
  let nextId = 1;
  const pending = new Map();
  const listeners = [];
  let buffered = "";
  child.stdio[4].on("data", (chunk) => {
    buffered += chunk.toString("utf8");
    let end;
    while ((end = buffered.indexOf("\0")) >= 0) {
      const message = JSON.parse(buffered.slice(0, end));
      buffered = buffered.slice(end + 1);
      if (message.id !== undefined && pending.has(message.id)) {
        const { resolve, reject, method } = pending.get(message.id);
        pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else {
        for (const listener of listeners) listener(message);
      }
    }
  });
  const send = (method, params = {}, sessionId = undefined) =>
    new Promise((resolve, reject) => {
      const id = nextId++;
      const timer = setTimeout(() => {
        pending.delete(id);
        reject(new Error(`${method}: no answer in ${STEP_MS} ms`));
      }, STEP_MS);
      pending.set(id, {
        method,
        resolve: (value) => (clearTimeout(timer), resolve(value)),
        reject: (error) => (clearTimeout(timer), reject(error)),
      });
      child.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + "\0");
    });
  return { send, listen: (listener) => listeners.push(listener) };
}

// Waits for check() to give a true value. A check that throws (the page
// between two documents) counts as not yet.
async function until(what, check) {
  const deadline = Date.now() + STEP_MS;
  for (;;) {
    const value = await check().catch(() => null);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`waited ${STEP_MS} ms for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const browser = findBrowser();
const skip =
  browser === null && !process.env.DIGITEXT_REQUIRE_BROWSER
    ? "no Chromium found (set CHROMIUM, or put chromium on PATH)"
    : false;

test("the playground computes, and shows errors, in Chromium", { skip, timeout: 120000 }, async () => {
  assert.ok(browser !== null, "DIGITEXT_REQUIRE_BROWSER is set, and no Chromium was found");
  const server = await serve(webDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = await mkdtemp(path.join(tmpdir(), "digitext-chromium-"));
  const args = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    `--user-data-dir=${profile}`,
    "--remote-debugging-pipe",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const child = spawn(browser, [...args, "about:blank"], {
    stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"],
  });
  let log = "";
  child.stderr.on("data", (chunk) => (log = (log + chunk).slice(-4000)));
  const exited = new Promise((resolve) => child.on("exit", resolve));

  try {
    const cdp = connect(child);
    const { targetId } = await cdp.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await cdp.send("Target.attachToTarget", { targetId, flatten: true });
    const page = (method, params) => cdp.send(method, params, sessionId);
    const problems = [];
    cdp.listen((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Runtime.exceptionThrown") problems.push(m.params.exceptionDetails.text);
      if (m.method === "Runtime.consoleAPICalled" && m.params.type === "error") {
        problems.push(m.params.args.map((a) => a.value ?? a.description).join(" "));
      }
    });
    await page("Page.enable");
    await page("Runtime.enable");
    await page("Emulation.setDeviceMetricsOverride", { width: 1000, height: 900, deviceScaleFactor: 1, mobile: false });

    const evaluate = async (expression) => {
      const { result, exceptionDetails } = await page("Runtime.evaluate", { expression, returnByValue: true });
      if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
      return result.value;
    };
    const text = (selector) => evaluate(`document.querySelector(${JSON.stringify(selector)}).textContent`);
    // Opens the page and waits for its module: the new document (whose
    // navigation entry has the address asked for, which the page may
    // rewrite in location), loaded, with the Compute button enabled.
    const open = async (query) => {
      const url = `${origin}/index.html${query}`;
      await page("Page.navigate", { url });
      await until("the module", () =>
        evaluate(`performance.getEntriesByType("navigation")[0]?.name === ${JSON.stringify(url)} &&
                  document.readyState === "complete" &&
                  document.getElementById("compute").disabled === false`),
      );
    };
    const click = async (selector) => {
      const box = await evaluate(
        `(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
                  return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`,
      );
      for (const type of ["mousePressed", "mouseReleased"]) {
        await page("Input.dispatchMouseEvent", { type, x: box.x, y: box.y, button: "left", clickCount: 1 });
      }
    };
    // Types into a field: key by key for short texts, pasted at once for long ones.
    const type = async (selector, value) => {
      await click(selector);
      await evaluate(`document.querySelector(${JSON.stringify(selector)}).select()`);
      await page("Input.dispatchKeyEvent", { type: "keyDown", key: "Backspace", code: "Backspace", windowsVirtualKeyCode: 8 });
      await page("Input.dispatchKeyEvent", { type: "keyUp", key: "Backspace", code: "Backspace", windowsVirtualKeyCode: 8 });
      if (value.length > 100) {
        await page("Input.insertText", { text: value });
        return;
      }
      for (const ch of value) {
        await page("Input.dispatchKeyEvent", { type: "keyDown", key: ch, text: ch });
        await page("Input.dispatchKeyEvent", { type: "keyUp", key: ch });
      }
    };
    const choose = (routine) =>
      evaluate(`(() => { const s = document.getElementById('op'); s.value = ${JSON.stringify(routine)};
                         s.dispatchEvent(new Event('change')); })()`);
    // Runs a routine through the form and gives #result and the line beside it.
    const compute = async (routine, a, b) => {
      await choose(routine);
      await type("#a", a);
      await type("#b", b);
      await evaluate("document.getElementById('result').textContent = ''");
      await click("#compute");
      const result = await until("#result", async () => (await text("#result")) || null);
      return { result, info: await text("#info") };
    };
    const screenshot = async (name) => {
      const { data } = await page("Page.captureScreenshot", { format: "png" });
      await mkdir(screenshotDir, { recursive: true });
      await writeFile(path.join(screenshotDir, name), Buffer.from(data, "base64"));
    };

    // The query fills the form and computes at once.
    await open("?op=Multiply&a=12&b=102");
    assert.equal(await until("#result", async () => (await text("#result")) || null), "1224");
    assert.equal(await evaluate("document.getElementById('a').value"), "12");

    // A routine of one operand: no second field, a truth value.
    await open("?op=IsZero&a=000");
    assert.equal(await until("#result", async () => (await text("#result")) || null), "true");
    assert.equal(await evaluate("getComputedStyle(document.getElementById('b-field')).display"), "none");

    // A result, typed and clicked.
    const x = "123456789012345678901234567890";
    const y = "987654321098765432109876543210";
    let shown = await compute("Multiply", x, y);
    const product = (BigInt(x) * BigInt(y)).toString();
    assert.equal(shown.result, product);
    assert.ok(shown.info.startsWith(`${product.length} characters, `), shown.info);
    assert.equal(await evaluate("document.getElementById('copy').disabled"), false);
    await screenshot("playground.png");

    // A character that is not a digit.
    shown = await compute("Add", "12", "1x");
    assert.equal(shown.result, "Add: operand b: character 'x' at position 2 is not a digit");
    assert.match(shown.info, /TextError \(not_a_digit\)/);
    assert.equal(await evaluate("document.getElementById('result').className"), "error");
    assert.equal(await evaluate("document.getElementById('copy').disabled"), true);
    await screenshot("playground-error.png");

    // A text over 32,767 characters.
    shown = await compute("Add", "9".repeat(32768), "1");
    assert.equal(shown.result, "Add: operand a is 32,768 characters; the longest text is 32,767");
    assert.match(shown.info, /TextError \(too_long\)/);
    assert.match(await text("#a-count"), /^32,768 characters \(over 32,767\)/);

    // The same page on a phone.
    await page("Emulation.setDeviceMetricsOverride", { width: 390, height: 844, deviceScaleFactor: 2, mobile: true });
    await open("?op=Power&a=2&b=100");
    assert.equal(await until("#result", async () => (await text("#result")) || null), (2n ** 100n).toString());
    assert.equal(await evaluate("document.documentElement.scrollWidth <= window.innerWidth"), true, "the page is wider than a phone");
    await screenshot("playground-phone.png");

    assert.deepEqual(problems, [], "errors in the page's console");
    await cdp.send("Browser.close").catch(() => {});
  } catch (e) {
    e.message += `\n--- the browser's last output:\n${log}`;
    throw e;
  } finally {
    const timer = setTimeout(() => child.kill("SIGKILL"), 5000);
    if (child.exitCode === null) child.kill("SIGTERM");
    await exited;
    clearTimeout(timer);
    server.close();
    // The browser's helpers may still be writing to the profile for a moment.
    await rm(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }).catch((e) =>
      console.error(`left ${profile}: ${e.message}`),
    );
  }
});
