// The teacher's editor: builds an exercise file (docs/exercise-format.md) around a picture, with
// answer boxes, leader lines and arrows, checks it with the exercise loader (the tools module,
// inlined beside this script) and saves it. Nothing leaves the page but the files the teacher
// saves. This module wires the others to the page.
import { base64FromBytes, bytesFromBase64 } from "./bytes.js";
import { exerciseFromState } from "./exercise-file.js";
import { createOpening } from "./opening.js";
import { createPanels } from "./panels.js";
import { pictureUrl, readPicture } from "./picture.js";
import { printSheet } from "./print.js";
import { createSaving } from "./saving.js";
import { createStage } from "./stage.js";
import { blankState, createStore } from "./state.js";

const $ = (id) => document.getElementById(id);

// A data block's gzipped bytes, in base64, unpacked.
async function unpack(id) {
  const stream = new Blob([bytesFromBase64($(id).textContent)]).stream()
    .pipeThrough(new DecompressionStream("gzip"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}
const parts = JSON.parse(new TextDecoder().decode(await unpack("parts")));
// (createExerciseTools: the tools module's script, before this one.)
const tools = await createExerciseTools({ wasmBinary: await unpack("tools-wasm") });
// The pupil's page carries the core whole, its wasm inline, as the build writes it.
const coreScript = parts.coreBefore + base64FromBytes(await unpack("core-wasm"))
  + parts.coreAfter;

function say(text) {
  $("status").textContent = text;
  $("alert").textContent = "";
}
function warn(text) {
  $("alert").textContent = text;
}

const store = createStore();
const stage = createStage({ store, stage: $("stage"), caption: $("selected-name"), zoom: $("zoom"),
  pictureUrl: (picture) => pictureUrl(tools, picture) });
const { showFaults } = createPanels({ store, tools, stage });
createSaving({ store, tools, parts, coreScript, showFaults, say, warn });
// Whether the work in hand may be replaced: saved, or the teacher says so.
const mayReplace = () => !store.unsaved
  || window.confirm("Les changements non enregistrés seront perdus. Continuer ?");
const { open } = createOpening({ store, tools, say, warn, mayReplace });

async function choosePicture(file) {
  const { picture, refusal } = await readPicture(file, tools);
  if (refusal)
    return warn(refusal);
  const old = store.state.picture;
  store.state.picture = { ...picture, x: old ? old.x : 0, y: old ? old.y : 0 };
  store.commit();
  return say(`Schéma choisi : ${picture.name} (${picture.w} × ${picture.h} pixels).`);
}
$("picture").accept = tools.pictureKinds().flatMap(({ ending, type }) => [ending, type])
  .filter((kind, i, all) => all.indexOf(kind) === i).join(",");
$("picture").addEventListener("change", (event) => {
  if (event.target.files[0])
    choosePicture(event.target.files[0]);
  event.target.value = "";
});
document.addEventListener("dragover", (event) => {
  event.preventDefault();
  $("stage").classList.add("drop");
});
document.addEventListener("dragleave", () => $("stage").classList.remove("drop"));
document.addEventListener("drop", (event) => {
  event.preventDefault();
  $("stage").classList.remove("drop");
  const file = event.dataTransfer.files[0];
  if (file)
    choosePicture(file);
});

for (const [button, kind] of [["print-worksheet", "worksheet"], ["print-key", "key"]])
  $(button).addEventListener("click", () => printSheet(exerciseFromState(store.state), kind));
$("example").addEventListener("click", () => open(parts.heart, "le cœur", parts.heartPictures));
$("new").addEventListener("click", () => {
  if (!mayReplace())
    return;
  store.replace(blankState());
  store.markSaved();
  say("Nouvel exercice.");
});
$("undo").addEventListener("click", () => store.travel(-1));
$("redo").addEventListener("click", () => store.travel(1));
document.addEventListener("keydown", (event) => {
  if (!(event.ctrlKey || event.metaKey) || ["INPUT", "TEXTAREA"].includes(event.target.tagName))
    return;
  const key = event.key.toLowerCase();
  if (key === "z" && !event.shiftKey) {
    event.preventDefault();
    store.travel(-1);
  } else if (key === "y" || (key === "z" && event.shiftKey)) {
    event.preventDefault();
    store.travel(1);
  }
});
window.addEventListener("beforeunload", (event) => {
  if (store.unsaved) {
    event.preventDefault();
    event.returnValue = "";
  }
});
window.editorReady = true;
store.tell();
