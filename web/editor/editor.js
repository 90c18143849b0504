// The teacher's editor: builds an exercise file (docs/exercise-format.md) around a picture, with
// answer boxes, leader lines and arrows, checks it with the exercise loader (the tools module,
// inlined beside this script) and saves it. Nothing leaves the page but the files the teacher
// saves.
'use strict';

(async () => {
  const $ = (id) => document.getElementById(id);
  const SVG = 'http://www.w3.org/2000/svg';
  // The largest picture file taken, as the exercise format's limit for a picture.
  const PICTURE_LIMIT = 4 * 1024 * 1024;
  // The eight directions of an arrow, clockwise from up: one shape, turned by 45° steps.
  const DIRECTIONS = [
    ['haut', 'vers le haut'], ['haut-droite', 'vers le haut et la droite'],
    ['droite', 'vers la droite'], ['bas-droite', 'vers le bas et la droite'],
    ['bas', 'vers le bas'], ['bas-gauche', 'vers le bas et la gauche'],
    ['gauche', 'vers la gauche'], ['haut-gauche', 'vers le haut et la gauche'],
  ];
  const ARROW_PATH = 'M20 2 L35 18 H25 V38 H15 V18 H5 Z';

  // A data block's gzipped bytes, in base64, unpacked.
  async function unpack(id) {
    const bytes = Uint8Array.from(atob($(id).textContent), (c) => c.charCodeAt(0));
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  const parts = JSON.parse(new TextDecoder().decode(await unpack('parts')));
  const tools = await createExerciseTools({ wasmBinary: await unpack('tools-wasm') });
  // The pupil's page carries the core whole, its wasm inline, as the build writes it.
  const coreScript = parts.coreBefore + base64FromBytes(await unpack('core-wasm'))
    + parts.coreAfter;

  const alertBox = $('alert');
  const statusBox = $('status');
  function say(text) { statusBox.textContent = text; alertBox.textContent = ''; }
  function warn(text) { alertBox.textContent = text; }

  // ---- Bytes and text --------------------------------------------------------------------
  function base64FromBytes(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary);
  }
  const base64FromText = (text) => base64FromBytes(new TextEncoder().encode(text));
  const textFromBase64 = (b64) =>
    new TextDecoder().decode(Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)));
  const MIME = { svg: 'image/svg+xml', png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg',
    webp: 'image/webp' };
  const extension = (name) => (name.match(/\.([a-z0-9]+)$/i) || ['', ''])[1].toLowerCase();
  const dataUrl = (name, b64) => `data:${MIME[extension(name)]};base64,${b64}`;

  // ---- The exercise being edited ---------------------------------------------------------
  function blank() {
    return {
      title: '', lines: ['Écris le nom de chaque partie du schéma.'], instructionsTitle: 'CONSIGNES',
      window: null, background: '#FFFFFF',
      font: { family: 'DejaVu Sans Condensed', size: 9, lineHeight: 15 }, lineWidth: 2,
      picture: null, boxes: [], arrows: [], order: [], orderManual: false, extras: [],
      scale: null, outOf: 10, highlight: '#C0FFC0',
      pointsCaption: '{points} points sur {scale}', markCaption: '{mark} / {outOf}', next: 1,
    };
  }
  let state = blank();
  let selected = null;
  let history = [JSON.stringify(state)];
  let at = 0;
  let saved = history[0];

  function commit() {
    const snapshot = JSON.stringify(state);
    if (snapshot === history[at])
      return;
    history = history.slice(0, at + 1);
    history.push(snapshot);
    at = history.length - 1;
    render();
  }
  function travel(step) {
    if (at + step < 0 || at + step >= history.length)
      return;
    at += step;
    state = JSON.parse(history[at]);
    if (selected && !item(selected))
      selected = null;
    render();
  }
  function replace(next, text) {
    state = next;
    selected = null;
    commit();
    say(text);
  }

  const item = (id) => state.boxes.find((b) => b.id === id) || state.arrows.find((a) => a.id === id);
  const isBox = (id) => state.boxes.some((b) => b.id === id);
  function sheet() {
    if (state.window)
      return { x: 0, y: 0, w: state.window.width, h: state.window.height };
    if (state.picture)
      return { x: state.picture.x, y: state.picture.y, w: state.picture.w, h: state.picture.h };
    return { x: 0, y: 0, w: 640, h: 400 };
  }
  // Reading order: top to bottom, then left to right, rows within half a box's height.
  function tabOrder() {
    const ids = [...state.boxes, ...state.arrows].map((i) => i.id);
    if (state.orderManual)
      return [...state.order.filter((id) => ids.includes(id)),
        ...ids.filter((id) => !state.order.includes(id))];
    const all = [...state.boxes, ...state.arrows];
    return all.sort((a, b) => (Math.abs(a.y - b.y) < 12 ? a.x - b.x : a.y - b.y)).map((i) => i.id);
  }
  function label(id) {
    const order = tabOrder();
    if (isBox(id))
      return `Réponse ${order.filter(isBox).indexOf(id) + 1}`;
    return `Flèche ${order.filter((i) => !isBox(i)).indexOf(id) + 1}`;
  }

  // ---- Arrows' pictures -------------------------------------------------------------------
  function arrowSvg(direction, w, h) {
    const turn = DIRECTIONS.findIndex(([k]) => k === direction) * 45;
    return `<svg xmlns="${SVG}" width="${w}" height="${h}" viewBox="0 0 40 40">` +
      `<path d="${ARROW_PATH}" transform="rotate(${turn} 20 20)" fill="#2E9E3E" ` +
      'stroke="#145A20" stroke-width="1.5" stroke-linejoin="round"/></svg>';
  }
  const arrowName = (direction, w, h) => `fleche-${direction}-${w}x${h}.svg`;

  // ---- Drawing ----------------------------------------------------------------------------
  const stage = $('stage');
  function el(name, attributes, parent) {
    const node = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes))
      node.setAttribute(key, value);
    if (parent)
      parent.append(node);
    return node;
  }
  function lineStart(box) {
    const { x, y } = box.line;
    if (x < box.x)
      return [box.x, box.y + box.h / 2];
    if (x > box.x + box.w)
      return [box.x + box.w, box.y + box.h / 2];
    return [box.x + box.w / 2, y < box.y ? box.y : box.y + box.h];
  }
  let pictureNode = null;
  let pictureData = null;
  function render() {
    const area = sheet();
    const width = Math.max(area.x + area.w, ...[...state.boxes, ...state.arrows].map((i) => i.x + i.w));
    const height = Math.max(area.y + area.h, ...[...state.boxes, ...state.arrows].map((i) => i.y + i.h));
    const svg = el('svg', { width, height, viewBox: `0 0 ${width} ${height}` });
    el('rect', { x: area.x, y: area.y, width: area.w, height: area.h, fill: state.background,
      stroke: '#ccc' }, svg);
    if (state.picture) {
      // The picture's node is kept from one drawing to the next: a large picture is decoded
      // once, not at every step of a drag.
      const p = state.picture;
      if (!pictureNode || pictureData !== p.data) {
        pictureNode = el('image', { href: dataUrl(p.name, p.data) });
        pictureData = p.data;
      }
      for (const [key, value] of Object.entries({ x: p.x, y: p.y, width: p.w, height: p.h }))
        pictureNode.setAttribute(key, value);
      svg.append(pictureNode);
    }
    // An opened exercise's own texts and button, where they stand, for the eye alone.
    for (const extra of state.extras) {
      const [x, y, w, h] = extra.rect;
      if (w && h)
        el('rect', { class: 'extra', x, y, width: w, height: h }, svg);
      const text = el('text', { class: 'extra', x: x + 3, y: y + 13, 'aria-hidden': 'true' }, svg);
      text.textContent = extra.text ?? (extra.instruction !== undefined ? state.lines[extra.instruction] ?? '' : extra.role === 'markCaption' ? '(note)' : '');
    }
    for (const box of state.boxes) {
      if (box.line) {
        const [x1, y1] = lineStart(box);
        el('line', { x1, y1, x2: box.line.x, y2: box.line.y, class: 'leader' }, svg);
      }
    }
    for (const thing of [...state.boxes, ...state.arrows]) {
      const box = isBox(thing.id);
      const g = el('g', { class: `item${thing.id === selected ? ' selected' : ''}`, tabindex: 0,
        role: 'button', 'aria-label': label(thing.id), 'aria-pressed': String(thing.id === selected),
        'data-id': thing.id }, svg);
      el('rect', { class: 'frame', x: thing.x, y: thing.y, width: thing.w, height: thing.h }, g);
      if (box) {
        // The box's first answer, as a reminder for the eye: the name says which box it is.
        const text = el('text', { x: thing.x + 4, y: thing.y + 14, 'aria-hidden': 'true' }, svg);
        text.textContent = `${label(thing.id).replace('Réponse ', '')}. ${thing.full[0] || ''}`;
      } else {
        el('image', { href: `data:image/svg+xml;base64,${base64FromText(arrowSvg(thing.initial, thing.w, thing.h))}`,
          x: thing.x, y: thing.y, width: thing.w, height: thing.h }, g);
      }
      el('rect', { class: 'handle', x: thing.x + thing.w - 6, y: thing.y + thing.h - 6, width: 8,
        height: 8, 'data-drag': 'resize' }, g);
      if (box && thing.line)
        el('circle', { class: 'line-end', cx: thing.line.x, cy: thing.line.y, r: 5, 'data-drag': 'line',
          'data-id': thing.id, 'aria-hidden': 'true' }, svg);
    }
    // Redrawn, the stage keeps the keyboard focus on the chosen element.
    const focused = stage.contains(document.activeElement) && document.activeElement !== stage;
    stage.replaceChildren(svg);
    if (focused)
      (selected && stage.querySelector(`[data-id="${selected}"]`) || stage).focus();
    $('selected-name').textContent = selected ? `Choisi : ${label(selected)}` : 'Aucun élément choisi';
    renderPanels();
  }

  function renderPanels() {
    $('undo').disabled = at === 0;
    $('redo').disabled = at === history.length - 1;
    const keep = (input, value) => {
      if (document.activeElement !== input)
        input.value = value;
    };
    keep($('title'), state.title);
    keep($('lines'), state.lines.join('\n'));
    keep($('scale'), state.scale ?? state.boxes.length + state.arrows.length);
    keep($('outof'), state.outOf);
    keep($('points-caption'), state.pointsCaption);
    keep($('mark-caption'), state.markCaption);
    const panel = $('item-panel');
    const thing = selected && item(selected);
    panel.hidden = !thing;
    if (!thing)
      return;
    $('item-legend').textContent = label(selected);
    keep($('item-x'), thing.x);
    keep($('item-y'), thing.y);
    keep($('item-w'), thing.w);
    keep($('item-h'), thing.h);
    const box = isBox(selected);
    $('box-fields').hidden = !box;
    $('arrow-fields').hidden = box;
    if (box) {
      $('line-on').checked = Boolean(thing.line);
      $('line-x').disabled = $('line-y').disabled = !thing.line;
      keep($('line-x'), thing.line ? thing.line.x : '');
      keep($('line-y'), thing.line ? thing.line.y : '');
      keep($('full'), thing.full.join('\n'));
      keep($('half'), thing.half.join('\n'));
      renderVariants(thing);
    } else {
      for (const [select, value] of [[$('arrow-first'), thing.pair[0]], [$('arrow-second'), thing.pair[1]]]) {
        if (!select.options.length)
          for (const [keyword, description] of DIRECTIONS)
            select.add(new Option(description, keyword));
        select.value = value;
      }
      // The start and the right one, each of the two directions.
      for (const [select, value] of [[$('arrow-initial'), thing.initial], [$('arrow-scoring'), thing.scoring]]) {
        select.replaceChildren(...[...new Set(thing.pair)].map((keyword) =>
          new Option(DIRECTIONS.find(([k]) => k === keyword)[1], keyword)));
        select.value = value;
      }
    }
  }

  const same = (a, b) => a.trim().toUpperCase() === b.trim().toUpperCase();
  function renderVariants(box) {
    const list = $('variant-list');
    list.replaceChildren();
    const taken = [...box.full, ...box.half];
    const seen = [];
    for (const which of ['full', 'half']) {
      for (const answer of box[which].filter((a) => !box.variants.includes(a))) {
        for (const variant of tools.suggestVariants(answer)) {
          if (seen.some((s) => same(s, variant)))
            continue;
          const ticked = box.variants.includes(variant);
          if (!ticked && taken.some((t) => same(t, variant)))
            continue;
          seen.push(variant);
          const row = document.createElement('label');
          const box2 = document.createElement('input');
          box2.type = 'checkbox';
          box2.checked = ticked;
          box2.addEventListener('change', () => {
            const thing = item(selected);
            if (box2.checked) {
              thing[which].push(variant);
              thing.variants.push(variant);
            } else {
              thing[which] = thing[which].filter((a) => a !== variant);
              thing.variants = thing.variants.filter((a) => a !== variant);
            }
            commit();
          });
          row.append(box2, ` ${variant}`);
          list.append(row, document.createElement('br'));
        }
      }
    }
    if (!list.childNodes.length)
      list.textContent = 'Aucune';
  }

  // ---- Adding, selecting, moving -----------------------------------------------------------
  function place(w, h) {
    const area = sheet();
    const n = state.boxes.length + state.arrows.length;
    return { x: area.x + 10 + (n % 5) * 20, y: area.y + 10 + n * 12 % Math.max(area.h - h - 10, 1), w, h };
  }
  $('add-box').addEventListener('click', () => {
    const id = `case${state.next++}`;
    const spot = place(120, 34);
    state.boxes.push({ id, ...spot, line: { x: spot.x + spot.w + 40, y: spot.y + 17 }, full: [], half: [], variants: [] });
    selected = id;
    commit();
    stage.querySelector(`[data-id="${id}"]`).focus();
  });
  $('add-arrow').addEventListener('click', () => {
    const id = `fleche${state.next++}`;
    state.arrows.push({ id, ...place(40, 40), pair: ['haut', 'bas'], initial: 'haut', scoring: 'bas' });
    selected = id;
    commit();
    stage.querySelector(`[data-id="${id}"]`).focus();
  });
  $('delete').addEventListener('click', () => {
    state.boxes = state.boxes.filter((b) => b.id !== selected);
    state.arrows = state.arrows.filter((a) => a.id !== selected);
    state.order = state.order.filter((i) => i !== selected);
    selected = null;
    commit();
    stage.focus();
  });
  stage.addEventListener('focusin', (event) => {
    const id = event.target.dataset && event.target.dataset.id;
    if (id && id !== selected) {
      selected = id;
      render();
    }
  });

  function point(event) {
    const svg = stage.querySelector('svg');
    const box = svg.getBoundingClientRect();
    return [Math.round(event.clientX - box.left), Math.round(event.clientY - box.top)];
  }
  let drag = null;
  stage.addEventListener('pointerdown', (event) => {
    const g = event.target.closest('[data-id]');
    if (!g)
      return;
    event.preventDefault();
    selected = g.dataset.id;
    const thing = item(selected);
    drag = { mode: event.target.dataset.drag || 'move', from: point(event),
      start: JSON.parse(JSON.stringify(thing)) };
    stage.setPointerCapture(event.pointerId);
    render();
    stage.querySelector(`[data-id="${selected}"]`).focus();
  });
  stage.addEventListener('pointermove', (event) => {
    if (!drag)
      return;
    const [x, y] = point(event);
    const dx = x - drag.from[0];
    const dy = y - drag.from[1];
    const thing = item(selected);
    if (drag.mode === 'move') {
      thing.x = Math.max(0, drag.start.x + dx);
      thing.y = Math.max(0, drag.start.y + dy);
      if (thing.line && drag.start.line)
        thing.line = { x: drag.start.line.x + dx, y: drag.start.line.y + dy };
    } else if (drag.mode === 'resize') {
      thing.w = Math.max(8, drag.start.w + dx);
      thing.h = Math.max(8, drag.start.h + dy);
    } else {
      thing.line = { x: Math.max(0, x), y: Math.max(0, y) };
    }
    render();
  });
  const endDrag = () => {
    if (drag) {
      drag = null;
      commit();
    }
  };
  stage.addEventListener('pointerup', endDrag);
  stage.addEventListener('pointercancel', endDrag);

  stage.addEventListener('keydown', (event) => {
    const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    const thing = selected && item(selected);
    if (!thing || !steps[event.key])
      return;
    event.preventDefault();
    const size = event.shiftKey ? 10 : 1;
    const [dx, dy] = steps[event.key].map((s) => s * size);
    if (event.altKey) {
      thing.w = Math.max(8, thing.w + dx);
      thing.h = Math.max(8, thing.h + dy);
    } else {
      thing.x = Math.max(0, thing.x + dx);
      thing.y = Math.max(0, thing.y + dy);
      if (thing.line)
        thing.line = { x: thing.line.x + dx, y: thing.line.y + dy };
    }
    commit();
  });

  // ---- The panels' fields -----------------------------------------------------------------
  const lines = (text) => text.split('\n').map((l) => l.trim()).filter((l) => l !== '');
  function field(id, apply) {
    $(id).addEventListener('change', () => {
      apply($(id));
      commit();
    });
  }
  const number = (input) => Math.round(Number(input.value) || 0);
  for (const [id, key] of [['item-x', 'x'], ['item-y', 'y'], ['item-w', 'w'], ['item-h', 'h']])
    field(id, (input) => { item(selected)[key] = Math.max('wh'.includes(key) ? 8 : 0, number(input)); });
  field('line-on', (input) => {
    const box = item(selected);
    box.line = input.checked ? { x: box.x + box.w + 40, y: box.y + box.h / 2 } : null;
  });
  field('line-x', (input) => { item(selected).line.x = number(input); });
  field('line-y', (input) => { item(selected).line.y = number(input); });
  field('full', (input) => { item(selected).full = lines(input.value); });
  field('half', (input) => { item(selected).half = lines(input.value); });
  function pick(which, value) {
    const arrow = item(selected);
    const old = arrow.pair[which];
    arrow.pair[which] = value;
    if (arrow.initial === old)
      arrow.initial = value;
    if (arrow.scoring === old)
      arrow.scoring = value;
  }
  field('arrow-first', (input) => pick(0, input.value));
  field('arrow-second', (input) => pick(1, input.value));
  field('arrow-initial', (input) => { item(selected).initial = input.value; });
  field('arrow-scoring', (input) => { item(selected).scoring = input.value; });
  field('title', (input) => { state.title = input.value.trim(); });
  field('lines', (input) => { state.lines = lines(input.value); });
  field('scale', (input) => { state.scale = number(input); });
  field('outof', (input) => { state.outOf = number(input); });
  field('points-caption', (input) => { state.pointsCaption = input.value; });
  field('mark-caption', (input) => { state.markCaption = input.value; });
  function move(step) {
    const order = tabOrder();
    const i = order.indexOf(selected);
    if (i + step < 0 || i + step >= order.length)
      return;
    [order[i], order[i + step]] = [order[i + step], order[i]];
    state.order = order;
    state.orderManual = true;
    commit();
  }
  $('earlier').addEventListener('click', () => move(-1));
  $('later').addEventListener('click', () => move(1));

  // ---- The picture ------------------------------------------------------------------------
  const ELEMENTS = new Set(['svg', 'g', 'path', 'rect', 'circle', 'ellipse', 'line', 'polyline',
    'polygon', 'text', 'tspan', 'textPath', 'defs', 'use', 'symbol', 'title', 'desc',
    'linearGradient', 'radialGradient', 'stop', 'clipPath', 'mask', 'pattern', 'marker', 'style',
    'a', 'switch', 'filter', 'feGaussianBlur', 'feOffset', 'feBlend', 'feColorMatrix',
    'feMerge', 'feMergeNode', 'feFlood', 'feComposite']);
  const ATTRIBUTES = new Set(['id', 'class', 'style', 'x', 'y', 'x1', 'y1', 'x2', 'y2', 'cx',
    'cy', 'r', 'rx', 'ry', 'd', 'points', 'width', 'height', 'viewBox', 'preserveAspectRatio',
    'transform', 'fill', 'fill-opacity', 'fill-rule', 'stroke', 'stroke-width',
    'stroke-linecap', 'stroke-linejoin', 'stroke-dasharray', 'stroke-dashoffset',
    'stroke-miterlimit', 'stroke-opacity', 'opacity', 'font-family', 'font-size', 'font-weight',
    'font-style', 'text-anchor', 'dominant-baseline', 'letter-spacing', 'dx', 'dy', 'rotate',
    'offset', 'stop-color', 'stop-opacity', 'gradientUnits', 'gradientTransform', 'fx', 'fy',
    'spreadMethod', 'clip-path', 'clip-rule', 'clipPathUnits', 'mask', 'maskUnits',
    'patternUnits', 'patternTransform', 'markerWidth', 'markerHeight', 'refX', 'refY', 'orient',
    'markerUnits', 'marker-start', 'marker-mid', 'marker-end', 'href', 'xlink:href', 'version',
    'xml:space', 'visibility', 'display', 'color', 'filter', 'stdDeviation', 'in', 'in2',
    'result', 'mode', 'values', 'type', 'operator', 'flood-color', 'flood-opacity',
    'vector-effect', 'paint-order', 'textLength', 'lengthAdjust', 'startOffset']);
  const outsideUrl = /url\(\s*(?!['"]?#)/i;
  // An SVG's text kept to drawing alone: no script, no handler, no foreign content and no
  // reference outside itself. Null when it is no SVG.
  function cleanSvg(text) {
    const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
    const root = doc.documentElement;
    if (doc.querySelector('parsererror') || root.localName !== 'svg' || root.namespaceURI !== SVG)
      return null;
    const walk = (node) => {
      for (const child of [...node.childNodes]) {
        if (child.nodeType === Node.ELEMENT_NODE) {
          if (child.namespaceURI !== SVG || !ELEMENTS.has(child.localName)) {
            child.remove();
            continue;
          }
          if (child.localName === 'style' && (/@import|javascript:/i.test(child.textContent) ||
              outsideUrl.test(child.textContent))) {
            child.remove();
            continue;
          }
          clean(child);
          walk(child);
        } else if (child.nodeType !== Node.TEXT_NODE && child.nodeType !== Node.CDATA_SECTION_NODE) {
          child.remove();
        }
      }
    };
    const clean = (element) => {
      for (const attribute of [...element.attributes]) {
        const name = attribute.name;
        const value = attribute.value;
        const keep = ATTRIBUTES.has(name) && !/^on/i.test(name) && !/javascript:/i.test(value) &&
          !((name === 'href' || name === 'xlink:href') && !value.trim().startsWith('#')) &&
          !outsideUrl.test(value) && !(name === 'style' && /expression|@import/i.test(value));
        if (!keep && !name.startsWith('xmlns'))
          element.removeAttributeNode(attribute);
      }
    };
    clean(root);
    walk(root);
    return new XMLSerializer().serializeToString(root);
  }
  function svgSize(text) {
    const root = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
    const box = (root.getAttribute('viewBox') || '').split(/[\s,]+/).map(Number);
    const w = parseFloat(root.getAttribute('width')) || box[2] || 400;
    const h = parseFloat(root.getAttribute('height')) || box[3] || 300;
    return [Math.round(w), Math.round(h)];
  }
  function rasterSize(name, b64) {
    return new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve([image.naturalWidth, image.naturalHeight]);
      image.onerror = () => reject(new Error('unreadable'));
      image.src = dataUrl(name, b64);
    });
  }
  function magic(bytes) {
    const ascii = (from, to) => String.fromCharCode(...bytes.subarray(from, to));
    if (bytes[0] === 0x89 && ascii(1, 4) === 'PNG')
      return 'png';
    if (bytes[0] === 0xFF && bytes[1] === 0xD8 && bytes[2] === 0xFF)
      return 'jpg';
    if (ascii(0, 4) === 'RIFF' && ascii(8, 12) === 'WEBP')
      return 'webp';
    return 'svg';
  }
  async function takePicture(file) {
    const kinds = ['svg', 'png', 'jpg', 'jpeg', 'webp'];
    if (!kinds.includes(extension(file.name)))
      return warn(`« ${file.name} » n'est pas une image SVG, PNG, JPEG ou WebP : le schéma n'a pas changé.`);
    if (file.size > PICTURE_LIMIT)
      return warn(`« ${file.name} » est trop grande (${(file.size / 1048576).toFixed(1).replace('.', ',')} Mo, au plus 4 Mo) : le schéma n'a pas changé.`);
    const bytes = new Uint8Array(await file.arrayBuffer());
    const kind = magic(bytes);
    const base = file.name.replace(/\.[^.]*$/, '').normalize('NFD').replace(/[^A-Za-z0-9_-]+/g, '')
      .slice(0, 40) || 'schema';
    let picture;
    try {
      if (kind === 'svg') {
        const clean = cleanSvg(new TextDecoder('utf-8', { fatal: true }).decode(bytes));
        if (!clean)
          throw new Error('no svg');
        const [w, h] = svgSize(clean);
        picture = { name: `${base}.svg`, data: base64FromText(clean), w, h };
      } else {
        const name = `${base}.${kind === 'jpg' ? 'jpg' : kind}`;
        const data = base64FromBytes(bytes);
        const [w, h] = await rasterSize(name, data);
        picture = { name, data, w, h };
      }
    } catch {
      return warn(`« ${file.name} » n'est pas une image lisible : le schéma n'a pas changé.`);
    }
    if (picture.w > 4096 || picture.h > 4096)
      return warn(`« ${file.name} » est trop grande (${picture.w} × ${picture.h} pixels, au plus 4096) : le schéma n'a pas changé.`);
    const old = state.picture;
    state.picture = { ...picture, x: old ? old.x : 0, y: old ? old.y : 0 };
    commit();
    say(`Schéma choisi : ${picture.name} (${picture.w} × ${picture.h} pixels).`);
  }
  $('picture').addEventListener('change', (event) => {
    if (event.target.files[0])
      takePicture(event.target.files[0]);
    event.target.value = '';
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    stage.classList.add('drop');
  });
  document.addEventListener('dragleave', () => stage.classList.remove('drop'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    stage.classList.remove('drop');
    const file = event.dataTransfer.files[0];
    if (file)
      takePicture(file);
  });

  // ---- Building the exercise file ----------------------------------------------------------
  function build() {
    const order = tabOrder();
    const boxes = order.filter(isBox).map(item);
    const arrows = order.filter((i) => !isBox(i)).map(item);
    const pictureFiles = {};
    const pictures = [];
    const elements = [];
    const add = (name, data) => {
      if (!pictures.includes(name)) {
        pictures.push(name);
        pictureFiles[name] = data;
      }
    };
    if (state.picture) {
      add(state.picture.name, state.picture.data);
      elements.push({ name: 'schema', kind: 'picture', rect: [state.picture.x, state.picture.y,
        state.picture.w, state.picture.h], picture: state.picture.name, spokenName: 'Schéma' });
    }
    boxes.forEach((box, n) => {
      if (box.line)
        elements.push({ name: `trait${n + 1}`, kind: 'line', from: lineStart(box).map(Math.round),
          to: [box.line.x, box.line.y] });
    });
    const exerciseArrows = arrows.map((arrow, n) => {
      const directions = [...new Set(arrow.pair)].map((keyword) => {
        const name = arrowName(keyword, arrow.w, arrow.h);
        add(name, base64FromText(arrowSvg(keyword, arrow.w, arrow.h)));
        return { keyword, picture: name, description: DIRECTIONS.find(([k]) => k === keyword)[1] };
      });
      elements.push({ name: arrow.id, kind: 'arrow', rect: [arrow.x, arrow.y, arrow.w, arrow.h],
        spokenName: `Flèche ${n + 1}` });
      return { element: arrow.id, directions, initial: arrow.initial, scoring: arrow.scoring };
    });
    boxes.forEach((box, n) => elements.push({ name: box.id, kind: 'answerBox',
      rect: [box.x, box.y, box.w, box.h], spokenName: `Réponse ${n + 1}` }));
    const scale = state.scale ?? boxes.length + arrows.length;
    let window = state.window;
    let extras = state.extras;
    if (!extras.some((e) => e.role === 'finishButton')) {
      const area = sheet();
      const all = [...boxes, ...arrows];
      const width = Math.max(320, area.x + area.w, ...all.map((i) => i.x + i.w)) + 8;
      const bottom = Math.max(area.y + area.h, ...all.map((i) => i.y + i.h)) + 8;
      window = { width, height: bottom + 50, background: state.background };
      extras = [
        { name: 'points', kind: 'label', rect: [130, bottom + 4, width - 138, 20],
          text: `score maxi : ${scale} points`, role: 'pointsCaption' },
        { name: 'note', kind: 'label', rect: [130, bottom + 24, width - 138, 20], role: 'markCaption' },
        { name: 'fini', kind: 'button', rect: [8, bottom + 6, 110, 34], text: "J'ai fini",
          spokenName: "J'ai fini", fontSize: 12, background: '#E0E0E0', role: 'finishButton' },
      ];
    }
    elements.push(...extras);
    const finish = extras.find((e) => e.role === 'finishButton').name;
    const ids = order.filter(isBox);
    return {
      format: 1, title: state.title, window, font: state.font, lineWidth: state.lineWidth,
      instructions: { title: state.instructionsTitle, lines: state.lines },
      pictures, pictureFiles, elements,
      boxes: boxes.map((b) => ({ element: b.id, full: b.full, half: b.half })),
      arrows: exerciseArrows,
      marking: { scale, outOf: state.outOf, highlight: state.highlight,
        pointsCaption: state.pointsCaption, markCaption: state.markCaption },
      tabOrder: [...ids, finish, ...order.filter((i) => !isBox(i))],
    };
  }
  const exerciseText = () => `${JSON.stringify(build(), null, 2)}\n`;

  // ---- Checks -----------------------------------------------------------------------------
  function faults() {
    const found = [];
    if (!state.title.trim())
      found.push(['Le titre est vide.', 'title']);
    const area = sheet();
    const things = [...state.boxes, ...state.arrows];
    for (const box of state.boxes) {
      if (!box.full.length)
        found.push([`${label(box.id)} n'a aucune réponse juste.`, box.id]);
      for (const answer of box.half)
        if (box.full.some((f) => same(f, answer)))
          found.push([`${label(box.id)} : « ${answer} » est à la fois juste et à moitié juste.`, box.id]);
    }
    for (const arrow of state.arrows)
      if (arrow.pair[0] === arrow.pair[1])
        found.push([`${label(arrow.id)} : ses deux directions sont les mêmes.`, arrow.id]);
      else if (arrow.initial === arrow.scoring)
        found.push([`${label(arrow.id)} : la bonne direction est celle de départ.`, arrow.id]);
    things.forEach((a, i) => {
      if (a.x < area.x || a.y < area.y || a.x + a.w > area.x + area.w || a.y + a.h > area.y + area.h)
        found.push([`${label(a.id)} dépasse du schéma.`, a.id]);
      for (const b of things.slice(i + 1))
        if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
          found.push([`${label(a.id)} et ${label(b.id)} se chevauchent.`, a.id]);
    });
    for (const fault of tools.check(exerciseText()))
      found.push([`Vérification du fichier : ${fault}`, null]);
    return found;
  }
  function showFaults() {
    const list = $('faults');
    list.replaceChildren();
    const found = faults();
    for (const [text, target] of found) {
      const entry = document.createElement('li');
      if (target) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = text;
        button.addEventListener('click', () => {
          if (target === 'title')
            return $('title').focus();
          selected = target;
          render();
          stage.querySelector(`[data-id="${target}"]`).focus();
        });
        entry.append(button);
      } else {
        entry.textContent = text;
      }
      list.append(entry);
    }
    if (!found.length)
      list.append(Object.assign(document.createElement('li'), { textContent: 'Aucun problème trouvé.' }));
    return found;
  }
  $('check').addEventListener('click', showFaults);

  // ---- Saving -----------------------------------------------------------------------------
  const fileBase = () => (state.title || 'exercice').normalize('NFD').replace(/[\u0300-\u036f]/g, '')
    .replace(/[^A-Za-z0-9]+/g, '-').replace(/^-|-$/g, '').toLowerCase() || 'exercice';
  function download(data, name, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], { type }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }
  $('export-json').addEventListener('click', () => {
    showFaults();
    download(exerciseText(), `${fileBase()}.json`, 'application/json');
    saved = JSON.stringify(state);
    say(`Exercice enregistré : ${fileBase()}.json`);
  });
  // The pupil's page of the exercise, or null, said why, when it cannot be written.
  function page() {
    if (typeof tools.writePage !== 'function')
      return null;
    const font = parts.fonts[state.font.family];
    if (font === undefined) {
      warn(`La page n'a pas pu être écrite : l'éditeur n'a pas la police « ${state.font.family} » `
        + `(il a ${Object.keys(parts.fonts).join(' et ')}).`);
      return undefined;
    }
    try {
      return tools.writePage({ template: parts.template, style: parts.style, core: coreScript,
        scorm: parts.scorm, script: parts.script, font, exercise: exerciseText(),
        pictures: {} });
    } catch (error) {
      warn(`La page n'a pas pu être écrite : ${error.message}`);
      return undefined;
    }
  }
  $('export-page').addEventListener('click', () => {
    const bytes = page();
    if (bytes === null)
      return warn('Export de la page indisponible.');
    if (!bytes)
      return undefined;
    download(bytes, `${fileBase()}.html`, 'text/html');
    say(`Page enregistrée : ${fileBase()}.html`);
  });
  $('export-package').addEventListener('click', () => {
    const bytes = page();
    if (bytes === null || typeof tools.writePackage !== 'function')
      return warn('Export de la page indisponible.');
    if (!bytes)
      return undefined;
    let zip;
    try {
      zip = tools.writePackage(bytes, { licence: parts.licence, copyright: parts.copyright,
        manifestTemplate: parts.manifest });
    } catch (error) {
      return warn(`Le paquet n'a pas pu être écrit : ${error.message}`);
    }
    download(zip, `${fileBase()}-scorm12.zip`, 'application/zip');
    say(`Paquet enregistré : ${fileBase()}-scorm12.zip`);
  });
  $('try').addEventListener('click', () => {
    const bytes = page();
    if (bytes === null)
      return warn("Essai indisponible : l'export de la page est indisponible.");
    if (!bytes)
      return undefined;
    $('trial-frame').srcdoc = new TextDecoder().decode(bytes);
    $('trial').showModal();
  });
  $('trial-close').addEventListener('click', () => $('trial').close());

  // ---- Opening ----------------------------------------------------------------------------
  function fromExercise(text, pictureTexts) {
    const file = JSON.parse(text);
    const next = blank();
    next.title = file.title || '';
    next.lines = (file.instructions && file.instructions.lines) || [];
    next.instructionsTitle = (file.instructions && file.instructions.title) || 'CONSIGNES';
    next.window = file.window;
    next.background = (file.window && file.window.background) || '#FFFFFF';
    next.font = file.font || next.font;
    next.lineWidth = file.lineWidth || 2;
    const elements = file.elements || [];
    const pictureFiles = file.pictureFiles || {};
    const picture = elements.find((e) => e.kind === 'picture');
    let missing = false;
    if (picture) {
      const data = pictureFiles[picture.picture] ||
        (pictureTexts[picture.picture] && base64FromText(pictureTexts[picture.picture]));
      const [x, y, w, h] = picture.rect;
      if (data)
        next.picture = { name: picture.picture, data, x, y, w, h };
      else
        missing = true;
    }
    const lineEls = elements.filter((e) => e.kind === 'line');
    const near = (r, [px, py]) => px >= r[0] - 3 && px <= r[0] + r[2] + 3 && py >= r[1] - 3 && py <= r[1] + r[3] + 3;
    for (const e of elements.filter((e) => e.kind === 'answerBox')) {
      const key = (file.boxes || []).find((b) => b.element === e.name) || { full: [], half: [] };
      const line = lineEls.find((l) => near(e.rect, l.from) || near(e.rect, l.to));
      if (line)
        lineEls.splice(lineEls.indexOf(line), 1);
      const end = line && (near(e.rect, line.from) ? line.to : line.from);
      next.boxes.push({ id: e.name, x: e.rect[0], y: e.rect[1], w: e.rect[2], h: e.rect[3],
        line: end ? { x: end[0], y: end[1] } : null, full: key.full, half: key.half, variants: [] });
    }
    for (const e of elements.filter((e) => e.kind === 'arrow')) {
      const key = (file.arrows || []).find((a) => a.element === e.name);
      const ours = (keyword) => {
        const d = key && key.directions.find((x) => x.keyword === keyword);
        const found = d && DIRECTIONS.find(([k, text]) => text === d.description || k === d.keyword);
        return found ? found[0] : 'haut';
      };
      const pair = key ? key.directions.slice(0, 2).map((d) => ours(d.keyword)) : ['haut', 'bas'];
      next.arrows.push({ id: e.name, x: e.rect[0], y: e.rect[1], w: e.rect[2], h: e.rect[3],
        pair: pair.length === 2 ? pair : ['haut', 'bas'],
        initial: ours(key && key.initial), scoring: ours(key && key.scoring) });
    }
    next.extras = elements.filter((e) => e.kind === 'label' || e.kind === 'button');
    if (file.tabOrder) {
      next.order = file.tabOrder.filter((n) => next.boxes.some((b) => b.id === n) || next.arrows.some((a) => a.id === n));
      next.orderManual = true;
    }
    const m = file.marking || {};
    next.scale = m.scale === next.boxes.length + next.arrows.length ? null : m.scale ?? null;
    Object.assign(next, { outOf: m.outOf ?? 10, highlight: m.highlight || '#C0FFC0',
      pointsCaption: m.pointsCaption || next.pointsCaption, markCaption: m.markCaption || next.markCaption });
    next.next = next.boxes.length + next.arrows.length + 1;
    return [next, missing];
  }
  function open(text, name, pictureTexts = {}) {
    let next;
    let missing;
    try {
      [next, missing] = fromExercise(text, pictureTexts);
    } catch {
      return warn(`« ${name} » n'est pas un fichier d'exercice lisible : rien n'a changé.`);
    }
    const problems = tools.check(text);
    replace(next, `Exercice ouvert : ${name}.`);
    const notes = [];
    if (problems.length)
      notes.push(`Ce fichier a des défauts : ${problems.join(' ; ')}`);
    if (missing)
      notes.push("Son schéma n'est pas dans le fichier : choisissez-le à nouveau.");
    if (notes.length)
      warn(notes.join(' '));
  }
  $('open').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file)
      return;
    if (file.size > 16 * 1024 * 1024)
      return warn(`« ${file.name} » est trop grand : rien n'a changé.`);
    const text = await file.text();
    if (/\.html?$/i.test(file.name)) {
      const block = new DOMParser().parseFromString(text, 'text/html').getElementById('exercise');
      if (!block)
        return warn(`« ${file.name} » n'est pas une page d'exercice : rien n'a changé.`);
      return open(block.textContent, file.name);
    }
    open(text, file.name);
  });
  $('example').addEventListener('click', () => open(parts.heart, 'le cœur', parts.heartPictures));
  $('new').addEventListener('click', () => replace(blank(), 'Nouvel exercice.'));
  $('undo').addEventListener('click', () => travel(-1));
  $('redo').addEventListener('click', () => travel(1));
  document.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey) || ['INPUT', 'TEXTAREA'].includes(event.target.tagName))
      return;
    if (event.key.toLowerCase() === 'z' && !event.shiftKey) {
      event.preventDefault();
      travel(-1);
    } else if (event.key.toLowerCase() === 'y' || (event.key.toLowerCase() === 'z' && event.shiftKey)) {
      event.preventDefault();
      travel(1);
    }
  });
  window.addEventListener('beforeunload', (event) => {
    if (JSON.stringify(state) !== saved) {
      event.preventDefault();
      event.returnValue = '';
    }
  });
  window.editorReady = true;
  render();
})();
