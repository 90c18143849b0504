// The picture the exercise is drawn around: a file the teacher chose or dropped, checked against
// the exercise format's limits and kinds (which the tools module gives), an SVG cleaned to
// drawing alone.
import { base64FromBytes, base64FromText } from "./bytes.js";

const SVG_NAMESPACE = "http://www.w3.org/2000/svg";
const ELEMENTS = new Set(["svg", "g", "path", "rect", "circle", "ellipse", "line", "polyline",
  "polygon", "text", "tspan", "textPath", "defs", "use", "symbol", "title", "desc",
  "linearGradient", "radialGradient", "stop", "clipPath", "mask", "pattern", "marker", "style",
  "a", "switch", "filter", "feGaussianBlur", "feOffset", "feBlend", "feColorMatrix",
  "feMerge", "feMergeNode", "feFlood", "feComposite"]);
const ATTRIBUTES = new Set(["id", "class", "style", "x", "y", "x1", "y1", "x2", "y2", "cx",
  "cy", "r", "rx", "ry", "d", "points", "width", "height", "viewBox", "preserveAspectRatio",
  "transform", "fill", "fill-opacity", "fill-rule", "stroke", "stroke-width",
  "stroke-linecap", "stroke-linejoin", "stroke-dasharray", "stroke-dashoffset",
  "stroke-miterlimit", "stroke-opacity", "opacity", "font-family", "font-size", "font-weight",
  "font-style", "text-anchor", "dominant-baseline", "letter-spacing", "dx", "dy", "rotate",
  "offset", "stop-color", "stop-opacity", "gradientUnits", "gradientTransform", "fx", "fy",
  "spreadMethod", "clip-path", "clip-rule", "clipPathUnits", "mask", "maskUnits",
  "patternUnits", "patternTransform", "markerWidth", "markerHeight", "refX", "refY", "orient",
  "markerUnits", "marker-start", "marker-mid", "marker-end", "href", "xlink:href", "version",
  "xml:space", "visibility", "display", "color", "filter", "stdDeviation", "in", "in2",
  "result", "mode", "values", "type", "operator", "flood-color", "flood-opacity",
  "vector-effect", "paint-order", "textLength", "lengthAdjust", "startOffset"]);
const OUTSIDE_URL = /url\(\s*(?!['"]?#)/i;
const MEBIBYTE = 1024 * 1024;

// The picture's type ("image/png"...) by the ending of its name, as the exercise format has it;
// undefined for none of its kinds.
export function pictureType(tools, name) {
  const kind = tools.pictureKinds().find(({ ending }) => name.toLowerCase().endsWith(ending));
  return kind && kind.type;
}

export const pictureUrl = (tools, picture) =>
  `data:${pictureType(tools, picture.name)};base64,${picture.data}`;

// An SVG's text kept to drawing alone: no script, no handler, no foreign content and no
// reference outside itself. Null when it is no SVG.
export function cleanSvg(text) {
  const doc = new DOMParser().parseFromString(text, "image/svg+xml");
  const root = doc.documentElement;
  if (doc.querySelector("parsererror") || root.localName !== "svg" ||
      root.namespaceURI !== SVG_NAMESPACE)
    return null;
  const clean = (element) => {
    for (const attribute of [...element.attributes]) {
      const name = attribute.name;
      const value = attribute.value;
      const keep = ATTRIBUTES.has(name) && !/^on/i.test(name) && !/javascript:/i.test(value) &&
        !((name === "href" || name === "xlink:href") && !value.trim().startsWith("#")) &&
        !OUTSIDE_URL.test(value) && !(name === "style" && /expression|@import/i.test(value));
      if (!keep && !name.startsWith("xmlns"))
        element.removeAttributeNode(attribute);
    }
  };
  const walk = (node) => {
    for (const child of [...node.childNodes]) {
      if (child.nodeType === Node.ELEMENT_NODE) {
        if (child.namespaceURI !== SVG_NAMESPACE || !ELEMENTS.has(child.localName)) {
          child.remove();
          continue;
        }
        if (child.localName === "style" && (/@import|javascript:/i.test(child.textContent) ||
            OUTSIDE_URL.test(child.textContent))) {
          child.remove();
          continue;
        }
        clean(child);
        walk(child);
      } else if (child.nodeType !== Node.TEXT_NODE &&
          child.nodeType !== Node.CDATA_SECTION_NODE) {
        child.remove();
      }
    }
  };
  clean(root);
  walk(root);
  return new XMLSerializer().serializeToString(root);
}

function svgSize(text) {
  const root = new DOMParser().parseFromString(text, "image/svg+xml").documentElement;
  const box = (root.getAttribute("viewBox") || "").split(/[\s,]+/).map(Number);
  const w = parseFloat(root.getAttribute("width")) || box[2] || 400;
  const h = parseFloat(root.getAttribute("height")) || box[3] || 300;
  return [Math.round(w), Math.round(h)];
}

function rasterSize(url) {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve([image.naturalWidth, image.naturalHeight]);
    image.onerror = () => reject(new Error("unreadable"));
    image.src = url;
  });
}

// The ending a picture's bytes call for, whatever its name says: a PNG named .svg is a PNG.
function endingOf(bytes) {
  const ascii = (from, to) => String.fromCharCode(...bytes.subarray(from, to));
  if (bytes[0] === 0x89 && ascii(1, 4) === "PNG")
    return ".png";
  if (bytes[0] === 0xFF && bytes[1] === 0xD8 && bytes[2] === 0xFF)
    return ".jpg";
  if (ascii(0, 4) === "RIFF" && ascii(8, 12) === "WEBP")
    return ".webp";
  return ".svg";
}

// The picture of a file: { picture: {name, data, w, h} }, or { refusal: what the teacher reads }.
export async function readPicture(file, tools) {
  const limits = tools.limits();
  if (!pictureType(tools, file.name))
    return { refusal: `« ${file.name} » n'est pas une image SVG, PNG, JPEG ou WebP : le schéma n'a pas changé.` };
  if (file.size > limits.pictureBytes) {
    const size = (bytes) => (bytes / MEBIBYTE).toFixed(1).replace(".", ",").replace(/,0$/, "");
    return { refusal: `« ${file.name} » est trop grande (${(file.size / MEBIBYTE).toFixed(1).replace(".", ",")} Mo, au plus ${size(limits.pictureBytes)} Mo) : le schéma n'a pas changé.` };
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  const ending = endingOf(bytes);
  const base = file.name.replace(/\.[^.]*$/, "").normalize("NFD").replace(/[^A-Za-z0-9_-]+/g, "")
    .slice(0, 40) || "schema";
  const name = `${base}${ending}`;
  let picture;
  try {
    if (ending === ".svg") {
      const clean = cleanSvg(new TextDecoder("utf-8", { fatal: true }).decode(bytes));
      if (!clean)
        throw new Error("no svg");
      const [w, h] = svgSize(clean);
      picture = { name, data: base64FromText(clean), w, h };
    } else {
      const data = base64FromBytes(bytes);
      const [w, h] = await rasterSize(pictureUrl(tools, { name, data }));
      picture = { name, data, w, h };
    }
  } catch {
    return { refusal: `« ${file.name} » n'est pas une image lisible : le schéma n'a pas changé.` };
  }
  const side = limits.pictureSide;
  if (picture.w > side || picture.h > side)
    return { refusal: `« ${file.name} » est trop grande (${picture.w} × ${picture.h} pixels, au plus ${side}) : le schéma n'a pas changé.` };
  return { picture };
}
