// The arrows the editor draws: one shape, turned by 45° steps to each of eight directions.

const SVG_NAMESPACE = "http://www.w3.org/2000/svg";
const ARROW_PATH = "M20 2 L35 18 H25 V38 H15 V18 H5 Z";

// The eight directions, clockwise from up: the keyword and what a screen reader says.
export const DIRECTIONS = [
  ["haut", "vers le haut"], ["haut-droite", "vers le haut et la droite"],
  ["droite", "vers la droite"], ["bas-droite", "vers le bas et la droite"],
  ["bas", "vers le bas"], ["bas-gauche", "vers le bas et la gauche"],
  ["gauche", "vers la gauche"], ["haut-gauche", "vers le haut et la gauche"],
];

export const describeDirection = (keyword) => DIRECTIONS.find(([k]) => k === keyword)[1];

export function arrowSvg(direction, w, h) {
  const turn = DIRECTIONS.findIndex(([k]) => k === direction) * 45;
  return `<svg xmlns="${SVG_NAMESPACE}" width="${w}" height="${h}" viewBox="0 0 40 40">` +
    `<path d="${ARROW_PATH}" transform="rotate(${turn} 20 20)" fill="#2E9E3E" ` +
    'stroke="#145A20" stroke-width="1.5" stroke-linejoin="round"/></svg>';
}

export const arrowPictureName = (direction, w, h) => `fleche-${direction}-${w}x${h}.svg`;
