// The page inside a SCORM 1.2 platform (a Moodle "Paquetage SCORM" activity, an ENT): the
// platform keeps the pupil's points. Outside one, this does nothing at all: no call, nothing
// stored, nothing sent, nothing written to the console.
"use strict";

(() => {
  // The platform's API object, found the standard way: this window and its parents up to the
  // top, then the window that opened this one and its parents. A frame of another site throws
  // when read: there is no API there for this page.
  const MAX_LEVELS = 7;

  function apiAbove(start) {
    let view = start;
    for (let level = 0; view && level <= MAX_LEVELS; ++level) {
      try {
        if (typeof view.API?.LMSInitialize === "function") return view.API;
      } catch {
        // Another site's frame.
      }
      if (view.parent === view) break;
      view = view.parent;
    }
    return null;
  }

  function findApi() {
    let opener = null;
    try {
      opener = window.opener;
    } catch {
      // Another site's window.
    }
    return apiAbove(window) ?? (opener ? apiAbove(opener) : null);
  }

  let api = null;
  // Whether this session counts: a platform that reopens a finished attempt for review, or lets
  // the pupil browse, keeps the grade it has, and the exercise is then for practice only.
  let graded = false;
  // The marking is reported once a launch: J'ai fini pressed again sends nothing new.
  let reported = false;

  // Any value as a text, even one whose toString throws: nothing a platform throws or returns
  // stops the exercise.
  function textOf(value) {
    try {
      return String(value);
    } catch {
      return "(a value that cannot be shown)";
    }
  }
  // A value as a call's argument or result: a text in quotes.
  const shownValue = (value) => (typeof value === "string" ? JSON.stringify(value) : textOf(value));

  function warn(shown, outcome) {
    try {
      console.warn(`SCORM platform: ${shown} ${outcome}`);
    } catch {
      // Nowhere to say it.
    }
  }

  // A refusal or a fault of the platform never stops the exercise, and the pupil sees nothing
  // of it: it goes to the console, for whoever looks after the platform.
  function call(name, ...values) {
    const shown = `${name}(${values.map(shownValue).join(", ")})`;
    try {
      const result = api[name](...values);
      if (result === "true" || result === true) return;
      let error = "";
      try {
        const code = api.LMSGetLastError();
        error = `: error ${textOf(code)}, ${textOf(api.LMSGetErrorString(code))}`;
      } catch {
        // The platform cannot say why.
      }
      warn(shown, `returned ${shownValue(result)}${error}`);
    } catch (fault) {
      warn(shown, `failed: ${textOf(fault)}`);
    }
  }

  // A value the platform gives, or "" when it cannot: an unknown value counts as the default.
  function read(name) {
    try {
      const value = api.LMSGetValue(name);
      return typeof value === "string" ? value : "";
    } catch (fault) {
      warn(`LMSGetValue(${JSON.stringify(name)})`, `failed: ${textOf(fault)}`);
      return "";
    }
  }

  // The time since the page opened, as SCORM 1.2 writes a span: HHHH:MM:SS.SS.
  function sessionTime() {
    const hundredths = Math.min(Math.floor(performance.now() / 10), 9999 * 360000 + 359999);
    const two = (value) => String(value).padStart(2, "0");
    const hours = Math.floor(hundredths / 360000);
    const minutes = Math.floor(hundredths / 6000) % 60;
    const seconds = Math.floor(hundredths / 100) % 60;
    return `${String(hours).padStart(4, "0")}:${two(minutes)}:${two(seconds)}.${two(hundredths % 100)}`;
  }

  // SCORM 1.2 keeps a response or a pattern in 255 characters, on one line: a long paste is cut
  // there, never inside a character written as two UTF-16 units.
  function responseText(text) {
    const line = text.replace(/[\r\n\u2028\u2029]/g, " ");
    if (line.length <= 255) return line;
    const cut = line.slice(0, 255);
    return /[\uD800-\uDBFF]$/.test(cut) ? cut.slice(0, 254) : cut;
  }

  // An interaction's identifier, from the element's spoken name ("Réponse 1" is "Reponse_1"):
  // letters and digits without accents, "_" for anything else, unique in the exercise.
  function identifiers(names) {
    const taken = new Set();
    return names.map((name) => {
      const base = name.normalize("NFD").replace(/[\u0300-\u036f]/g, "")
        .replace(/[^A-Za-z0-9_-]+/g, "_").replace(/^_+|_+$/g, "").slice(0, 240) || "element";
      let identifier = base;
      for (let number = 2; taken.has(identifier); ++number) identifier = `${base}_${number}`;
      taken.add(identifier);
      return identifier;
    });
  }

  // Each box and arrow as cmi.interactions.n, in the tab order (those it leaves out after, in the
  // file's order): the answer as the marking compared it, the right one and what it earned.
  function interactions({ exercise, answers, keywords, result, normalise }) {
    const spoken = (name) => exercise.elements.find((element) => element.name === name)?.spokenName;
    const earned = (points) =>
      points === result.elementPoints ? "correct" : points === 0 ? "wrong" : String(points);
    const all = [
      ...exercise.boxes.map((box, number) => ({
        element: box.element,
        type: "fill-in",
        response: normalise(answers[number] ?? ""),
        pattern: normalise(box.full[0]),
        result: earned(result.boxPoints[number]),
      })),
      // A direction's keyword is the arrow's choice, where it can be one: a word of printable
      // ASCII with no comma, as SCORM 1.2 writes a choice.
      ...exercise.arrows.map((arrow, number) => ({
        element: arrow.element,
        type: arrow.directions.every(({ keyword }) => /^[\x21-\x2B\x2D-\x7E]+$/.test(keyword))
          ? "choice" : "fill-in",
        response: keywords[number] ?? "",
        pattern: arrow.scoring,
        result: earned(result.arrowPoints[number]),
      })),
    ];
    const place = (entry) => {
      const at = exercise.tabOrder.indexOf(entry.element);
      return at < 0 ? exercise.tabOrder.length : at;
    };
    const ordered = all.map((entry, index) => ({ entry, index }))
      .sort((a, b) => place(a.entry) - place(b.entry) || a.index - b.index)
      .map(({ entry }) => entry);
    const ids = identifiers(ordered.map((entry) => spoken(entry.element) ?? entry.element));
    ordered.forEach((entry, n) => {
      const field = (name, value) => call("LMSSetValue", `cmi.interactions.${n}.${name}`, value);
      field("id", ids[n]);
      field("type", entry.type);
      field("weighting", String(result.elementPoints));
      field("student_response", responseText(entry.response));
      field("correct_responses.0.pattern", responseText(entry.pattern));
      field("result", entry.result);
    });
  }

  // In a platform, its own attempts give another try: the page offers none of its own.
  function started({ notify }) {
    api = findApi();
    if (!api) return {};
    call("LMSInitialize", "");
    const mode = read("cmi.core.lesson_mode");
    if (mode === "browse") {
      // Moodle's Preview. Left "not attempted", Moodle closes a browsed attempt as "completed",
      // graded 0, and the pupil's real attempt then opens for review: "browsed" keeps it open.
      // An attempt that has a status already keeps it.
      notify("Aperçu : cette tentative n'est pas notée");
      if (read("cmi.core.lesson_status") === "not attempted") {
        call("LMSSetValue", "cmi.core.lesson_status", "browsed");
        call("LMSCommit", "");
      }
    } else if (mode === "review" || read("cmi.core.credit") === "no-credit") {
      notify("Révision : cette tentative n'est pas notée");
    } else {
      graded = true;
      if (read("cmi.core.lesson_status") === "not attempted") {
        // Left as "not attempted", a platform may close the session as "completed", worth 0.
        call("LMSSetValue", "cmi.core.lesson_status", "incomplete");
        call("LMSCommit", "");
      }
    }
    // Once, when the pupil leaves the page (closes it, goes back, or the platform unloads it).
    window.addEventListener(
      "pagehide",
      () => {
        if (graded) call("LMSSetValue", "cmi.core.session_time", sessionTime());
        call("LMSFinish", "");
      },
      { once: true },
    );
    return { offersTryAgain: false };
  }

  // SCORM's decimals are written with a point, whatever the pupil's language: String(6.5) is
  // "6.5".
  function marked(marking) {
    if (!api || !graded || reported) return;
    reported = true;
    call("LMSSetValue", "cmi.core.score.raw", String(marking.points));
    call("LMSSetValue", "cmi.core.score.min", "0");
    call("LMSSetValue", "cmi.core.score.max", String(marking.pointsScale));
    call("LMSSetValue", "cmi.core.lesson_status", "completed");
    interactions(marking);
    call("LMSSetValue", "cmi.core.session_time", sessionTime());
    call("LMSCommit", "");
  }

  // Whatever happens here, the exercise goes on: the instructions open and J'ai fini marks.
  const guarded = (hook, fallback) => (...values) => {
    try {
      return hook(...values);
    } catch (fault) {
      warn("the page's report", `failed: ${textOf(fault)}`);
      return fallback;
    }
  };
  window.exerciseHooks = {
    started: guarded(started, { offersTryAgain: false }),
    marked: guarded(marked),
  };
})();
