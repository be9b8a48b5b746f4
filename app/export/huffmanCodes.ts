/** Huffman codes as deflate sends them: lengths limited to a maximum, and canonical codes from lengths. */

/**
 * Huffman code lengths for the frequencies, none longer than `limit`. Where the tree would be
 * deeper, the frequencies are flattened and the tree built again. At least two symbols get a
 * code, so that every code is complete, which some inflaters insist on.
 */
export function codeLengths(frequencies: ArrayLike<number>, limit: number): Uint8Array {
  const n = frequencies.length;
  const freq = Array.from(frequencies);
  let used = freq.reduce((count, f) => count + (f > 0 ? 1 : 0), 0);
  for (let s = 0; used < 2 && s < n; s++) {
    if (freq[s] === 0) {
      freq[s] = 1;
      used++;
    }
  }
  for (;;) {
    const depths = treeDepths(freq);
    if (depths.every((depth) => depth <= limit)) return Uint8Array.from(depths);
    for (let s = 0; s < n; s++) if (freq[s] > 0) freq[s] = (freq[s] >>> 1) | 1;
  }
}

/** Room for the symbol in a sort key of frequency and symbol: alphabets have at most 286. */
const SYMBOL_BITS = 9;

/**
 * The depth of each used symbol in a Huffman tree of the frequencies. Leaves sorted by weight and
 * the merged nodes, which come out in order, are two queues, so no heap is needed. Typed arrays
 * and a numeric sort keep it cheap enough to run for every block.
 */
function treeDepths(freq: readonly number[]): Uint16Array {
  const keys = new Float64Array(freq.length);
  let leafCount = 0;
  for (let symbol = 0; symbol < freq.length; symbol++) if (freq[symbol] > 0) keys[leafCount++] = freq[symbol] * (1 << SYMBOL_BITS) + symbol;
  const sorted = keys.subarray(0, leafCount).sort();
  const nodes = 2 * leafCount - 1;
  const weight = new Float64Array(nodes);
  const parent = new Int32Array(nodes);
  for (let i = 0; i < leafCount; i++) weight[i] = Math.floor(sorted[i] / (1 << SYMBOL_BITS));
  let leaf = 0;
  let next = leafCount;
  let made = leafCount;
  const takeSmallest = (): number => (leaf < leafCount && (next === made || weight[leaf] <= weight[next]) ? leaf++ : next++);
  for (; made < nodes; made++) {
    const a = takeSmallest();
    const b = takeSmallest();
    weight[made] = weight[a] + weight[b];
    parent[a] = parent[b] = made;
  }
  const nodeDepth = new Uint16Array(nodes);
  for (let i = nodes - 2; i >= 0; i--) nodeDepth[i] = nodeDepth[parent[i]] + 1;
  const depth = new Uint16Array(freq.length);
  for (let i = 0; i < leafCount; i++) depth[sorted[i] % (1 << SYMBOL_BITS)] = nodeDepth[i];
  return depth;
}

/** Canonical codes for the lengths, bit-reversed, since deflate writes codes from their first bit. */
export function reversedCodes(lengths: Uint8Array): Uint16Array {
  const count = new Uint16Array(16);
  for (const length of lengths) if (length) count[length]++;
  const next = new Uint16Array(16);
  for (let bits = 1, code = 0; bits < 16; bits++) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  const codes = new Uint16Array(lengths.length);
  lengths.forEach((length, symbol) => {
    if (!length) return;
    let code = next[length]++;
    let reversed = 0;
    for (let b = 0; b < length; b++, code >>>= 1) reversed = (reversed << 1) | (code & 1);
    codes[symbol] = reversed;
  });
  return codes;
}
