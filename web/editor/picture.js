// The picture the exercise is drawn around: a file the teacher chose or dropped, checked against
// the exercise format's limits and kinds (which the tools module gives), an SVG cleaned to
// drawing alone.
import createDOMPurify from "dompurify/purify.min.js";
import { base64FromBytes, base64FromText } from "./bytes.js";

const SVG_NAMESPACE = "http://www.w3.org/2000/svg";
// The drawing properties a style attribute may carry over as presentation attributes, those
// of the SVG format's own: no style sheet is kept, and nothing that CSS could fetch.
const DRAWING = new Set(["fill", "fill-opacity", "fill-rule", "stroke", "stroke-width",
  "stroke-linecap", "stroke-linejoin", "stroke-dasharray", "stroke-dashoffset",
  "stroke-miterlimit", "stroke-opacity", "opacity", "color", "display", "visibility",
  "font-family", "font-size", "font-weight", "font-style", "text-anchor", "dominant-baseline",
  "letter-spacing", "word-spacing", "text-decoration", "stop-color", "stop-opacity",
  "flood-color", "flood-opacity", "lighting-color", "clip-rule", "vector-effect",
  "paint-order", "shape-rendering", "color-interpolation-filters", "clip-path", "mask",
  "filter", "marker-start", "marker-mid", "marker-end"]);
// What a value may not hold, once the browser's CSS parser has read its escapes: a URL (but
// LOCAL_URL), an escape left, an at-rule, an old script expression.
const UNSAFE_VALUE = /url\(|\\|@|expression/i;
// A reference to an element of the same picture, the only kind kept: url(#id) for a gradient,
// a clip or a marker, #id in an href.
const LOCAL_URL = /^\s*url\(\s*(['"]?)#[^'"()\\\s]*\1\s*\)\s*$/i;
const LOCAL_HREF = /^\s*#/;
// What an <image> may show: a raster picture carried inside, never a file (nor the SVG itself).
const RASTER_DATA = /^data:image\/(png|jpeg|webp|gif);base64,[A-Za-z0-9+/=\s]*$/;

// The sanitiser of its own, with the SVG and filter profiles and no style sheet: its <use>
// taken back, as it points inside the picture only.
const purifier = createDOMPurify(window);
purifier.addHook("uponSanitizeAttribute", (node, event) => {
  const { attrName, attrValue } = event;
  if ((attrName === "href" || attrName === "xlink:href") && node.localName === "image")
    event.keepAttr = RASTER_DATA.test(attrValue);
  else if (attrName === "href" || attrName === "xlink:href")
    event.keepAttr = LOCAL_HREF.test(attrValue) && !/[\\()]/.test(attrValue);
  else if (/url\(|\\/i.test(attrValue))
    event.keepAttr = LOCAL_URL.test(attrValue);
});
const PURIFY = { USE_PROFILES: { svg: true, svgFilters: true }, ADD_TAGS: ["use"],
  FORBID_TAGS: ["style"], FORBID_ATTR: ["style"], RETURN_DOM: true };

// Each style attribute's drawing properties, read by the browser's CSS parser (escapes and
// all), made presentation attributes, which a style attribute would override.
function stylesToAttributes(root) {
  for (const element of [root, ...root.querySelectorAll("[style]")]) {
    for (const property of element.style ? [...element.style] : []) {
      const value = element.style.getPropertyValue(property);
      if (DRAWING.has(property) && LOCAL_URL.test(value))
        element.setAttribute(property, `url(${value.match(/#[^'"()\\\s]*/)[0]})`);
      else if (DRAWING.has(property) && value && !UNSAFE_VALUE.test(value))
        element.setAttribute(property, value);
    }
    element.removeAttribute("style");
  }
}

// An SVG's text kept to drawing alone: no script, no handler, no style sheet, no foreign content
// and no reference outside itself. Null when it is no SVG.
export function cleanSvg(text) {
  const parse = (svg) => {
    const doc = new DOMParser().parseFromString(svg, "image/svg+xml");
    const root = doc.documentElement;
    return doc.querySelector("parsererror") || root.localName !== "svg" ||
      root.namespaceURI !== SVG_NAMESPACE ? null : root;
  };
  const root = parse(text);
  if (!root)
    return null;
  stylesToAttributes(root);
  const svg = purifier.sanitize(new XMLSerializer().serializeToString(root), PURIFY)
    .querySelector("svg");
  const clean = svg && new XMLSerializer().serializeToString(svg);
  return clean && parse(clean) ? clean : null;
}

const MEBIBYTE = 1024 * 1024;

// The picture's type ("image/png"...) by the ending of its name, as the exercise format has it;
// undefined for none of its kinds.
export function pictureType(tools, name) {
  const kind = tools.pictureKinds().find(({ ending }) => name.toLowerCase().endsWith(ending));
  return kind && kind.type;
}

export const pictureUrl = (tools, picture) =>
  `data:${pictureType(tools, picture.name)};base64,${picture.data}`;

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
