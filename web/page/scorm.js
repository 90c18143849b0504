// The page inside a SCORM 1.2 platform (a Moodle "Paquetage SCORM" activity, an ENT): the
// platform keeps the pupil's points. Outside one, this does nothing at all: no call, nothing
// stored, nothing sent, nothing written to the console.
"use strict";

(() => {
  // The platform's API object, found the standard way: this window and its parents up to the
  // top, then the window that opened this one and its parents. A frame of another site throws
  // when read: there is no API there for this page.
  const MaxLevels = 7;

  function apiAbove(start) {
    let view = start;
    for (let level = 0; view && level <= MaxLevels; ++level) {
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
      console.warn(`SCORM platform: ${shown} returned ${JSON.stringify(result)}${error}`);
    } catch (fault) {
      console.warn(`SCORM platform: ${shown} failed: ${fault}`);
    }
  }

  window.exerciseHooks = {
    started() {
      api = findApi();
      if (!api) return;
      call("LMSInitialize", "");
      // Once, when the pupil leaves the page (closes it, goes back, or the platform unloads it).
      window.addEventListener("pagehide", () => call("LMSFinish", ""), { once: true });
    },
    // SCORM's decimals are written with a point, whatever the pupil's language: String(6.5) is
    // "6.5".
    marked({ points, pointsScale }) {
      if (!api) return;
      call("LMSSetValue", "cmi.core.score.raw", String(points));
      call("LMSSetValue", "cmi.core.score.min", "0");
      call("LMSSetValue", "cmi.core.score.max", String(pointsScale));
      call("LMSSetValue", "cmi.core.lesson_status", "completed");
      call("LMSCommit", "");
    },
  };
})();
