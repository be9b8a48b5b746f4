export { isInShell, invokeNative } from './invoke';
export { nativeAvailability, createAvailabilityProbe, type NativeAvailability } from './availability';
export { errorText } from './errorText';
export { toBase64 } from './base64';
export { shareOrDownload, saveToDevice, type DeliveryOutcome } from './delivery';
