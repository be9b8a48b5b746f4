/**
 * A Vitest browser command that runs one of the installed PDF and image tools on bytes sent by a
 * browser test, so the writers' outputs are checked by real tools. Runs in Node, on the test server.
 */
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const ALLOWED_TOOLS = new Set(['pdftotext', 'pdffonts', 'pdfimages', 'pdfinfo', 'pdftoppm', 'qpdf', 'exiftool', 'mutool', 'tesseract']);

export interface ToolRun {
  readonly code: number;
  readonly stdout: string;
  readonly stderr: string;
  /** Files the tool wrote into its output folder, by name, as Base64. */
  readonly files: Record<string, string>;
}

/**
 * Writes the input to a fresh folder, replaces "{in}" and "{out}" in the arguments with the
 * input file's path and an output folder's path, runs the tool and collects what it wrote.
 */
export async function runTool(
  _context: unknown,
  tool: string,
  args: readonly string[],
  inputBase64: string,
  inputName = 'input.bin',
): Promise<ToolRun> {
  if (!ALLOWED_TOOLS.has(tool)) throw new Error(`Tool not allowed: ${tool}`);
  const dir = await mkdtemp(join(tmpdir(), 'murkel-tool-'));
  try {
    const input = join(dir, inputName.replace(/[^\w.-]/g, '_'));
    const out = join(dir, 'out');
    await writeFile(input, Buffer.from(inputBase64, 'base64'));
    await mkdir(out);
    const realArgs = args.map((arg) => arg.replaceAll('{in}', input).replaceAll('{out}', out));
    const result = await new Promise<{ code: number; stdout: string; stderr: string }>((resolve) => {
      execFile(tool, realArgs, { maxBuffer: 64 * 1024 * 1024, timeout: 120_000 }, (error, stdout, stderr) => {
        const code = error ? (typeof error.code === 'number' ? error.code : 1) : 0;
        resolve({ code, stdout, stderr });
      });
    });
    const files: Record<string, string> = {};
    for (const name of (await readdir(out)).sort()) files[name] = (await readFile(join(out, name))).toString('base64');
    return { ...result, files };
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}
