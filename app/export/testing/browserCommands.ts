/** Browser-side typing and helpers for the runTool command. */
import { commands } from 'vitest/browser';
import type { ToolRun } from './toolCommand';

declare module 'vitest/browser' {
  interface BrowserCommands {
    runTool: (tool: string, args: readonly string[], inputBase64: string, inputName?: string) => Promise<ToolRun>;
  }
}

export function bytesToBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

export function base64ToBytes(base64: string): Uint8Array {
  const binary = atob(base64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** Runs an installed tool on the bytes; "{in}" is the input file, "{out}" a folder for its outputs. */
export async function runTool(tool: string, args: readonly string[], input: Blob | Uint8Array, inputName?: string): Promise<ToolRun> {
  const bytes = input instanceof Blob ? new Uint8Array(await input.arrayBuffer()) : input;
  return commands.runTool(tool, args, bytesToBase64(bytes), inputName);
}

/** The RGBA pixels of a Base64 PNG, as a tool wrote it. */
export async function pixelsOfPng(base64: string): Promise<{ width: number; height: number; data: Uint8ClampedArray }> {
  const bitmap = await createImageBitmap(new Blob([base64ToBytes(base64) as Uint8Array<ArrayBuffer>], { type: 'image/png' }), {
    colorSpaceConversion: 'none',
    premultiplyAlpha: 'none',
  });
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const ctx = canvas.getContext('2d', { willReadFrequently: true })!;
  ctx.drawImage(bitmap, 0, 0);
  return { width: bitmap.width, height: bitmap.height, data: ctx.getImageData(0, 0, bitmap.width, bitmap.height).data };
}
