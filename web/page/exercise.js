// The exercise page: draws the window its exercise file describes (the data block "exercise",
// checked when the page was built), hands the file's key to the core and asks it for every rule
// (the arrows' turns, the marking). Nothing is stored and nothing is sent.
"use strict";

(async () => {
  const svgNamespace = "http://www.w3.org/2000/svg";
  const stage = document.querySelector(".stage");
  const frame = document.querySelector(".frame");
  const instructions = document.querySelector(".instructions");
  const notice = document.querySelector(".notice");

  // The window's own face, from the bytes in the page: decoded at once, it is there for the
  // first layout, so the captions are laid out once, wrapping as on the desktop, and no text
  // waits hidden for a font file.
  const font = atob(document.getElementById("window-font").textContent);
  document.fonts.add(
    new FontFace("Exercise Sans", Uint8Array.from(font, (character) => character.charCodeAt(0))),
  );

  const exercise = JSON.parse(document.getElementById("exercise").textContent);
  const core = await createExerciseCore();
  core.setKey(exercise);
  const { width, height } = exercise.window;

  // A picture beside the exercise file is a symbol of the page, named after its file:
  // "heart.svg" is #picture-heart. One the file carries is shown from its own bytes.
  const carried = exercise.pictureFiles ?? {};
  const pictureTypes = { svg: "image/svg+xml", png: "image/png", jpg: "image/jpeg",
    jpeg: "image/jpeg", webp: "image/webp" };
  const carriedAddress = (file) =>
    `data:${pictureTypes[file.split(".").pop()]};base64,${carried[file]}`;
  // The box number of each answer box and the arrow number of each arrow, by element name.
  const boxNumbers = new Map(exercise.boxes.map((box, number) => [box.element, number]));
  const arrowNumbers = new Map(exercise.arrows.map((arrow, number) => [arrow.element, number]));

  // The exercise's face, size, line height and background, for the style sheet.
  const root = document.documentElement;
  root.style.setProperty("--font-family", JSON.stringify(exercise.font.family));
  root.style.setProperty("--font-size", exercise.font.size + "pt");
  root.style.setProperty("--line-height", exercise.font.lineHeight + "px");
  root.style.setProperty("--background", exercise.window.background);

  // The points and the mark are written with the separator of the browser's language (or of
  // its default one, where the language is no valid tag, as "C" from a bare system). Asked
  // when marking: the browser's number formats take a while to load, and the page opens
  // without them.
  function decimalSeparator() {
    let numbers;
    try {
      numbers = new Intl.NumberFormat(navigator.language);
    } catch {
      numbers = new Intl.NumberFormat();
    }
    return numbers.formatToParts(0.5).find((part) => part.type === "decimal")?.value ?? ".";
  }

  // A rect of two numbers is a label that takes the size of its text.
  function place(node, element) {
    const [left, top, width, height] = element.rect;
    node.style.left = left + "px";
    node.style.top = top + "px";
    if (element.rect.length === 4) {
      node.style.width = width + "px";
      node.style.height = height + "px";
    }
  }

  // The picture itself, as an SVG's content: a use of its symbol, or an image of the carried
  // bytes, which an SVG shown as an image cannot run a script from.
  function pictureContent(name, width, height) {
    if (!Object.hasOwn(carried, name)) {
      const use = document.createElementNS(svgNamespace, "use");
      use.setAttribute("href", "#picture-" + name.replace(/\.svg$/, ""));
      return use;
    }
    const image = document.createElementNS(svgNamespace, "image");
    image.setAttribute("width", width);
    image.setAttribute("height", height);
    image.setAttribute("preserveAspectRatio", "xMinYMin meet");
    image.setAttribute("href", carriedAddress(name));
    return image;
  }

  function picture(name, [, , width, height]) {
    const svg = document.createElementNS(svgNamespace, "svg");
    svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
    svg.append(pictureContent(name, width, height));
    return svg;
  }

  function line(element) {
    // As the desktop draws them: a level or upright line covers exactly its end pixels, the
    // line width wide; a slanted one is smoothed and reaches half a pixel past its end pixels'
    // centres.
    const svg = document.createElementNS(svgNamespace, "svg");
    svg.setAttribute("class", "line");
    svg.setAttribute("aria-hidden", "true");
    svg.setAttribute("width", width);
    svg.setAttribute("height", height);
    const shape = document.createElementNS(svgNamespace, "path");
    const [[x1, y1], [x2, y2]] = [element.from, element.to];
    const pen = exercise.lineWidth;
    if (x1 === x2 || y1 === y2) {
      const left = Math.min(x1, x2);
      const top = Math.min(y1, y2);
      const width = y1 === y2 ? Math.abs(x2 - x1) + 1 : pen;
      const height = x1 === x2 ? Math.abs(y2 - y1) + 1 : pen;
      shape.setAttribute("d", `M${left} ${top}h${width}v${height}h${-width}z`);
    } else {
      const length = Math.hypot(x2 - x1, y2 - y1);
      const dx = ((x2 - x1) / length) * 0.5;
      const dy = ((y2 - y1) / length) * 0.5;
      shape.setAttribute(
        "d",
        `M${x1 + 0.5 - dx} ${y1 + 0.5 - dy}L${x2 + 0.5 + dx} ${y2 + 0.5 + dy}`,
      );
      shape.setAttribute("stroke", "#000");
      shape.setAttribute("stroke-width", String(pen));
    }
    svg.append(shape);
    svg.style.left = "0";
    svg.style.top = "0";
    return svg;
  }

  function text(element) {
    const label = document.createElement("div");
    label.className = "label";
    label.classList.toggle("wrap", element.wordWrap === true);
    label.classList.toggle("centred", element.centred === true);
    label.textContent = element.instruction === undefined
      ? element.text ?? ""
      : exercise.instructions.lines[element.instruction];
    return label;
  }

  // One helper per kind of element, as the desktop builds its window.
  const arrows = [];
  const boxes = [];
  const roles = new Map();
  const build = {
    picture(element) {
      const svg = picture(element.picture, element.rect);
      svg.setAttribute("class", "picture");
      if (element.spokenName) {
        svg.setAttribute("role", "img");
        svg.setAttribute("aria-label", element.spokenName);
      } else {
        svg.setAttribute("aria-hidden", "true");
      }
      return svg;
    },
    arrow(element) {
      const button = document.createElement("button");
      button.type = "button";
      button.className = "arrow";
      // A neutral name: naming the vessel would give an answer away. The description says
      // where the arrow points now.
      button.setAttribute("aria-label", element.spokenName);
      const number = arrowNumbers.get(element.name);
      const { directions, initial } = exercise.arrows[number];
      const description = document.createElement("span");
      description.id = "direction-" + number;
      description.hidden = true;
      button.setAttribute("aria-describedby", description.id);
      const svg = picture(directions[0].picture, element.rect);
      svg.setAttribute("aria-hidden", "true");
      svg.setAttribute("focusable", "false");
      button.append(svg, description);
      const arrow = { number, keyword: initial, button, description };
      const show = () => {
        const direction = directions.find((one) => one.keyword === arrow.keyword);
        svg.replaceChildren(
          pictureContent(direction.picture, element.rect[2], element.rect[3]));
        description.textContent = direction.description;
      };
      show();
      // A click, a tap, Space or Enter: the browser makes each of them a click.
      button.addEventListener("click", () => {
        arrow.keyword = core.flip(arrow.number, arrow.keyword);
        show();
      });
      arrows[number] = arrow;
      return button;
    },
    line,
    label: text,
    answerBox(element) {
      const box = document.createElement("textarea");
      box.setAttribute("aria-label", element.spokenName);
      // They would change answers or hint at them.
      for (const name of ["autocomplete", "autocorrect", "autocapitalize"]) {
        box.setAttribute(name, "off");
      }
      box.spellcheck = false;
      box.addEventListener("beforeinput", (event) => {
        // Enter types a space here, so answers stay on one line; a paste keeps its text.
        if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
          event.preventDefault();
          if (!document.execCommand("insertText", false, " ")) {
            box.setRangeText(" ", box.selectionStart, box.selectionEnd, "end");
          }
        }
      });
      boxes[boxNumbers.get(element.name)] = box;
      return box;
    },
    button(element) {
      const command = document.createElement("button");
      command.type = "button";
      command.className = "command";
      command.textContent = element.text;
      if (element.role === "finishButton") command.addEventListener("click", markExercise);
      return command;
    },
  };

  function markExercise() {
    const result = core.markExercise(
      boxes.map((box) => box.value),
      arrows.map((arrow) => arrow.keyword),
      decimalSeparator(),
    );
    for (const number of result.fullyCorrect) {
      boxes[number].style.backgroundColor = exercise.marking.highlight;
    }
    roles.get("pointsCaption").textContent = result.pointsCaption;
    const mark = roles.get("markCaption");
    if (mark) mark.textContent = result.markCaption;
    for (const arrow of arrows) arrow.button.disabled = true;
    for (const box of boxes) box.disabled = true;
    window.exerciseHooks?.marked?.({
      points: result.points,
      mark: result.mark,
      pointsScale: exercise.marking.scale,
    });
  }

  function fit() {
    const room = root.clientHeight - (notice.hidden ? 0 : notice.offsetHeight);
    const scale = Math.min(root.clientWidth / width, room / height);
    stage.style.width = width + "px";
    stage.style.height = height + "px";
    stage.style.transform = `scale(${scale})`;
    root.style.setProperty("--scale", scale);
    frame.style.width = Math.floor(width * scale) + "px";
    frame.style.height = Math.floor(height * scale) + "px";
  }

  // Scaled before the stage is filled: reading the viewport's size then lays out an empty page,
  // and the exercise is laid out once, in the frame that shows it.
  fit();
  window.addEventListener("resize", fit);

  // Built from back to front; each element keeps its place in the stacking, while the page's
  // order (Tab's and a screen reader's) is the exercise's tab order.
  const nodes = new Map();
  exercise.elements.forEach((element, index) => {
    const node = build[element.kind](element);
    if (element.kind !== "line") place(node, element);
    node.style.zIndex = index;
    if (element.kind === "label" || element.kind === "button") {
      if (element.fontSize !== undefined) {
        node.style.fontSize = element.fontSize + "pt";
        node.classList.add("caption");
      }
      if (element.colour !== undefined) node.style.color = element.colour;
      if (element.background !== undefined) node.style.backgroundColor = element.background;
    }
    if (element.role !== undefined) roles.set(element.role, node);
    nodes.set(element.name, node);
  });
  // The labels whose captions the marking writes are read out when they change.
  for (const role of ["pointsCaption", "markCaption"]) {
    roles.get(role)?.setAttribute("role", "status");
    roles.get(role)?.setAttribute("aria-atomic", "true");
  }
  const focusable = exercise.tabOrder.map((name) => nodes.get(name));
  for (const node of nodes.values()) {
    if (!focusable.includes(node)) stage.append(node);
  }
  stage.append(...focusable);

  document.title = exercise.title;
  document.querySelector(".heading").textContent = exercise.title;
  instructions.querySelector("h2").textContent = exercise.instructions.title;
  instructions.querySelector("p").textContent = exercise.instructions.lines.join("\n");
  const ok = instructions.querySelector("button");
  ok.addEventListener("click", () => instructions.close());
  // Closing them leads to the first stop of the exercise's tab order.
  instructions.addEventListener("close", () => focusable[0].focus());
  // A line above the exercise, from the platform the page runs in; the instructions' dialog is
  // described by it too, so a screen reader reads it as the dialog opens.
  const notify = (line) => {
    notice.textContent = line;
    notice.hidden = false;
    fit();
  };
  window.exerciseHooks?.started?.({ notify });
  instructions.showModal();
  ok.focus();
})();
