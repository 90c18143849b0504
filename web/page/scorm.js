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

  function warn(shown, outcome) {
    console.warn(`SCORM platform: ${shown} ${outcome}`);
  }

  // A refusal or a fault of the platform never stops the exercise, and the pupil sees nothing
  // of it: it goes to the console, for whoever looks after the platform.
  function call(name, ...values) {
    const shown = `${name}(${values.map((value) => JSON.stringify(value)).join(", ")})`;
    try {
      const result = api[name](...values);
      if (String(result) === "true") return;
      let error = "";
      try {
        const code = api.LMSGetLastError();
        error = `: error ${code}, ${api.LMSGetErrorString(code)}`;
      } catch {
        // The platform cannot say why.
      }
      warn(shown, `returned ${JSON.stringify(result)}${error}`);
    } catch (fault) {
      warn(shown, `failed: ${fault}`);
    }
  }

  // A value the platform gives, or "" when it cannot: an unknown value counts as the default.
  function read(name) {
    try {
      return String(api.LMSGetValue(name) ?? "");
    } catch (fault) {
      warn(`LMSGetValue(${JSON.stringify(name)})`, `failed: ${fault}`);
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

  window.exerciseHooks = {
    started({ notify }) {
      api = findApi();
      if (!api) return {};
      call("LMSInitialize", "");
      const mode = read("cmi.core.lesson_mode");
      graded = mode !== "review" && mode !== "browse" && read("cmi.core.credit") !== "no-credit";
      if (!graded) {
        notify("Révision : cette tentative n'est pas notée");
      } else if (read("cmi.core.lesson_status") === "not attempted") {
        // Left as "not attempted", a platform may close the session as "completed", worth 0.
        call("LMSSetValue", "cmi.core.lesson_status", "incomplete");
        call("LMSCommit", "");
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
      // The platform's own attempts give another try.
      return { offersTryAgain: false };
    },
    // SCORM's decimals are written with a point, whatever the pupil's language: String(6.5) is
    // "6.5".
    marked({ points, pointsScale }) {
      if (!api || !graded) return;
      call("LMSSetValue", "cmi.core.score.raw", String(points));
      call("LMSSetValue", "cmi.core.score.min", "0");
      call("LMSSetValue", "cmi.core.score.max", String(pointsScale));
      call("LMSSetValue", "cmi.core.lesson_status", "completed");
      call("LMSSetValue", "cmi.core.session_time", sessionTime());
      call("LMSCommit", "");
    },
  };
})();
