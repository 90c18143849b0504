// Bytes and texts as an exercise file carries them: in base64.

export function base64FromBytes(bytes) {
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

export const base64FromText = (text) => base64FromBytes(new TextEncoder().encode(text));

export const bytesFromBase64 = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
