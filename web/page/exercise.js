// The exercise page: draws the window the core describes, and asks the core for every rule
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

  const core = await createExerciseCore();
  const design = core.design();

  const colour = (value) => "#" + value.toString(16).padStart(6, "0");
  const pictureLink = (name) => "#picture-" + name;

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

  function place(node, element) {
    node.style.left = element.left + "px";
    node.style.top = element.top + "px";
    if (element.kind !== "autoSizeLabel") {
      node.style.width = element.width + "px";
      node.style.height = element.height + "px";
    }
  }

  function picture(name, width, height) {
    const svg = document.createElementNS(svgNamespace, "svg");
    svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
    const use = document.createElementNS(svgNamespace, "use");
    use.setAttribute("href", pictureLink(name));
    svg.append(use);
    return svg;
  }

  function line(element) {
    // As the desktop draws them: a level or upright line covers exactly its end pixels, two
    // wide; a slanted one is smoothed and reaches half a pixel past its end pixels' centres.
    const svg = document.createElementNS(svgNamespace, "svg");
    svg.setAttribute("class", "line");
    svg.setAttribute("aria-hidden", "true");
    svg.setAttribute("width", design.width);
    svg.setAttribute("height", design.height);
    const shape = document.createElementNS(svgNamespace, "path");
    const { x1, y1, x2, y2 } = element;
    if (x1 === x2 || y1 === y2) {
      const left = Math.min(x1, x2);
      const top = Math.min(y1, y2);
      const width = Math.abs(x2 - x1) + (y1 === y2 ? 1 : 2);
      const height = Math.abs(y2 - y1) + (x1 === x2 ? 1 : 2);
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
      shape.setAttribute("stroke-width", "2");
    }
    svg.append(shape);
    svg.style.left = "0";
    svg.style.top = "0";
    return svg;
  }

  function text(element) {
    const label = document.createElement("div");
    label.className = "label";
    label.classList.toggle("wrap", element.wordWrap);
    label.classList.toggle("centred", element.centred);
    label.textContent = element.text;
    return label;
  }

  // One helper per kind of element, as the desktop builds its window.
  const arrows = [];
  const boxes = [];
  let results = [];
  let command = null;
  const build = {
    picture(element) {
      const svg = picture(element.picture, element.width, element.height);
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
      const description = document.createElement("span");
      description.id = "direction-" + element.number;
      description.hidden = true;
      button.setAttribute("aria-describedby", description.id);
      const svg = picture(element.picture, element.width, element.height);
      svg.setAttribute("aria-hidden", "true");
      svg.setAttribute("focusable", "false");
      button.append(svg, description);
      const arrow = { number: element.number, keyword: element.keyword, button, description };
      const show = () => {
        const direction = core.direction(arrow.keyword);
        svg.firstChild.setAttribute("href", pictureLink(direction.picture));
        description.textContent = direction.description;
      };
      show();
      // A click, a tap, Space or Enter: the browser makes each of them a click.
      button.addEventListener("click", () => {
        arrow.keyword = core.flip(arrow.number, arrow.keyword);
        show();
      });
      arrows[element.number] = arrow;
      return button;
    },
    line,
    label: text,
    autoSizeLabel: text,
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
      boxes[element.number] = box;
      return box;
    },
    button(element) {
      command = document.createElement("button");
      command.type = "button";
      command.className = "command";
      command.textContent = element.text;
      command.addEventListener("click", markExercise);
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
      boxes[number].style.backgroundColor = colour(design.highlightColour);
    }
    const [points, mark] = results;
    points.textContent = result.pointsCaption;
    mark.textContent = result.markCaption;
    for (const arrow of arrows) arrow.button.disabled = true;
    for (const box of boxes) box.disabled = true;
    window.exerciseHooks?.marked?.({
      points: result.points,
      mark: result.mark,
      pointsScale: design.pointsScale,
    });
  }

  function fit() {
    const root = document.documentElement;
    const height = root.clientHeight - (notice.hidden ? 0 : notice.offsetHeight);
    const scale = Math.min(root.clientWidth / design.width, height / design.height);
    stage.style.width = design.width + "px";
    stage.style.height = design.height + "px";
    stage.style.transform = `scale(${scale})`;
    document.documentElement.style.setProperty("--scale", scale);
    frame.style.width = Math.floor(design.width * scale) + "px";
    frame.style.height = Math.floor(design.height * scale) + "px";
  }

  // Scaled before the stage is filled: reading the viewport's size then lays out an empty page,
  // and the exercise is laid out once, in the frame that shows it.
  fit();
  window.addEventListener("resize", fit);

  // Built from back to front; each element keeps its place in the stacking, while the page's
  // order (Tab's and a screen reader's) is the design's tab stops, the arrows last.
  const nodes = new Map();
  design.elements.forEach((element, index) => {
    const node = build[element.kind](element);
    if (element.kind !== "line") place(node, element);
    node.style.zIndex = index;
    if (element.kind.endsWith("abel") || element.kind === "button") {
      if (element.pointSize > 0) {
        node.style.fontSize = element.pointSize + "pt";
        node.classList.add("caption");
      }
      if (element.textColour !== 0) node.style.color = colour(element.textColour);
      if (element.backColour !== 0) node.style.backgroundColor = colour(element.backColour);
    }
    nodes.set(element.name, node);
  });
  // The labels whose captions the marking writes are read out when they change.
  results = ["Label1", "Label3"].map((name) => nodes.get(name));
  for (const node of results) {
    node.setAttribute("role", "status");
    node.setAttribute("aria-atomic", "true");
  }
  const focusable = design.tabStops.map((name) => nodes.get(name));
  for (const node of nodes.values()) {
    if (!focusable.includes(node)) stage.append(node);
  }
  stage.append(...focusable);

  document.title = design.title;
  document.querySelector(".heading").textContent = design.title;
  instructions.querySelector("h2").textContent = design.instructionsTitle;
  instructions.querySelector("p").textContent = design.instructions.join("\n");
  const ok = instructions.querySelector("button");
  ok.addEventListener("click", () => instructions.close());
  instructions.addEventListener("close", () => boxes[0].focus());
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
