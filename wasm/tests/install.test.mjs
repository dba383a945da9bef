// The package as a user gets it: `npm pack` of the built folder, installed
// offline into a scratch project, imported by its name, and the README's
// JavaScript example run there as written, printing what its comments say.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { packageDir } from "./support.mjs";

const readme = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "README.md");

// The first js block of the README's JavaScript section, and the output
// its "// ..." comments announce, one line a console.log.
async function readmeExample() {
  const text = await readFile(readme, "utf8");
  const section = text.slice(text.indexOf("\n## JavaScript\n"));
  const match = /```js\n([\s\S]*?)```/.exec(section);
  assert.ok(match, "README.md has no js block in its JavaScript section");
  const code = match[1];
  const expected = code
    .split("\n")
    .filter((line) => line.includes("console.log"))
    .map((line) => line.slice(line.lastIndexOf("//") + 2).trim());
  return { code, expected };
}

test("the packed tarball installs offline into another project and works there", { timeout: 120000 }, async () => {
  const scratch = await mkdtemp(path.join(tmpdir(), "digitext-npm-"));
  try {
    // npm's own cache and settings stay inside the scratch folder.
    const env = { ...process.env, npm_config_cache: path.join(scratch, "cache"), npm_config_update_notifier: "false" };
    const npm = (args, cwd) => execFileSync("npm", args, { cwd, env, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });

    const [packed] = JSON.parse(npm(["pack", packageDir, "--pack-destination", scratch, "--json"], scratch));
    assert.deepEqual(
      packed.files.map((f) => f.path).sort(),
      ["README.md", "digitext.mjs", "digitext.wasm", "index.d.ts", "index.mjs", "package.json"],
    );

    const app = path.join(scratch, "app");
    await mkdir(app);
    await writeFile(path.join(app, "package.json"), JSON.stringify({ name: "app", private: true, type: "module" }));
    npm(["install", "--offline", "--no-audit", "--no-fund", path.join(scratch, packed.filename)], app);

    const { code, expected } = await readmeExample();
    await writeFile(path.join(app, "example.mjs"), code);
    const output = execFileSync(process.execPath, ["example.mjs"], { cwd: app, encoding: "utf8" });
    assert.deepEqual(output.trim().split("\n"), expected);

    // The types and the manifest that come with it.
    const manifest = JSON.parse(await readFile(path.join(app, "node_modules", "digitext", "package.json"), "utf8"));
    assert.equal(manifest.type, "module");
    assert.equal(manifest.exports["."].types, "./index.d.ts");
  } finally {
    await rm(scratch, { recursive: true, force: true });
  }
});
