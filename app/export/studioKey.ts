/**
 * The studio's own Ed25519 key pair, made on first use and kept in the web view's IndexedDB (in the
 * desktop shell, inside the user's data folder). The private key is not extractable: it signs, and
 * nothing can read it out. Where the engine has no Ed25519 or no storage, certificates go unsigned.
 */
import { type CertificateSigner, signerOf } from './certificateSignature';

const DATABASE = 'murkel-keys';
const STORE = 'keys';
const KEY_NAME = 'certificate-signing';

function request<T>(req: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

async function openDatabase(): Promise<IDBDatabase> {
  const open = indexedDB.open(DATABASE, 1);
  open.onupgradeneeded = () => open.result.createObjectStore(STORE);
  return request(open);
}

async function storedOrNewPair(): Promise<CryptoKeyPair> {
  const db = await openDatabase();
  try {
    const stored = (await request(db.transaction(STORE).objectStore(STORE).get(KEY_NAME))) as CryptoKeyPair | undefined;
    if (stored?.privateKey && stored.publicKey) return stored;
    const pair = (await crypto.subtle.generateKey({ name: 'Ed25519' }, false, ['sign', 'verify'])) as CryptoKeyPair;
    await request(db.transaction(STORE, 'readwrite').objectStore(STORE).put(pair, KEY_NAME));
    return pair;
  } finally {
    db.close();
  }
}

let signer: Promise<CertificateSigner | null> | undefined;

/** The studio's signer, or null where it cannot have one. Made once per window. */
export function studioSigner(): Promise<CertificateSigner | null> {
  signer ??= storedOrNewPair()
    .then((pair) => signerOf(pair))
    .catch((error: unknown) => {
      console.warn('Certificate signing key unavailable, certificates go unsigned:', error);
      return null;
    });
  return signer;
}
