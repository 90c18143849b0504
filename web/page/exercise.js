// The exercise page: its window and instructions are in the page's markup, written from its
// exercise file when the page was built. This script scales the window to the screen, makes the
// instructions a modal dialog, then hands the file's key (the data block "exercise") to the core
// and asks it for every rule (the arrows' turns, the marking). Nothing is stored and nothing is
// sent.
"use strict";

(() => {
  const root = document.documentElement;
  const stage = document.querySelector(".stage");
  const frame = document.querySelector(".frame");
  const instructions = document.querySelector(".instructions");
  const notice = document.querySelector(".notice");

  const exercise = JSON.parse(document.getElementById("exercise").textContent);
  const { width, height } = exercise.window;
  // Each element of the file is the page's element "e" and its number.
  const node = (name) =>
    document.getElementById("e" + exercise.elements.findIndex((element) => element.name === name));
  const roleNode = (role) => {
    const index = exercise.elements.findIndex((element) => element.role === role);
    return index < 0 ? null : document.getElementById("e" + index);
  };
  const focusable = exercise.tabOrder.map(node);
  // The pictures the file carries, from their bytes in it (looked for only in a file with some).
  if (exercise.pictureFiles) {
    for (const image of document.querySelectorAll("image[data-picture]")) {
      const bytes = exercise.pictureFiles[image.dataset.picture];
      image.setAttribute("href", `data:${image.dataset.type};base64,${bytes}`);
    }
  }

  // The window's size is the viewport's, which the root element fills. It is fitted before the
  // page is first laid out, to the viewport's size as the media queries see it: asking the
  // window or the root element for that size would lay the page out once unfitted, then again.
  // A resize observer fits it again on every change, and where that first size was not exact
  // (a zoomed page's fraction of a pixel). Where the whole window would make its text too small
  // to read (a phone held sideways), it takes the viewport's width instead, and the page scrolls
  // up and down (the root element keeps the viewport's size, less the scroll bar's width).
  const READABLE_PIXELS = 10;
  const fontPixels = (exercise.font.size * 96) / 72;
  const largestMatching = (feature) => {
    let below = 0;
    for (let step = 1 << 15; step >= 1; step >>= 1) {
      if (matchMedia(`(min-${feature}: ${below + step}px)`).matches) below += step;
    }
    return below;
  };
  let viewport = { width: largestMatching("width"), height: largestMatching("height") };
  function fit() {
    const room = viewport.height - (notice.hidden ? 0 : notice.offsetHeight);
    const across = viewport.width / width;
    let scale = Math.min(across, room / height);
    const scrolls = fontPixels * scale < READABLE_PIXELS && across > scale;
    root.classList.toggle("scrolls", scrolls);
    if (scrolls) scale = across;
    stage.style.transform = `scale(${scale})`;
    root.style.setProperty("--scale", scale);
    // Scaled below 1, Firefox loses a box's 1 px border on some sides: there it is drawn wide
    // enough to show.
    root.style.setProperty("--box-border", scale < 1 ? 1.7 / scale + "px" : "1px");
    frame.style.width = Math.floor(width * scale) + "px";
    frame.style.height = Math.floor(height * scale) + "px";
  }
  // Printed, the window fills one A4 sheet within 10 mm margins (277 x 190 mm, in CSS pixels),
  // across the sheet when it is wider than tall.
  const across = width > height;
  const [sheetWidth, sheetHeight] = across ? [1046, 718] : [718, 1046];
  root.style.setProperty("--print-scale", Math.min(sheetWidth / width, sheetHeight / height));
  document.styleSheets[0].insertRule(
    `@page{size:A4 ${across ? "landscape" : "portrait"};margin:10mm}`);

  const ok = instructions.querySelector("button");
  ok.addEventListener("click", () => instructions.close());
  // Closing them leads to the first stop of the exercise's tab order (not when they only turn
  // modal, below).
  instructions.addEventListener("close", () => instructions.open || focusable[0].focus());
  // A line above the exercise, from the platform the page runs in; the instructions' dialog is
  // described by it too, so a screen reader reads it as the dialog opens.
  const notify = (line) => {
    notice.textContent = line;
    notice.hidden = false;
    fit();
  };
  // A platform that keeps attempts of its own (SCORM) offers no other try.
  const platform = window.exerciseHooks?.started?.({ notify }) ?? {};
  fit();
  new ResizeObserver(([entry]) => {
    const { width: shownWidth, height: shownHeight } = entry.contentRect;
    if (shownWidth === viewport.width && shownHeight === viewport.height) return;
    viewport = entry.contentRect;
    fit();
  }).observe(root);

  // What the first frame does not need waits until it is on screen, so as not to hold it back.
  // Where the browser tells no paint (WebKit in another site's frame), that is three frames on;
  // a page that gets no frame (in a hidden tab or frame) goes on after a second.
  const onScreen = new Promise((resolve) => {
    new PerformanceObserver(resolve).observe({ type: "paint", buffered: true });
    const framesOn = (count) =>
      requestAnimationFrame(() => (count ? framesOn(count - 1) : resolve()));
    framesOn(3);
    setTimeout(resolve, 1000);
  });
  // The instructions are open in the page's markup, drawn as a modal dialog is; they become one
  // then, and their OK button (autofocus) takes the focus. Opening them modal sooner would
  // restyle the whole page before its first frame.
  onScreen.then(() => {
    if (!instructions.open) return;
    instructions.close();
    instructions.showModal();
  });

  // The rules come with the core, whose script is in the page as text (before this one), so
  // that compiling it does not hold the first frame back: it runs once the page is on screen
  // (the page's policy has its hash), while the pupil reads the instructions. A click before
  // then waits for them.
  const core = onScreen.then(() => {
    const script = document.createElement("script");
    script.textContent = document.querySelector('script[type="text/plain"]').textContent;
    document.head.append(script);
    return createExerciseCore();
  }).then((module) => {
    module.setKey(exercise);
    performance.mark("rules-loaded");
    return module;
  });

  const boxes = exercise.boxes.map((box) => node(box.element));
  for (const box of boxes) {
    box.addEventListener("beforeinput", (event) => {
      // Enter types a space here, so answers stay on one line; a paste keeps its text.
      if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
        event.preventDefault();
        if (!document.execCommand("insertText", false, " ")) {
          box.setRangeText(" ", box.selectionStart, box.selectionEnd, "end");
        }
      }
    });
  }

  // Each arrow holds a picture of each of its directions, all hidden but the one it shows.
  const arrows = exercise.arrows.map(({ element, directions, initial }, number) => {
    const button = node(element);
    const pictures = button.querySelectorAll("svg");
    const description = document.getElementById("direction-" + number);
    const arrow = { keyword: initial, button, description };
    arrow.show = (keyword) => {
      arrow.keyword = keyword;
      const shown = directions.findIndex((direction) => direction.keyword === keyword);
      pictures.forEach((picture, index) => picture.toggleAttribute("hidden", index !== shown));
      description.textContent = directions[shown].description;
    };
    // A click, a tap, Space or Enter: the browser makes each of them a click.
    button.addEventListener("click", async () => {
      const rules = await core;
      if (button.disabled) return;
      arrow.show(rules.flip(number, arrow.keyword));
    });
    return arrow;
  });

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

  // What follows the marking, as the exercise's file asks (afterMarking): its page holds the
  // marks, notes and buttons asked for, the heart's none. The core said how each answer did;
  // this shows it.
  const byId = (id) => document.getElementById(id);
  const pointsCaption = roleNode("pointsCaption");
  const markCaption = roleNode("markCaption");
  const firstCaptions = [pointsCaption.textContent, markCaption?.textContent];
  const correctionButton = roleNode("correctionButton");
  const tryAgainButton = platform.offersTryAgain === false ? null : roleNode("tryAgainButton");
  const credits = ["none", "half", "full"];
  let marked = null;
  let correctionShown = false;

  function showMark(id, credit) {
    const mark = byId(id);
    mark?.firstChild.setAttribute("href", "#mark-" + credit);
    mark?.removeAttribute("hidden");
  }

  // The notes, the corrections and what each box and arrow is described by, from the marking.
  function showResults() {
    marked?.boxes.forEach(({ credit, said }, number) => {
      byId("result-" + number).textContent = said;
      const wrong = credits[credit] !== "full";
      const tip = byId("tip-" + number);
      const correction = byId("correction-" + number);
      tip?.toggleAttribute("hidden", !wrong);
      correction?.toggleAttribute("hidden", !(wrong && correctionShown));
      byId("note-" + number)?.toggleAttribute(
        "hidden", !((tip && wrong) || (correction && wrong && correctionShown)));
      const described = ["result-" + number];
      if (correction && wrong && correctionShown) described.push(correction.id);
      if (tip && wrong) described.push(tip.id);
      boxes[number].setAttribute("aria-describedby", described.join(" "));
      showMark("mark-box-" + number, credits[credit]);
    });
    marked?.arrows.forEach(({ right, said }, number) => {
      arrows[number].description.textContent = said;
      const correction = byId("arrow-correction-" + number);
      correction?.toggleAttribute("hidden", right || !correctionShown);
      const saidToo = correction && !right && correctionShown ? " arrow-said-" + number : "";
      arrows[number].button.setAttribute("aria-describedby", "direction-" + number + saidToo);
      showMark("mark-arrow-" + number, right ? "full" : "none");
    });
    if (correctionButton) {
      correctionButton.hidden = !marked;
      correctionButton.setAttribute("aria-pressed", String(correctionShown));
    }
    if (tryAgainButton) tryAgainButton.hidden = !marked;
  }

  async function markExercise() {
    const rules = await core;
    const result = rules.markExercise(
      boxes.map((box) => box.value),
      arrows.map((arrow) => arrow.keyword),
      decimalSeparator(),
    );
    for (const number of result.fullyCorrect) {
      boxes[number].style.backgroundColor = exercise.marking.highlight;
    }
    pointsCaption.textContent = result.pointsCaption;
    if (markCaption) markCaption.textContent = result.markCaption;
    for (const arrow of arrows) arrow.button.disabled = true;
    for (const box of boxes) box.disabled = true;
    // Each answer's result, in words: a screen reader reads it with the box or the arrow.
    marked = result;
    showResults();
    window.exerciseHooks?.marked?.({
      points: result.points,
      mark: result.mark,
      pointsScale: exercise.marking.scale,
      // What each element was given and earned, for a platform's report of the answers.
      exercise,
      answers: boxes.map((box) => box.value),
      keywords: arrows.map((arrow) => arrow.keyword),
      result,
      normalise: rules.normalise,
    });
  }
  roleNode("finishButton").addEventListener("click", markExercise);

  correctionButton?.addEventListener("click", () => {
    if (!marked) return;
    correctionShown = !correctionShown;
    showResults();
  });

  // Another try: the exercise as it opened, the instructions apart.
  tryAgainButton?.addEventListener("click", () => {
    marked = null;
    correctionShown = false;
    for (const element of document.querySelectorAll(".mark, .note, .note p, .arrow-correction"))
      element.setAttribute("hidden", "");
    boxes.forEach((box, number) => {
      box.value = "";
      box.disabled = false;
      box.style.backgroundColor = "";
      byId("result-" + number).textContent = "";
      box.setAttribute("aria-describedby", "result-" + number);
    });
    arrows.forEach((arrow, number) => {
      arrow.show(exercise.arrows[number].initial);
      arrow.button.disabled = false;
      arrow.button.setAttribute("aria-describedby", "direction-" + number);
    });
    pointsCaption.textContent = firstCaptions[0];
    if (markCaption) markCaption.textContent = firstCaptions[1];
    showResults();
    focusable[0].focus();
  });
})();
